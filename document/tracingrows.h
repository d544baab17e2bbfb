#pragma once

#include "toolkit/drawingmodel.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace document {

struct TracingGroupRecord;

// The rows behind the list of tracings: one for each tracing of the drawing,
// oldest first, with its number, its two colours, the constants, the
// increments, how many points it drew and how many messages it gave. A row's
// check box says whether its tracing is shown; checking it asks whoever
// keeps the drawing (onCheck), and the rows follow the drawing afterwards.
class TracingRows final : public QAbstractTableModel {
public:
    enum Column { Number, Colours, ColourE, OA, AngleOA, AB, AngleAB, IncrementOA, IncrementAB, Points, Messages };

    struct Row {
        std::size_t entry; // the drawing's entry
        long long number;
        std::shared_ptr<const toolkit::Group> group;
        const TracingGroupRecord *made;
        bool hidden;
    };

    explicit TracingRows(QObject *parent = nullptr);

    std::function<void(std::size_t entry, bool visible)> onCheck;

    // Shows what the drawing holds now: a reset when its tracings changed,
    // only the check boxes when they were only shown or hidden.
    void follow(const toolkit::DrawingModel &drawing);

    const Row &row(int r) const { return m_rows[static_cast<std::size_t>(r)]; }
    // The row of a tracing's group, or -1.
    int rowOf(const toolkit::Group *group) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    std::vector<Row> m_rows;
};

} // namespace document
