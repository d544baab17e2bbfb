#pragma once

#include "plot/pointsink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// One tracing of the two-segment curves: OA from the origin with length OA and
// angle BETA1, AB from A with length AB and angle BETA2. For the step angle ALFA
// from 0 to 90 degrees it plots a point on OA, a point on AB and the end of a
// chain of the two segments whose angles are scaled by factors K1 and K2 taken
// from the angle increments. This file knows nothing of windows or texts: the
// host reads the increment boxes and turns the messages into words, the sink
// draws.

namespace plot {

enum class Message {
    OutsideFieldXE,       // point E beyond the field across
    OutsideFieldYE,       // point E beyond the field down
    IncrementOATooLarge,  // the increment of OA times ALFA leaves the 16-bit range
    MissingVALa,          // a constant holds no number: nothing is traced
    MissingVALb,
    MissingVALc,
    MissingVALd,
};

class TracingHost {
public:
    virtual ~TracingHost() = default;
    // Read the increment boxes (reporting and repairing a text that is not a
    // number) and return the increment in degrees per step.
    virtual double LeggiText1() = 0;
    virtual double LeggiText2() = 0;
    virtual void message(Message message) = 0;

protected:
    TracingHost() = default;
    TracingHost(const TracingHost &) = default;
    TracingHost &operator=(const TracingHost &) = default;
};

// The constants of the construction, as the constants window holds them: a
// constant that is not a number is empty.
struct Constants {
    std::optional<double> VALa;
    std::optional<double> VALb;
    std::optional<double> VALc;
    std::optional<double> VALd;
};

// The plot window's values that a tracing reads or writes. P1, CX and CY are
// set by the window's activation; the rest by the tracing, and they keep their
// last values after it.
struct TracingState {
    float P1 = 0;
    float CX = 0;
    float CY = 0;
    double OA = 0;
    double BETA1 = 0;
    double AB = 0;
    double BETA2 = 0;
    double V1e = 0;
    double V2e = 0;
    std::int16_t A2 = 0;
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    double XE = 0;
    double YE = 0;
};

inline constexpr int kPenWidthPoints = 3;
inline constexpr int kLastStep = 90;
inline constexpr int kSteps = kLastStep + 1;
inline constexpr std::int16_t kColourWrapAt = 14;

// What a dot of a tracing is: which of the three points of which step. It
// travels with the dot as its label.
enum class Role : std::uint8_t { OnOA, OnAB, EndE };

inline constexpr std::uint16_t dotLabel(int ALFA, Role role)
{
    return static_cast<std::uint16_t>(ALFA * 4 + static_cast<int>(role));
}
inline constexpr int stepOf(std::uint16_t label) { return label / 4; }
inline constexpr Role roleOf(std::uint16_t label) { return static_cast<Role>(label % 4); }

// A2: V1e × ALFA rounded half to even, when it fits in a 16-bit signed integer.
std::optional<std::int16_t> roundIncrement(double product);

// The field test, both comparisons in double precision and the border inside;
// a coordinate that is not a number is outside.
bool inField(double x, double y, float CX, float CY);

// What stays the same through the steps of one tracing: P1, the field's
// half-sizes CX and CY, and the segments from the constants.
struct TracingSetup {
    float P1 = 0;
    float CX = 0;
    float CY = 0;
    double OA = 0;
    double BETA1 = 0;
    double AB = 0;
    double BETA2 = 0;
};

// The setup of a tracing of these constants, all four numbers, on the field
// of P1, CX and CY.
TracingSetup setUpTracing(float P1, float CX, float CY, const std::array<double, 4> &constants);

// Everything one step computes, for the increments it read. This is the one
// place where a step is worked out: the tracing itself and whatever shows its
// steps again use it, so that they cannot disagree. Unless the step stopped,
// all three points are worked out; the tracing goes on to point 2 only when
// point 1 lies in the field, and to point E only when point 2 does too.
struct Step {
    int ALFA = 0;
    double SA = 0;
    double K1 = 1;
    double K2 = 1;
    std::optional<std::int16_t> A2;  // when V1e is not 0 and the product fits
    bool stopped = false;            // V1e × ALFA left the 16-bit range: nothing else was computed
    double X1 = 0;
    double Y1 = 0;
    bool hasPoint2 = false;          // point 1 lies in the field: the tracing draws it and goes on
    double X2 = 0;
    double Y2 = 0;
    bool hasPointE = false;          // point 2 lies in the field too: the tracing goes on to E
    double jointX = 0;               // where the chain's first link ends and its second starts
    double jointY = 0;
    double XE = 0;
    double YE = 0;
    bool drawsPointE = false;        // point E lies in the field
    std::optional<Message> message;  // what the step reports

    bool drawsPoint1() const { return hasPoint2; }
    bool drawsPoint2() const { return hasPointE; }
};

Step tracingStep(const TracingSetup &setup, int ALFA, double V1e, double V2e);

// Where a point of the curves lands on the surface: x to the right of CX, y
// upwards from CY, each rounded to single.
float surfaceX(const TracingSetup &setup, double x);
float surfaceY(const TracingSetup &setup, double y);

// What one tracing was made of, enough to draw it again dot for dot and to
// show any of its steps: the constants, the field, the colour counter before
// it, the increments as its steps read them and the messages it gave.
struct TracingRecord {
    struct Increments {
        int ALFA;  // the first step that read these
        double V1e;
        double V2e;
    };
    struct Report {
        int ALFA;
        Message message;
    };

    std::array<double, 4> constants{}; // VALa, VALb, VALc, VALd
    float P1 = 0;
    float CX = 0;
    float CY = 0;
    std::int16_t counterBefore = 0; // Miocolor just before the tracing
    // The first step's increments, and one entry more for each step that read
    // others than the step before it.
    std::vector<Increments> increments;
    std::vector<Report> messages;
    int steps = 0; // how many steps ran: 91, fewer when the tracing stopped

    TracingSetup setup() const;
    // The increments that step ALFA read.
    Increments incrementsAt(int ALFA) const;
    // The palette index of points 1 and 2 at step ALFA; point E takes the next one.
    int colourAt(int ALFA) const;
    // Miocolor as the tracing left it.
    std::int16_t counterAfter() const;
    std::size_t bytes() const;
};

// One tracing. Miocolor is the shared colour counter: advanced once at the
// start and wrapped from 14 to 1 at the end of every step. Without all four
// constants nothing is traced, the host hears which is missing and there is
// no record.
std::optional<TracingRecord> CALCOLA(TracingState &state, const Constants &constants, std::int16_t &Miocolor,
                                     TracingHost &host, PointSink &sink);

// Draws a recorded tracing again, dot for dot, without a word: the increments
// are the recorded ones and no message is given.
void retrace(const TracingRecord &record, PointSink &sink);

// The record that CALCOLA makes of a tracing of these constants on the field
// of P1, CX and CY, with the colour counter before it and increments that
// stay the same through its steps, without drawing a dot or giving a word:
// how many steps run and what they report follow from the rest.
TracingRecord recordTracing(float P1, float CX, float CY, const std::array<double, 4> &constants,
                            std::int16_t counterBefore, double V1e, double V2e);

// The same, drawing the tracing's dots into the sink as it goes, as retrace()
// would draw them from the record: the record and the dots from one pass
// (opening a lesson, bench: lesson_open beside tracing anew).
TracingRecord recordTracing(float P1, float CX, float CY, const std::array<double, 4> &constants,
                            std::int16_t counterBefore, double V1e, double V2e, PointSink &sink);

} // namespace plot
