/*
 * Replaces a drawing's content with a single group: the calibration axes and the circle traced
 * from their crossing point.
 */
#include "document/calibrationfigure.h"

#include "document/axes.h"
#include "document/records.h"
#include "plot/calibration.h"
#include "plot/precision.h"
#include "toolkit/drawing.h"

#include <memory>

namespace document {

void showCalibrationFigure(toolkit::Drawing &drawing, double ratio)
{
    drawing.clear();
    plot::SinkTo<toolkit::Drawing> dots(drawing);
    drawing.beginGroup();
    // Drawn before the circle, which needs the crossing point, and inside the group so that both
    // belong to it.
    const Crossing crossing = drawAxes(drawing, plot::kCalibrationAxes, ratio);
    plot::CircleState circle;
    circle.P1 = plot::kP1;
    circle.CX = crossing.CX;
    circle.CY = crossing.CY;
    plot::traceCircle(circle, dots);
    drawing.endGroup(std::make_shared<CalibrationRecord>(ratio));
}

} // namespace document
