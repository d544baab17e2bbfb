#pragma once

namespace toolkit {
class Drawing;
}

namespace document {

// The calibration window's figure at a ratio, as one pass of it draws it: its
// axes and its red circle, one group of the drawing described by its record.
// For a window that shows that figure alone, whatever it showed before goes.
void showCalibrationFigure(toolkit::Drawing &drawing, double ratio);

} // namespace document
