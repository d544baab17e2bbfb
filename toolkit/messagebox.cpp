/*
 * Shows modal message boxes through a replaceable MessageBox, and works out which window should
 * own each one. The free functions message and askToSave hold a ModalScope around the call, which
 * drives isOpen and the callback run when the last scope ends. The real box finds its owner before
 * opening and remembers it after closing, so that a box opened straight afterwards can still find
 * a parent. All of this state is global to the file and has no locking.
 */
#include "toolkit/messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace toolkit {

namespace {

// The window of the box that closed last, until the event loop has its
// control again: the handler that opened the box may open another at once,
// before any window is active again.
QPointer<QWidget> lastOwner;
// Numbers the closed boxes, so that a queued call can tell whether its own is still the latest.
unsigned lastBox = 0;
QWidget *(*ownerOfLastResort)() = nullptr;

void remember(QWidget *owner)
{
    lastOwner = owner;
    const unsigned box = ++lastBox;
    // If box 2 has closed by the time the call queued for box 1 runs, the numbers differ and the
    // newer owner is kept.
    QMetaObject::invokeMethod(
        qApp,
        [box] {
            if (box == lastBox)
                lastOwner = nullptr;
        },
        Qt::QueuedConnection);
}

// A box at least as wide as its title, which the title bar would cut
// otherwise ("M…").
void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (grid == nullptr)
        return;
    const int title = box.fontMetrics().horizontalAdvance(box.windowTitle());
    // Room for the title bar's buttons beside the title.
    const int buttons = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    // An empty row across all columns forces the width. With a title of 200, buttons of 120 and
    // margins of 20, the spacer is 300 wide and the margins bring the box to 320.
    grid->addItem(new QSpacerItem(title + buttons - margins, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

class RealMessageBox final : public MessageBox {
public:
    void show(const QString &title, const QString &text) override
    {
        QWidget *const owner = dialogOwner();
        // Transient for its window and centred over it.
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner);
        box.setWindowModality(Qt::ApplicationModal);
        fitTitle(box);
        box.exec();
        remember(owner);
    }

    Choice askToSave(const QString &title, const QString &question) override
    {
        QWidget *const owner = dialogOwner();
        QMessageBox box(QMessageBox::NoIcon, title, question, QMessageBox::NoButton, owner);
        box.setWindowModality(Qt::ApplicationModal);
        QPushButton *save = box.addButton(QStringLiteral("Salva"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(QStringLiteral("Non salvare"), QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        // Escape counts as a click on this button, so it ends in Cancel.
        box.setEscapeButton(cancel);
        fitTitle(box);
        box.exec();
        remember(owner);
        if (box.clickedButton() == save)
            return Choice::Save;
        if (box.clickedButton() == discard)
            return Choice::Discard;
        return Choice::Cancel;
    }
};

MessageBox *replacement = nullptr;
int openBoxes = 0;
void (*onClosed)() = nullptr;

} // namespace

// What a replacement answers unless it overrides this: neither save nor discard.
MessageBox::Choice MessageBox::askToSave(const QString & /*title*/, const QString & /*question*/)
{
    return Choice::Cancel;
}

MessageBox &MessageBox::current()
{
    static RealMessageBox real;
    if (replacement != nullptr)
        return *replacement;
    return real;
}

// The box is not owned here and must outlive its use; null brings the real one back.
void MessageBox::replace(MessageBox *box)
{
    replacement = box;
}

bool MessageBox::isOpen()
{
    return openBoxes > 0;
}

void MessageBox::setOnClosed(void (*callback)())
{
    onClosed = callback;
}

ModalScope::ModalScope()
{
    ++openBoxes;
}

// The count drops before the callback runs, so isOpen is already false inside it. With nested
// scopes only the outermost one calls it.
ModalScope::~ModalScope()
{
    --openBoxes;
    if (openBoxes == 0 && onClosed != nullptr)
        onClosed();
}

QWidget *dialogOwner()
{
    QWidget *const active = QApplication::activeWindow();
    // A message box is passed over as owner, since it may be about to close.
    if (active != nullptr && active->isVisible() && qobject_cast<QMessageBox *>(active) == nullptr)
        return active;
    // The guarded pointer turns null if the window has been destroyed meanwhile.
    if (lastOwner != nullptr && lastOwner->isVisible())
        return lastOwner.data();
    QWidget *const current = ownerOfLastResort != nullptr ? ownerOfLastResort() : nullptr;
    return current != nullptr && current->isVisible() ? current : nullptr;
}

void setOwnerOfLastResort(QWidget *(*owner)())
{
    ownerOfLastResort = owner;
}

void message(const QString &title, const QString &text)
{
    const ModalScope open;
    MessageBox::current().show(title, text);
}

MessageBox::Choice askToSave(const QString &title, const QString &question)
{
    // Outlives the call, so the closing callback runs after the answer has been obtained.
    const ModalScope open;
    return MessageBox::current().askToSave(title, question);
}

} // namespace toolkit
