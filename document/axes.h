#pragma once

#include "plot/axes.h"

namespace toolkit {
class Drawing;
}

namespace document {

struct Crossing {
    float CX;
    float CY;
};

// The axes of the calibration window and of the plot window, drawn the same
// way: the pen, the user width, the height that the ratio gives, each read
// back from the drawing, which holds them in single precision; the crossing
// point from them; the vertical axis, then the horizontal one.
Crossing drawAxes(toolkit::Drawing &drawing, const plot::AxesLayout &axes, double ratio);
// The same without the axes: the pen, the user size and the crossing point.
Crossing setScale(toolkit::Drawing &drawing, const plot::AxesLayout &axes, double ratio);


} // namespace document
