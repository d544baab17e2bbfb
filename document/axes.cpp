/*
 * Sets a drawing's pen and user size from an axes layout and a ratio, and draws the two axes
 * through the resulting crossing point.
 */
#include "document/axes.h"

#include "plot/precision.h"
#include "toolkit/drawing.h"

namespace document {

Crossing setScale(toolkit::Drawing &d, const plot::AxesLayout &axes, double ratio)
{
    d.setPenWidth(axes.pen);
    d.setUserWidth(axes.width);
    // The width must be set before this, because the height is derived from it.
    d.setUserHeight(plot::userHeight(ratio, d.userWidth()));
    return {plot::crossingX(axes, d.userWidth()), plot::crossingY(d.userHeight())};
}

Crossing drawAxes(toolkit::Drawing &d, const plot::AxesLayout &axes, double ratio)
{
    const Crossing crossing = setScale(d, axes, ratio);
    d.line(crossing.CX, 0, crossing.CX, d.userHeight());
    d.line(0, crossing.CY, d.userWidth(), crossing.CY);
    return crossing;
}

} // namespace document
