#pragma once

#include "plot/tracing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/drawingmodel.h"

#include <QRectF>

namespace document {

// What a picture of the plot window's drawing says of itself, made from the
// drawing alone, so that whatever saves or prints a drawing says the same:
// the title, one line for each visible tracing, with its colours, and the
// program with its version. A tracing keeps its number among all the
// drawing's tracings, hidden ones included.
// With the choice of how it is made, the description says that too.
toolkit::PictureText pictureText(const toolkit::DrawingModel &model, const toolkit::PictureChoice &choice = {});

// The part of the field that a picture framed on the curves shows, as
// fractions of the field's width and height: every shown dot of the visible
// tracings that lies in the field and the axes' crossing, with a margin of
// kFrameMargin of the box's longer side in user units on each side (at least
// kLeastFrameMargin of the field's width), cut to the field, and widened
// where one side would be more than kFrameLongest times the other. Empty when
// no visible tracing shows a dot in the field.
inline constexpr double kFrameMargin = 0.05;
inline constexpr double kLeastFrameMargin = 0.02;
inline constexpr double kFrameLongest = 3;
QRectF curvesFrame(const toolkit::DrawingModel &model);

// The line of one tracing: its number, the constants and the increments, in
// the regional format; the increments again from each step that read others.
// It is in black, after two swatches: the colour of most of its points on OA
// and AB, the one of its last step, and the colour of its curve E, the next.
toolkit::CaptionLine tracingLine(long long number, const plot::TracingRecord &tracing);

} // namespace document
