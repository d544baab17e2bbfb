#pragma once

#include <QWidget>

#include <cstddef>

class QPushButton;
class QRect;
class QResizeEvent;
class QTreeView;

namespace toolkit {
class DrawingModel;
}

namespace document {
class TracingRows;
}

namespace windows {

// The list of the tracings of the plot window's drawing, those drawn since
// its last clear, oldest first: each one's number, its two colours, the
// constants, the increments, how many points it drew and how many messages
// it gave. A small window of its own, over the plot window but not one of the
// program's four: switching to it and back is no change of the program's
// window. A row's check box shows or hides its tracing, "Elimina" (or Delete)
// deletes the current one, Escape closes the window; the plot window makes
// each change and has the list follow it.
class TracingList : public QWidget {
    Q_OBJECT
public:
    explicit TracingList(QWidget *plotWindow);

    QTreeView *rows = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *closeButton = nullptr;

    // Shows what the drawing holds now; the current row stays on its tracing
    // while it is there.
    void follow(const toolkit::DrawingModel &drawing);
    // Shows the window over the plot window, with the keyboard on its rows.
    void showRequest();
    // Where it opens the first time: beside the plot window's controls (the
    // global rectangle they cover), on the screen that shows them.
    void placeBeside(const QRect &controls);
    // The drawing's entry that a row shows.
    std::size_t entryOf(int row) const;

signals:
    void visibilityWanted(std::size_t entry, bool visible);
    void deletionWanted(std::size_t entry);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The columns share the width, each as wide as its contents where they
    // fit, narrower in proportion where they do not.
    void fitColumns();
    void deleteCurrent();
    void updateButton();

    document::TracingRows *m_rows = nullptr;
};

} // namespace windows
