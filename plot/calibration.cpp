/*
 * Turns a scroll-bar position into a height-to-width ratio, decides whether that ratio counts, and
 * plots the circle it is judged by.
 */
#include "plot/calibration.h"

#include "plot/precision.h"

#include <cmath>
#include <cstdint>

namespace plot {

double ratioForPosition(int position)
{
    return static_cast<double>(position) * 0.02 + 0.51;
}

bool ratioAccepted(double ratio)
{
    // A ratio that is not a number compares false here and is refused.
    return ratio > kAcceptanceThreshold;
}

void traceCircle(CircleState &s, PointSink &sink)
{
    const auto P1 = static_cast<double>(s.P1);
    std::uint16_t n = 0;
    for (double a = 0; a <= 360; a += 0.1) {
        const double angle = P1 * a;
        s.XR = std::cos(angle) * kCalibrationRadius;
        s.YR = std::sin(angle) * kCalibrationRadius;
        sink.setPenWidth(1);
        // The sum is formed in double and rounded once, so single precision never feeds back into
        // XR and YR.
        sink.point(toSingle(static_cast<double>(s.CX) + s.XR), toSingle(static_cast<double>(s.CY) + s.YR),
                   kCalibrationColour, n++);
    }
}

} // namespace plot
