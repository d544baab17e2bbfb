/*
 * Derives the drawable geometry of a tracing step from its setup and results.
 */
#include "plot/construction.h"

#include <cmath>

namespace plot {

Segments segmentsOf(const TracingSetup &s)
{
    const Point A{s.OA * std::cos(s.BETA1), s.OA * std::sin(s.BETA1)};
    return {A, {s.AB * std::cos(s.BETA2) + A.x, s.AB * std::sin(s.BETA2) + A.y}};
}

std::optional<Chain> chainOf(const Step &step)
{
    // A stopped step still has zeros for its points, which would pass for a chain collapsed at the
    // origin.
    if (step.stopped)
        return std::nullopt;
    return Chain{{step.X1, step.Y1}, {step.X2, step.Y2}, {step.jointX, step.jointY}, {step.XE, step.YE}};
}

Point onSurface(const TracingSetup &setup, Point point)
{
    return {static_cast<double>(setup.CX) + point.x, static_cast<double>(setup.CY) - point.y};
}

} // namespace plot
