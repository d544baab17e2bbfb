/*
 * Turns table entries into window actions and builds the drawing's context menu from the same
 * entries. add() ties each action to run(), which closes the overlays first when the entry asks
 * for it and then calls the handler. Right clicks arrive through the event filter and the keyboard
 * through menuFromKeyboard(); for the drawing both end in showMenu(), which asks the entries
 * afresh what to offer.
 */
#include "windows/plotactions.h"

#include "toolkit/surface.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace windows {

PlotActions::PlotActions(QWidget &window, toolkit::Surface &surface, std::function<void()> closeOverlays)
    : QObject(&window), m_window(window), m_surface(surface), m_closeOverlays(std::move(closeOverlays))
{
    m_surface.installEventFilter(this);
    // The keyboard's ways to the menu, as desktop programs have them.
    auto *menuKey = new QAction(this);
    menuKey->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    m_window.addAction(menuKey);
    connect(menuKey, &QAction::triggered, this, &PlotActions::menuFromKeyboard);
}

// An action made here belongs to this object; one passed in keeps its owner and must live as long
// as this object, which stores its pointer.
QAction *PlotActions::add(Entry entry)
{
    QAction *action = entry.made != nullptr ? entry.made : new QAction(entry.caption, this);
    if (entry.made != nullptr) {
        // It triggers the entry's handler, not its own.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
    }
    action->setShortcuts(entry.keys);
    // Added to the window, so that the keys work without the menu ever being opened.
    m_window.addAction(action);
    connect(action, &QAction::triggered, this,
            [this, handler = entry.handler, before = entry.before] { run(before, handler); });
    // The handler was copied into the connection above, so the entry can now be moved away.
    m_entries.emplace_back(std::move(entry), action);
    return action;
}

void PlotActions::run(Before before, const std::function<void()> &handler)
{
    if (before == Before::CloseOverlays)
        m_closeOverlays();
    handler();
}

// Entries appear in the order they were added, with a line wherever the group changes: groups 1,
// 1, 2 give one line, before the third. Entries of one group must therefore be added together.
void PlotActions::showMenu(QPoint logical, QPoint global)
{
    QMenu menu(&m_surface);
    std::optional<int> lastGroup;
    for (const auto &[entry, action] : m_entries) {
        if (!entry.group || (entry.offeredAt && !entry.offeredAt(logical)))
            continue;
        if (lastGroup && *lastGroup != *entry.group)
            menu.addSeparator();
        lastGroup = entry.group;
        if (entry.enabled)
            action->setEnabled(entry.enabled());
        menu.addAction(action);
    }
    // Set before exec(), which returns only once the menu has closed, so that a handler chosen
    // from it can ask menuPlace() where it was opened.
    m_menuPlace = logical;
    menu.exec(global);
    m_menuPlace.reset();
    // An entry greyed for the menu still answers its keys.
    for (const auto &[entry, action] : m_entries) {
        // A disabled action would ignore its shortcut, and its state was only true for the moment
        // the menu opened.
        if (entry.enabled)
            action->setEnabled(true);
    }
}

bool PlotActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_surface || event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
    showMenu(menuEvent->pos(), menuEvent->globalPos());
    return true;
}

void PlotActions::menuFromKeyboard()
{
    // A focused text box keeps its own menu.
    if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()); box != nullptr && box->window() == &m_window) {
        const QPoint inside = box->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, box->mapToGlobal(inside));
        // sendEvent() returns after the box has dealt with the event, so an event on the stack is
        // enough.
        QApplication::sendEvent(box, &event);
        return;
    }
    // At the mouse when it rests on the drawing, else at the drawing's centre.
    const QPoint mouse = m_surface.mapFromGlobal(QCursor::pos());
    const QPoint at = m_surface.rect().contains(mouse) ? mouse : m_surface.rect().center();
    showMenu(at, m_surface.mapToGlobal(at));
}

} // namespace windows
