#pragma once

#include <array>

#include "plot/tracing.h"
#include "toolkit/drawingmodel.h"

#include <utility>

// What made each group of a window's drawing: the record the drawing keeps
// with it. A dot of a tracing carries plot::dotLabel() of its step and point;
// a dot of a calibration pass its place in the pass.

namespace document {

// A set of axes, at the ratio in force when it was drawn.
struct AxesRecord final : toolkit::GroupRecord {
    explicit AxesRecord(double inForce) : ratio(inForce) {}
    std::size_t bytes() const override { return sizeof(*this); }
    double ratio;
};

// A calibration pass: its axes and its circle. Two passes at one ratio say the same.
struct CalibrationRecord final : toolkit::GroupRecord {
    explicit CalibrationRecord(double inForce) : ratio(inForce) {}
    std::size_t bytes() const override { return sizeof(*this); }
    bool sameAs(const toolkit::GroupRecord &other) const override
    {
        const auto *pass = dynamic_cast<const CalibrationRecord *>(&other);
        return pass != nullptr && pass->ratio == ratio;
    }
    double ratio;
};

// A tracing, with the ratio of the axes it was traced on.
struct TracingGroupRecord final : toolkit::GroupRecord {
    TracingGroupRecord(double inForce, plot::TracingRecord made) : ratio(inForce), tracing(std::move(made)) {}
    std::size_t bytes() const override { return sizeof(*this) - sizeof(tracing) + tracing.bytes(); }
    double ratio;
    plot::TracingRecord tracing;
    // Its number in the drawing, given when it was traced (see tracings.h);
    // 0 for a tracing of a lesson, numbered by its place.
    long long number = 0;
    // The increment boxes that held no number when it read them, and were
    // set to "0": OA's, AB's.
    std::array<bool, 2> boxRepaired{};
};

// The tracing a group of the plot window's drawing holds, if it is one.
inline const TracingGroupRecord *tracingOf(const toolkit::Group &group)
{
    return dynamic_cast<const TracingGroupRecord *>(group.record());
}

} // namespace document
