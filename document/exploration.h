#pragma once

#include "document/sharedvalues.h"
#include "plot/tracing.h"
#include "toolkit/drawingmodel.h"
#include "toolkit/gifwriter.h"
#include "toolkit/overlay.h"

#include <QFont>
#include <QRgb>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the exploration of the plot window works out: the six values it lets
// the user move, their ranges and steps, the tracing those values would make
// as dots over the drawing, a sweep of one value in time and the values of a
// family of tracings. No widget: the exploration window only wires these to
// its controls, so that what it shows is what a tracing draws.

namespace document {

// The values explored, in the order they are shown.
enum class Explored : std::uint8_t { OA, AngleOA, AB, AngleAB, IncrementOA, IncrementAB };
inline constexpr std::size_t kExploredCount = 6;
using ExploredValues = std::array<double, kExploredCount>;

struct ExploredRange {
    double lowest;
    double highest;
};
// Lengths 0 to 1000, angles -360 to 360, increments -20 to 20.
ExploredRange rangeOf(Explored value);
// The sliders move by whole numbers, the boxes by tenths.
inline constexpr double kBoxStep = 0.1;

// A value as it reads back from its regional text: what the constants window
// and the increment boxes hold once it is written into them. Every value the
// exploration shows is one of these, so that tracing it traces the same.
double asWritten(double value);
// Within the value's range.
double withinRange(Explored value, double number);
// A box stepped by a number of tenths from a value, to the nearest tenth, within the range.
double steppedBy(Explored value, double from, int tenths);

// Where the exploration starts: the constants the windows share and the
// increment boxes' texts (an empty or refused increment as 0), each within
// its range.
ExploredValues startingValues(const SharedValues &shared, const QString &incrementOA, const QString &incrementAB);

// The scale of the plot window that the next tracing follows.
struct PlotScale {
    float CX = 0;
    float CY = 0;
    toolkit::UserSize size;
};

// The next tracing of these values, as its dots and what it would report.
struct Preview {
    toolkit::Overlay overlay;
    plot::TracingRecord record;
    // One line for what the tracing would say or where it would stop; empty
    // when it would say nothing.
    QString status;
};
// Exactly the dots that CALCOLA would draw with these values after the
// colour counter Miocolor, at that scale, in the colours it would take.
Preview preview(const ExploredValues &values, const PlotScale &scale, std::int16_t Miocolor);

// Where a sweep of a value from where it stands goes by default: a hundred
// further for a length, a quarter turn for an angle, five for an increment,
// within the range.
double sweepEnd(Explored value, double from);

// One value swept from one end to another in a time, forwards or back and
// forth (to the end and back, over and over).
struct Sweep {
    double from = 0;
    double to = 0;
    long long milliseconds = 5000;
    bool backAndForth = false;
};
struct SweepPoint {
    double value;  // as written
    bool finished; // forwards only: the end was reached
};
SweepPoint sweepAt(const Sweep &sweep, long long elapsedMilliseconds);
inline constexpr int kShortestSweep = 1; // seconds
inline constexpr int kLongestSweep = 30;
inline constexpr int kFirstSweep = 5;

// The sweep as a moving picture, at a steady pace of frames a second (a
// twentieth of a second each, which a GIF keeps exactly): forwards a frame
// at the start and one at each twentieth up to the end, both ends included;
// back and forth one round, to the end and back to just before the start,
// which the next round's first frame is.
inline constexpr int kSweepFramesPerSecond = 20;
int sweepFrameCount(const Sweep &sweep);
// The value due at a frame: the sweep's own at that frame's time.
double sweepFrameValue(const Sweep &sweep, int frame);
// The frames of a sweep of one value, the others as they are, over a drawing
// of its own at a size in logical pixels, of the model's entries as they are
// shown and in its colours: each the drawing with the preview of the value
// due at it painted over, as the plot window shows it. The drawing lives as
// long as the animation.
struct SweepPicture {
    ExploredValues values{};
    Explored swept = Explored::OA;
    Sweep sweep;
    PlotScale scale;
    std::int16_t Miocolor = 0;
};
toolkit::Animation sweepAnimation(const toolkit::DrawingModel &model, QSize size, QRgb background, QRgb foreground,
                                  const SweepPicture &picture, const QFont &font);

// The values of a family of count tracings, stepped evenly from one to the
// other, both ends included, each as written.
std::vector<double> familyValues(double from, double to, int count);
inline constexpr int kFewestInFamily = 2;
inline constexpr int kMostInFamily = 50;
inline constexpr int kFirstFamily = 8;

} // namespace document
