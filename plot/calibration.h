#pragma once

#include "plot/pointsink.h"

// The calibration figure: a circle of fixed radius in user units, drawn over
// the calibration axes, which looks round on screen only when the user height
// is width × ratio with the ratio equal to the client area's physical
// height-to-width proportion.

namespace plot {

inline constexpr double kCalibrationRadius = 36367.36328125;
inline constexpr int kCalibrationColour = 4;
inline constexpr double kActivationRatio = 0.51;
inline constexpr double kAcceptanceThreshold = 0.53;
inline constexpr int kCalibrationPoints = 3600;

// The ratio for a scroll-bar position: position × 0.02 + 0.51, each operation
// rounded to double.
double ratioForPosition(int position);

// The ratio is accepted only when strictly above the threshold.
bool ratioAccepted(double ratio);

// The values a pass of the circle works on; XR and YR are left at the last point.
struct CircleState {
    float P1 = 0;
    float CX = 0;
    float CY = 0;
    double XR = 0;
    double YR = 0;
};

// Plots the circle around (CX, CY): one point for every tenth of a degree, the
// angle counter accumulating 0.1 in double precision, which makes exactly 3600
// points (the counter passes 360 just after its 3600th value). Each dot's
// label is its place in the pass, 0 to 3599.
void traceCircle(CircleState &state, PointSink &sink);

} // namespace plot
