#pragma once

#include "toolkit/drawingmodel.h"

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <optional>

namespace toolkit {
class Drawing;
class Surface;
} // namespace toolkit

namespace windows {

struct TracingGroupRecord;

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

// Resting the mouse on a dot of a tracing shows what it is in a tooltip.
class DotTip final : public QObject {
public:
    explicit DotTip(toolkit::Surface &surface);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    toolkit::Surface &m_surface;
};

} // namespace windows
