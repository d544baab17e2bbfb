#pragma once

#include "plot/tracing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/drawingmodel.h"

namespace document {

// What a picture of the plot window's drawing says of itself, made from the
// drawing alone, so that whatever saves or prints a drawing says the same:
// the title, one line for each visible tracing, with its colours, and the
// program with its version. A tracing keeps its number among all the
// drawing's tracings, hidden ones included.
toolkit::PictureText pictureText(const toolkit::DrawingModel &model);

// The line of one tracing: its number, the constants and the increments, in
// the regional format; the increments again from each step that read others.
// It is in black, after two swatches: the colour of most of its points on OA
// and AB, the one of its last step, and the colour of its curve E, the next.
toolkit::CaptionLine tracingLine(long long number, const plot::TracingRecord &tracing);

} // namespace document
