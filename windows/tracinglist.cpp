/*
 * Builds a window around a tree view of the tracing model and turns check boxes, buttons and
 * shortcuts into requests. Showing, hiding or deleting changes nothing here: a signal goes out
 * with the drawing's entry, and the rows change when follow() is called with the drawing. A model
 * reset refits the columns and refreshes the delete button, after which follow() picks a current
 * row again. That current row is the shared state which deletion, the button and showRequest() all
 * read.
 */
#include "windows/tracinglist.h"

#include "document/tracingrows.h"

#include "windows/texts.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace windows {

// plotWindow must not be null, since closing the list reads parentWidget() unchecked.
TracingList::TracingList(QWidget *plotWindow) : QWidget(plotWindow, Qt::Window), m_rows(new document::TracingRows)
{
    setWindowTitle(text::kTracingListTitle);
    // Not a window the program lives in: it neither keeps the program running
    // nor ends it.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_rows->setParent(this);
    m_rows->onCheck = [this](std::size_t entry, bool visible) { emit visibilityWanted(entry, visible); };

    rows = new QTreeView(this);
    rows->setModel(m_rows);
    rows->setRootIsDecorated(false);
    rows->setUniformRowHeights(true);
    rows->setAllColumnsShowFocus(true);
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows->header()->setSectionResizeMode(QHeaderView::Interactive);
    rows->header()->setStretchLastSection(true);
    rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the rows in sight set the widths, however many tracings there are.
    rows->header()->setResizeContentsPrecision(0);
    rows->setAccessibleName(text::kTracingListName);
    rows->setAccessibleDescription(text::kTracingListHelp);

    deleteButton = new QPushButton(text::kDeleteTracing, this);
    deleteButton->setAutoDefault(false);
    closeButton = new QPushButton(text::kCloseTracingList, this);
    closeButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(deleteButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rows);
    layout->addLayout(buttons);
    setTabOrder(rows, deleteButton);
    setTabOrder(deleteButton, closeButton);
    resize(760, 300);

    // Added to the window itself, the two actions answer their keys whichever of its widgets has
    // the focus.
    auto *remove = new QAction(this);
    remove->setShortcut(QKeySequence::Delete);
    addAction(remove);
    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    addAction(leave);

    connect(deleteButton, &QPushButton::clicked, this, &TracingList::deleteCurrent);
    connect(remove, &QAction::triggered, this, &TracingList::deleteCurrent);
    const auto goBack = [this] {
        close();
        // The keyboard goes back to the plot window, as a window manager
        // would give it.
        if (parentWidget()->isVisible())
            parentWidget()->activateWindow();
    };
    connect(leave, &QAction::triggered, this, goBack);
    connect(closeButton, &QPushButton::clicked, this, goBack);
    // The keyboard stays on a row's check box, so that the space bar shows
    // or hides the row's tracing wherever the user clicked in it.
    connect(rows->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // Setting the index runs this handler once more, now with column 0, so it goes no deeper.
        if (current.isValid() && current.column() != 0)
            rows->setCurrentIndex(current.siblingAtColumn(0));
        updateButton();
    });
    // A reset drops the current row without a currentChanged signal, so the button has to be
    // refreshed from here as well.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TracingList::updateButton);
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TracingList::fitColumns);
    updateButton();
}

void TracingList::placeBeside(const QRect &controls)
{
    // Null when the centre of the controls lies on no screen.
    const QScreen *screen = QGuiApplication::screenAt(controls.center());
    if (screen == nullptr)
        screen = this->screen();
    const QRect room = screen->availableGeometry();
    constexpr int kGap = 16;
    // The left edge stays at least 200 pixels short of the room's right edge. With room.right()
    // 1919, controls ending at 400 give left 416 and width 900; controls ending at 1900 give left
    // 1719 and width 184.
    const int left = std::min(controls.right() + kGap, room.right() - 200);
    const int width = std::min(900, room.right() - kGap - left);
    const int height = std::min(360, room.height() / 2);
    setGeometry(QRect(left, std::max(room.top(), controls.top()), width, height));
}

void TracingList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

// Measures every column first, because the share of each depends on the total. Widths come from
// the contents each time, so one dragged by the user lasts only until the next resize or reset.
void TracingList::fitColumns()
{
    QHeaderView *header = rows->header();
    const int columns = header->count();
    std::vector<int> wanted(static_cast<std::size_t>(columns));
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        rows->resizeColumnToContents(c);
        wanted[static_cast<std::size_t>(c)] = header->sectionSize(c);
        total += wanted[static_cast<std::size_t>(c)];
    }
    const int room = rows->viewport()->width();
    if (total <= 0 || room <= 0)
        return;
    for (int c = 0; c < columns; ++c) {
        const int w = wanted[static_cast<std::size_t>(c)];
        // With 600 pixels of room and a total of 800, a column wanting 200 gets 150. The floor of
        // 24 keeps a narrow column visible, even if the sum then passes the room.
        header->resizeSection(c, total <= room ? w : std::max(24, w * room / total));
    }
}

void TracingList::follow(const toolkit::DrawingModel &drawing)
{
    // Tracing and place are read before the model follows, as a reset would invalidate the index.
    const QModelIndex current = rows->currentIndex();
    const toolkit::Group *kept = current.isValid() ? m_rows->row(current.row()).group.get() : nullptr;
    const int place = current.isValid() ? current.row() : m_rows->rowCount() - 1;
    m_rows->follow(drawing);
    if (rows->currentIndex().isValid() || m_rows->rowCount() == 0)
        return;
    // The tracing that was current, or the one now in its place, or the newest.
    const int found = m_rows->rowOf(kept);
    // If row 2 of five is deleted, place 2 now holds the next tracing; if row 4 is, the clamp
    // gives 3, the new last row.
    const int row = found >= 0 ? found : std::clamp(place, 0, m_rows->rowCount() - 1);
    rows->setCurrentIndex(m_rows->index(kept != nullptr ? row : m_rows->rowCount() - 1, 0));
}

void TracingList::showRequest()
{
    show();
    raise();
    activateWindow();
    if (!rows->currentIndex().isValid() && m_rows->rowCount() > 0)
        rows->setCurrentIndex(m_rows->index(m_rows->rowCount() - 1, 0));
    rows->setFocus();
}

// A row outside the list gives the largest std::size_t value, which callers must tell apart from
// an entry.
std::size_t TracingList::entryOf(int row) const
{
    return row >= 0 && row < m_rows->rowCount() ? m_rows->row(row).entry : static_cast<std::size_t>(-1);
}

void TracingList::deleteCurrent()
{
    const QModelIndex current = rows->currentIndex();
    // Delete can still be pressed with no current row, when the button is disabled; nothing is
    // emitted then.
    if (current.isValid())
        emit deletionWanted(m_rows->row(current.row()).entry);
}

void TracingList::updateButton()
{
    deleteButton->setEnabled(rows->currentIndex().isValid());
}

} // namespace windows
