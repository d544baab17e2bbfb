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

    Rows = new QTreeView(this);
    Rows->setModel(m_rows);
    Rows->setRootIsDecorated(false);
    Rows->setUniformRowHeights(true);
    Rows->setAllColumnsShowFocus(true);
    Rows->setSelectionMode(QAbstractItemView::SingleSelection);
    Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rows->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Only the rows in sight set the widths, however many tracings there are.
    Rows->header()->setResizeContentsPrecision(0);
    Rows->setAccessibleName(text::kTracingListName);
    Rows->setAccessibleDescription(text::kTracingListHelp);

    Elimina = new QPushButton(text::kDeleteTracing, this);
    Elimina->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Elimina);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Rows);
    layout->addLayout(buttons);
    setTabOrder(Rows, Elimina);
    resize(760, 300);

    auto *remove = new QAction(this);
    remove->setShortcut(QKeySequence::Delete);
    addAction(remove);
    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    addAction(leave);

    connect(Elimina, &QPushButton::clicked, this, &TracingList::deleteCurrent);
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
    connect(Rows->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.column() != 0)
            Rows->setCurrentIndex(current.siblingAtColumn(0));
        updateButton();
    });
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TracingList::updateButton);
    updateButton();
}

void TracingList::follow(const toolkit::DrawingModel &drawing)
{
    const QModelIndex current = Rows->currentIndex();
    const toolkit::Group *kept = current.isValid() ? m_rows->row(current.row()).group.get() : nullptr;
    const int place = current.isValid() ? current.row() : m_rows->rowCount() - 1;
    m_rows->follow(drawing);
    if (Rows->currentIndex().isValid() || m_rows->rowCount() == 0)
        return;
    // The tracing that was current, or the one now in its place, or the newest.
    const int found = m_rows->rowOf(kept);
    const int row = found >= 0 ? found : std::clamp(place, 0, m_rows->rowCount() - 1);
    Rows->setCurrentIndex(m_rows->index(kept != nullptr ? row : m_rows->rowCount() - 1, 0));
}

void TracingList::showRequest()
{
    show();
    raise();
    activateWindow();
    if (!Rows->currentIndex().isValid() && m_rows->rowCount() > 0)
        Rows->setCurrentIndex(m_rows->index(m_rows->rowCount() - 1, 0));
    Rows->setFocus();
}

std::size_t TracingList::entryOf(int row) const
{
    return row >= 0 && row < m_rows->rowCount() ? m_rows->row(row).entry : static_cast<std::size_t>(-1);
}

void TracingList::deleteCurrent()
{
    const QModelIndex current = Rows->currentIndex();
    if (current.isValid())
        emit deletionWanted(m_rows->row(current.row()).entry);
}

void TracingList::updateButton()
{
    Elimina->setEnabled(Rows->currentIndex().isValid());
}

} // namespace windows
