#include "windows/tracinglist.h"

#include "plot/tracing.h"
#include "toolkit/drawingmodel.h"
#include "toolkit/numbers.h"
#include "toolkit/palette.h"
#include "windows/records.h"
#include "windows/texts.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace windows {

namespace {

enum Column { Number, Colours, ColourE, OA, AngleOA, AB, AngleAB, IncrementOA, IncrementAB, Points, Messages };

struct Row {
    std::size_t entry;
    std::shared_ptr<const toolkit::Group> group;
    const TracingGroupRecord *made;
    bool hidden;
};

// The increments as the steps read them, in order: one pair but for a tracing
// whose boxes changed while it ran.
QString increments(const plot::TracingRecord &tracing, bool ofOA)
{
    QStringList read;
    for (const plot::TracingRecord::Increments &i : tracing.increments) {
        const QString text = toolkit::doubleToText(ofOA ? i.V1e : i.V2e);
        if (read.isEmpty() || read.last() != text)
            read << text;
    }
    return read.join(QStringLiteral(" → "));
}

} // namespace

// The rows of the list, one for each tracing of the drawing.
class TracingRows final : public QAbstractTableModel {
public:
    std::function<void(std::size_t entry, bool visible)> onCheck;

    void follow(const toolkit::DrawingModel &drawing)
    {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < drawing.entries().size(); ++i) {
            const toolkit::DrawingModel::Entry &entry = drawing.entries()[i];
            if (const TracingGroupRecord *made = tracingOf(*entry.group))
                rows.push_back({i, entry.group, made, entry.hidden});
        }
        const bool sameTracings = std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                                             [](const Row &a, const Row &b) { return a.group == b.group; });
        if (sameTracings) {
            // Only shown or hidden: the view keeps its place and its current row.
            m_rows = std::move(rows);
            if (!m_rows.empty())
                emit dataChanged(index(0, Number), index(static_cast<int>(m_rows.size()) - 1, Number),
                                 {Qt::CheckStateRole});
            return;
        }
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    const Row &row(int r) const { return m_rows[static_cast<std::size_t>(r)]; }
    int rowOf(const toolkit::Group *group) const
    {
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (m_rows[r].group.get() == group)
                return static_cast<int>(r);
        }
        return -1;
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(text::kTracingListColumns.size());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
            && section < text::kTracingListColumns.size())
            return text::kTracingListColumns[section];
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return index.column() == Number ? flags | Qt::ItemIsUserCheckable : flags;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Row &r = row(index.row());
        const plot::TracingRecord &tracing = r.made->tracing;
        // The colours of its last step: of all its steps but the first, when
        // the counter wrapped after it.
        const int colour = tracing.colourAt(tracing.steps - 1);
        if (role == Qt::CheckStateRole && index.column() == Number)
            return r.hidden ? Qt::Unchecked : Qt::Checked;
        if (role == Qt::DecorationRole && (index.column() == Colours || index.column() == ColourE))
            return toolkit::paletteColor(index.column() == Colours ? colour : colour + 1);
        if (role != Qt::DisplayRole)
            return {};
        switch (static_cast<Column>(index.column())) {
        case Number:
            return toolkit::integerToText(index.row() + 1);
        case Colours:
            return text::colourName(colour);
        case ColourE:
            return text::colourName(colour + 1);
        case OA:
        case AngleOA:
        case AB:
        case AngleAB:
            return toolkit::doubleToText(tracing.constants[static_cast<std::size_t>(index.column() - OA)]);
        case IncrementOA:
            return increments(tracing, true);
        case IncrementAB:
            return increments(tracing, false);
        case Points:
            return toolkit::integerToText(static_cast<long long>(r.group->dots().size()));
        case Messages:
            return toolkit::integerToText(static_cast<long long>(tracing.messages.size()));
        }
        return {};
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || index.column() != Number || index.row() >= rowCount() || !onCheck)
            return false;
        // The plot window hides or shows the tracing, and the list follows.
        onCheck(row(index.row()).entry, value.toInt() == Qt::Checked);
        return true;
    }

private:
    std::vector<Row> m_rows;
};

TracingList::TracingList(QWidget *plotWindow) : QWidget(plotWindow, Qt::Window), m_rows(new TracingRows)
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
