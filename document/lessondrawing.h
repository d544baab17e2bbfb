#pragma once

#include "lesson/lesson.h"
#include "document/axes.h"

#include <vector>

namespace toolkit {
class Drawing;
class DrawingModel;
} // namespace toolkit

// The plot window's drawing as a lesson keeps it, and back again: each set
// of axes and each tracing, oldest first. The plot window and the command
// line use the same two functions, so that a lesson shows alike in both.

namespace document {

// What a drawing holds, as a lesson's drawing. A group that is neither axes
// nor a tracing is left out; a tracing keeps the increments of its first
// step (its steps read them anew, and could in principle read others).
std::vector<lesson::Entry> lessonDrawing(const toolkit::DrawingModel &model);

// What a lesson's drawing leaves in force for the next tracing: the ratio of
// its last axes or tracing (the lesson's own when its drawing is empty) and
// the crossing point at that ratio.
struct InForce {
    double ratio;
    Crossing crossing;
};

// Puts a lesson's drawing in place of all that the drawing holds, with no
// event between, so in one step for whoever watches it: the axes as the plot window's activation draws them, each tracing dot
// for dot from its record, and no word from any of them. The drawing is left
// at the scale in force.
InForce showLesson(toolkit::Drawing &drawing, const lesson::Lesson &opened);

} // namespace document
