#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QWidget;

namespace toolkit {
class Surface;
}

namespace windows {

// The plot window's actions beyond its designed controls, made from one
// table: each with its caption, its keys, its handler, whether what is shown
// over the drawing closes first, and where it stands in the drawing's context
// menu. The keys work wherever the focus is in the window, except those a
// focused text box claims for itself (its copy and undo keys). The context
// menu is built and shown here alone: on a right click on the drawing, and
// on the Menu key and Shift+F10.
class PlotActions final : public QObject {
public:
    enum class Before { Nothing, CloseOverlays };

    struct Entry {
        QString caption{};
        QList<QKeySequence> keys{};
        std::function<void()> handler{};
        Before before = Before::CloseOverlays;
        // The menu's group: groups are shown in order, a line between two;
        // an entry outside the menu has none.
        std::optional<int> group{};
        // Whether the entry is offered, and enabled, in a menu opened at a
        // logical pixel of the drawing (always when not given). Its key works
        // whatever these say.
        std::function<bool(QPoint)> offeredAt{};
        std::function<bool()> enabled{};
        // An action made elsewhere (the undo stack's), which names and greys
        // itself; its keys and handler still come from the entry.
        QAction *made = nullptr;
    };

    PlotActions(QWidget &window, toolkit::Surface &surface, std::function<void()> closeOverlays);

    QAction *add(Entry entry);
    // Runs a handler as the actions do: what is shown over the drawing first
    // closes, when asked.
    void run(Before before, const std::function<void()> &handler);

    // The context menu at a logical pixel of the drawing.
    void showMenu(QPoint logical, QPoint global);
    // The logical pixel the menu was opened at, while it is open.
    std::optional<QPoint> menuPlace() const { return m_menuPlace; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void menuFromKeyboard();

    QWidget &m_window;
    toolkit::Surface &m_surface;
    std::function<void()> m_closeOverlays;
    std::vector<std::pair<Entry, QAction *>> m_entries;
    std::optional<QPoint> m_menuPlace;
};

} // namespace windows
