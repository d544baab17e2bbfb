#pragma once

#include "toolkit/drawingmodel.h"
#include "toolkit/rasterizer.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace toolkit {

// The visible groups of a model drawn as Rasterizer draws them on an image of
// box's size at a pixel ratio of 1, showing the view in the ink, but straight
// into an 8-bit image with a colour table, of the canvas's size, the drawing
// in the box and the background around it. A quarter of the memory of the
// 32-bit image, which a PNG of a drawing never needs: its colours fit a
// table.
//
// The table holds each colour once, in the order the rows first show it, as
// writePng (toolkit/pngfile.h) makes it of the same pixels at 32 bits, so the
// file is the same. Null when the background is not opaque, the box is not
// within the canvas, or the model holds a line that only the painter draws
// exactly (any but one device pixel wide along an axis).
QImage paletteImage(const DrawingModel &model, QSize canvas, const QRect &box, QRgb background, const QRectF &view,
                    Ink ink);

} // namespace toolkit
