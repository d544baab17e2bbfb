#pragma once

#include "toolkit/drawingmodel.h"

#include <QPoint>

#include <cstdint>
#include <optional>
#include <vector>

namespace toolkit {
class Drawing;
}

// The tracings of the plot window's drawing and their numbers. A tracing
// keeps its number for as long as it is in the drawing: counted from 1 since
// the last clear, hidden ones included, and a deleted one leaves a gap. The
// list, the tooltips, the table of numbers and the pictures' lines all take
// it from here. A lesson's tracings are numbered by their place.

namespace document {

struct TracingGroupRecord;

// A tracing of the drawing.
struct NumberedTracing {
    std::size_t index; // its group's place in the model
    long long number;
    const TracingGroupRecord *record;
    const toolkit::DrawingModel::Entry *entry;
};

// Every tracing of the drawing, oldest first.
std::vector<NumberedTracing> tracingsOf(const toolkit::DrawingModel &model);

// The number of a tracing added to the drawing now: one past the newest.
long long nextTracingNumber(const toolkit::DrawingModel &model);

// A dot of a tracing, found in the drawing's model.
struct TracingDot {
    std::size_t index;                 // its group's place in the model
    toolkit::GroupId group;
    const TracingGroupRecord *record;
    int number;                        // the tracing's number in the drawing, from 1
    std::uint16_t label;               // plot::dotLabel() of its step and point
};

// The dot of a tracing shown under a logical pixel, the topmost one; nothing
// over the background, a line or a dot that no tracing drew.
std::optional<TracingDot> tracingDotAt(const toolkit::Drawing &drawing, QPoint logical);

// The last tracing of the drawing that is not hidden, if any.
std::optional<TracingDot> lastTracing(const toolkit::Drawing &drawing);

} // namespace document
