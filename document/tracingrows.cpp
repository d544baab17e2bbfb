/*
 * Presents the drawing's tracings to a Qt view as a flat table. The rows are a snapshot: follow()
 * builds them from tracingsOf(), and the counts, flags and cell values are answered from them
 * until it runs again. A click on a check box goes the other way: setData() hands the wish to
 * onCheck and leaves the rows alone, so the new state shows only after the next follow(). Rows
 * hold places in the model, so follow() has to run whenever entries move.
 */
#include "document/tracingrows.h"

#include "document/records.h"
#include "document/texts.h"
#include "document/tracings.h"
#include "plot/tracing.h"
#include "toolkit/numbers.h"
#include "toolkit/palette.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace document {

namespace {

// The increments as the steps read them, in order: one pair but for a tracing
// whose boxes changed while it ran.
QString increments(const plot::TracingRecord &tracing, bool ofOA)
{
    QStringList read;
    for (const plot::TracingRecord::Increments &i : tracing.increments) {
        const QString text = toolkit::doubleToText(ofOA ? i.V1e : i.V2e);
        // Written texts are compared, not numbers, and only with the one before: 1, 1, 2, 1 is
        // shown as 1, 2 and 1. When only the other increment changed, a single value is left here.
        if (read.isEmpty() || read.last() != text)
            read << text;
    }
    return read.join(QStringLiteral(" → "));
}

} // namespace

TracingRows::TracingRows(QObject *parent) : QAbstractTableModel(parent) {}

void TracingRows::follow(const toolkit::DrawingModel &drawing)
{
    const std::vector<NumberedTracing> tracings = tracingsOf(drawing);
    std::vector<Row> rows(tracings.size());
    std::transform(tracings.begin(), tracings.end(), rows.begin(), [](const NumberedTracing &tracing) {
        return Row{tracing.index, tracing.number, tracing.entry->group, tracing.record, tracing.entry->hidden};
    });
    // Groups are compared by address. The old rows still share ownership of theirs here, so a new
    // group cannot have taken the address of a deleted one. Lists of different lengths count as
    // unequal.
    const bool sameTracings = std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                                         [](const Row &a, const Row &b) { return a.group == b.group; });
    if (sameTracings) {
        // Only shown or hidden: the view keeps its place and its current row.
        m_rows = std::move(rows);
        // With no rows the last row would be -1, which makes no valid index.
        if (!m_rows.empty())
            emit dataChanged(index(0, Number), index(static_cast<int>(m_rows.size()) - 1, Number),
                             {Qt::CheckStateRole});
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TracingRows::rowOf(const toolkit::Group *group) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].group.get() == group)
            return static_cast<int>(r);
    }
    return -1;
}

int TracingRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// The titles must stand in the order of Column, one for each: their number is the number of
// columns, and headerData() picks them by section.
int TracingRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(text::kTracingListColumns.size());
}

QVariant TracingRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < text::kTracingListColumns.size())
        return text::kTracingListColumns[section];
    return {};
}

Qt::ItemFlags TracingRows::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == Number ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant TracingRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &r = row(index.row());
    const plot::TracingRecord &tracing = r.made->tracing;
    // The colours of its last step: of all its steps but the first, when
    // the counter wrapped after it.
    const int colour = tracing.colourAt(tracing.steps - 1);
    // The whole text where a narrow column cuts it.
    if (role == Qt::ToolTipRole)
        return data(index, Qt::DisplayRole);
    if (role == Qt::CheckStateRole && index.column() == Number)
        return r.hidden ? Qt::Unchecked : Qt::Checked;
    if (role == Qt::DecorationRole && (index.column() == Colours || index.column() == ColourE))
        return toolkit::paletteColor(index.column() == Colours ? colour : colour + 1);
    if (role != Qt::DisplayRole)
        return {};
    switch (static_cast<Column>(index.column())) {
    case Number:
        return toolkit::integerToText(r.number);
    case Colours:
        return text::colourName(colour);
    case ColourE:
        return text::colourName(colour + 1);
    case OA:
    case AngleOA:
    case AB:
    case AngleAB:
        // The four constants are read by their distance from OA, so these columns must stay
        // together and in the order of the array: AngleAB is column 6 and OA column 3, which gives
        // constants[3].
        return toolkit::doubleToText(tracing.constants[static_cast<std::size_t>(index.column() - OA)]);
    case IncrementOA:
        return increments(tracing, true);
    case IncrementAB:
        return increments(tracing, false);
    case Points:
        return toolkit::integerToText(static_cast<long long>(r.group->dots().size()));
    case Messages:
        return text::saidByTracing(r.made->boxRepaired, tracing.messages);
    }
    return {};
}

bool TracingRows::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Number || index.row() >= rowCount()
        || !onCheck)
        return false;
    // Whoever keeps the drawing hides or shows the tracing, and the rows follow.
    onCheck(row(index.row()).entry, value.toInt() == Qt::Checked);
    // True says only that the wish was passed on. The entry went by value, so onCheck may call
    // follow() and replace the rows while it runs.
    return true;
}

} // namespace document
