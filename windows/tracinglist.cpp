#include "windows/tracinglist.h"

#include "document/tracingrows.h"

#include "windows/texts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace windows {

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
    rows->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Only the rows in sight set the widths, however many tracings there are.
    rows->header()->setResizeContentsPrecision(0);
    rows->setAccessibleName(text::kTracingListName);
    rows->setAccessibleDescription(text::kTracingListHelp);

    deleteButton = new QPushButton(text::kDeleteTracing, this);
    deleteButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(deleteButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rows);
    layout->addLayout(buttons);
    setTabOrder(rows, deleteButton);
    resize(760, 300);

    auto *remove = new QAction(this);
    remove->setShortcut(QKeySequence::Delete);
    addAction(remove);
    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    addAction(leave);

    connect(deleteButton, &QPushButton::clicked, this, &TracingList::deleteCurrent);
    connect(remove, &QAction::triggered, this, &TracingList::deleteCurrent);
    connect(leave, &QAction::triggered, this, [this] {
        close();
        // The keyboard goes back to the plot window, as a window manager
        // would give it.
        if (parentWidget()->isVisible())
            parentWidget()->activateWindow();
    });
    // The keyboard stays on a row's check box, so that the space bar shows
    // or hides the row's tracing wherever the user clicked in it.
    connect(rows->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.column() != 0)
            rows->setCurrentIndex(current.siblingAtColumn(0));
        updateButton();
    });
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TracingList::updateButton);
    updateButton();
}

void TracingList::follow(const toolkit::DrawingModel &drawing)
{
    const QModelIndex current = rows->currentIndex();
    const toolkit::Group *kept = current.isValid() ? m_rows->row(current.row()).group.get() : nullptr;
    const int place = current.isValid() ? current.row() : m_rows->rowCount() - 1;
    m_rows->follow(drawing);
    if (rows->currentIndex().isValid() || m_rows->rowCount() == 0)
        return;
    // The tracing that was current, or the one now in its place, or the newest.
    const int found = m_rows->rowOf(kept);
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

std::size_t TracingList::entryOf(int row) const
{
    return row >= 0 && row < m_rows->rowCount() ? m_rows->row(row).entry : static_cast<std::size_t>(-1);
}

void TracingList::deleteCurrent()
{
    const QModelIndex current = rows->currentIndex();
    if (current.isValid())
        emit deletionWanted(m_rows->row(current.row()).entry);
}

void TracingList::updateButton()
{
    deleteButton->setEnabled(rows->currentIndex().isValid());
}

} // namespace windows
