#pragma once

#include "plot/pointsink.h"

#include <cstdint>
#include <optional>

// One tracing of the two-segment curves: OA from the origin with length OA and
// angle BETA1, AB from A with length AB and angle BETA2. For the step angle ALFA
// from 0 to 90 degrees it plots a point on OA, a point on AB and the end of a
// chain of the two segments whose angles are scaled by factors K1 and K2 taken
// from the angle increments. This file knows nothing of windows or texts: the
// host reads the increment boxes, draws and turns the messages into words.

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

class TracingHost : public PointSink {
public:
    // Read the increment boxes (reporting and repairing a text that is not a
    // number) and return the increment in degrees per step.
    virtual double LeggiText1() = 0;
    virtual double LeggiText2() = 0;
    virtual void message(Message message) = 0;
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
inline constexpr std::int16_t kColourWrapAt = 14;

// The plot window's scale: a user width of 500, the axes crossing a little
// right of the middle (260) and halfway down.
inline constexpr float kPlotWidth = 500.0F;
inline constexpr float kPlotShift = 10.0F;
inline constexpr int kPenWidthAxes = 2;
float plotCentreX(float width);
float plotCentreY(float height);

// A2: V1e × ALFA rounded half to even, when it fits in a 16-bit signed integer.
std::optional<std::int16_t> roundIncrement(double product);

// The field test, both comparisons in double precision and the border inside;
// a coordinate that is not a number is outside.
bool inField(double x, double y, float CX, float CY);

// One tracing. Miocolor is the shared colour counter: advanced once at the
// start and wrapped from 14 to 1 at the end of every step.
void CALCOLA(TracingState &state, const Constants &constants, std::int16_t &Miocolor,
             TracingHost &host);

} // namespace plot
