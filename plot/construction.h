#pragma once

#include "plot/tracing.h"

#include <optional>

// The construction behind one step of a tracing, for whoever shows it: the
// segments OA and AB of the constants, the step's points on them, and the
// chain of two links whose end is point E. In the curves' coordinates, from
// the crossing of the axes with y upwards, as the step function gives them.

namespace plot {

struct Point {
    double x = 0;
    double y = 0;
};

// OA from the origin to A, and AB from A to B.
struct Segments {
    Point A;
    Point B;
};

Segments segmentsOf(const TracingSetup &setup);

struct Chain {
    Point onOA;   // point 1: SA of the way from the origin to A
    Point onAB;   // point 2: SA of the way from A to B
    Point joint;  // the end of the first link, SA·OA long at the angle BETA1·K1 from the origin
    Point E;      // the end of the second link, SA·AB long at the angle BETA2·K2 from the joint
};

// Nothing for a step that stopped before its points were worked out.
std::optional<Chain> chainOf(const Step &step);

// Where a point lands on the surface, in user units: right of CX, up from CY.
// Unlike surfaceX and surfaceY, in double precision, so that a point however
// far outside the field stays where it is.
Point onSurface(const TracingSetup &setup, Point point);

} // namespace plot
