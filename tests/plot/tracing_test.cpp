// One tracing of the two-segment curves, driven through a host that stands in
// for the plot window: the values every step leaves, the dots with their
// colours and pen widths, the messages, and the colour counter.

#include "plot/precision.h"
#include "plot/tracing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using plot::Message;

struct Dot {
    int alfa;
    float x;
    float y;
    int colour;
    int pen; // the pen width in force when the dot was plotted
    std::uint16_t label;
};

struct Note {
    int alfa;
    Message message;
};

// Hands out fixed increments and records everything a tracing does, each dot
// and message with the step it belongs to. The tracing reads the increments
// first thing in every step, which is how the host knows the step and when
// the previous one is over.
class RecordingHost : public plot::TracingHost, public plot::PointSink {
public:
    explicit RecordingHost(const plot::TracingState &state) : state_(state) {}

    double increment1 = 0;
    double increment2 = 0;

    std::vector<Dot> dots;
    std::vector<Note> notes;
    std::vector<plot::TracingState> afterStep; // the window values as each step left them, by ALFA

    double LeggiText1() override
    {
        if (alfa_ >= 0)
            afterStep.push_back(state_);
        ++alfa_;
        return increment1;
    }
    double LeggiText2() override { return increment2; }
    void message(Message m) override { notes.push_back({alfa_, m}); }
    void setPenWidth(int pixels) override { pen_ = pixels; }
    void point(float x, float y, int paletteIndex, std::uint16_t label) override
    {
        dots.push_back({alfa_, x, y, paletteIndex, pen_, label});
    }

    void tracingEnded()
    {
        if (alfa_ >= 0)
            afterStep.push_back(state_);
        alfa_ = -1;
    }

    // The dots of one step, in the order point 1, point 2, point E.
    std::vector<Dot> dotsAt(int alfa) const
    {
        std::vector<Dot> result;
        for (const Dot &d : dots)
            if (d.alfa == alfa)
                result.push_back(d);
        return result;
    }

private:
    const plot::TracingState &state_;
    int alfa_ = -1;
    int pen_ = 1; // what the axes leave behind
};

// A plot window's worth of values around one host.
struct Tracing {
    explicit Tracing(float CX = 260.0F, float CY = 137.5F, double V1 = 0, double V2 = 0)
    {
        state.P1 = plot::kP1;
        state.CX = CX;
        state.CY = CY;
        host.increment1 = V1;
        host.increment2 = V2;
    }

    void run(const plot::Constants &constants)
    {
        record = plot::CALCOLA(state, constants, Miocolor, host, host);
        host.tracingEnded();
    }

    plot::TracingState state;
    RecordingHost host{state};
    std::int16_t Miocolor = 0;
    std::optional<plot::TracingRecord> record;
};

const plot::Constants kDefaults{86.0, 55.0, 112.0, -27.0};

constexpr double kFigure = 5e-5; // the figures below are printed to 4 decimals

TEST(Tracing, P1IsSinglePrecisionPiOver180)
{
    EXPECT_EQ(plot::kP1, static_cast<float>(0.01745329238474369));
    EXPECT_EQ(static_cast<double>(plot::kP1), 0.01745329238474369);
}

TEST(Tracing, DefaultConstantsGiveTheKnownCurve)
{
    Tracing t;
    t.state.A2 = 99; // a zero increment of OA never writes A2
    t.run(kDefaults);

    struct Row {
        int alfa;
        double SA, X1, Y1, X2, Y2, XE, YE;
    };
    const Row rows[] = {
        {0, 0.0000, 0.0000, 0.0000, 49.3276, 70.4471, 0.0000, 0.0000},
        {1, 0.0175, 0.8609, 1.2295, 51.0692, 69.5597, 2.6025, 0.3421},
        {30, 0.5000, 24.6638, 35.2235, 99.2239, 45.0236, 74.5602, 9.8001},
        {45, 0.7071, 34.8799, 49.8136, 119.8917, 34.4929, 105.4440, 13.8594},
        {60, 0.8660, 42.7189, 61.0090, 135.7506, 26.4123, 129.1420, 16.9742},
        {90, 1.0000, 49.3276, 70.4471, 149.1203, 19.6001, 149.1203, 19.6001},
    };
    ASSERT_EQ(t.host.afterStep.size(), 91U);
    for (const Row &r : rows) {
        SCOPED_TRACE("ALFA " + std::to_string(r.alfa));
        const plot::TracingState &s = t.host.afterStep[static_cast<std::size_t>(r.alfa)];
        // Point 1 is the fraction SA of the way along OA, whose length is 86.
        EXPECT_NEAR(std::hypot(s.X1, s.Y1) / 86.0, r.SA, kFigure);
        EXPECT_NEAR(s.X1, r.X1, kFigure);
        EXPECT_NEAR(s.Y1, r.Y1, kFigure);
        EXPECT_NEAR(s.X2, r.X2, kFigure);
        EXPECT_NEAR(s.Y2, r.Y2, kFigure);
        EXPECT_NEAR(s.XE, r.XE, kFigure);
        EXPECT_NEAR(s.YE, r.YE, kFigure);
    }

    EXPECT_EQ(t.host.dots.size(), 273U);
    EXPECT_TRUE(t.host.notes.empty());
    for (const Dot &d : t.host.dots)
        EXPECT_EQ(d.pen, 3) << "ALFA " << d.alfa;

    // Surface positions: x to the right from CX, y downward from CY.
    const std::vector<Dot> at30 = t.host.dotsAt(30);
    ASSERT_EQ(at30.size(), 3U);
    EXPECT_NEAR(at30[0].x, 284.6638, kFigure);
    EXPECT_NEAR(at30[0].y, 102.2765, kFigure);
    EXPECT_NEAR(at30[2].x, 334.5602, kFigure);
    EXPECT_NEAR(at30[2].y, 127.6999, kFigure);

    EXPECT_EQ(t.state.A2, 99);
}

TEST(Tracing, IncrementsBendOnlyPointE)
{
    Tracing straight;
    straight.run(kDefaults);
    Tracing bent(260.0F, 137.5F, 1.0, 2.0);
    bent.run(kDefaults);

    ASSERT_EQ(bent.host.afterStep.size(), 91U);
    // At ALFA 30, K1 = sin 30° = 0.5 and K2 = sin 60° = 0.8660.
    const plot::TracingState &s = bent.host.afterStep[30];
    EXPECT_EQ(s.A2, 30);
    EXPECT_NEAR(s.XE, 89.5424, kFigure);
    EXPECT_NEAR(s.YE, -2.3696, kFigure);

    // At ALFA 0 point E sits at the origin and point 2 at A, whatever the increments.
    const plot::TracingState &first = bent.host.afterStep[0];
    EXPECT_EQ(first.XE, 0.0);
    EXPECT_EQ(first.YE, 0.0);
    EXPECT_NEAR(first.X2, 49.3276, kFigure);
    EXPECT_NEAR(first.Y2, 70.4471, kFigure);

    EXPECT_TRUE(bent.host.notes.empty());
    for (int alfa = 0; alfa <= 90; ++alfa) {
        SCOPED_TRACE("ALFA " + std::to_string(alfa));
        const std::vector<Dot> a = straight.host.dotsAt(alfa);
        const std::vector<Dot> b = bent.host.dotsAt(alfa);
        ASSERT_EQ(b.size(), 3U);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(b[i].x, a[i].x);
            EXPECT_EQ(b[i].y, a[i].y);
        }
    }
}

TEST(Tracing, RoundIncrementTakesHalvesToEvenWithinSixteenBits)
{
    struct Case {
        double product;
        std::optional<std::int16_t> expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-2.5, -2},
        {0.51, 1},
        {32767.49, 32767},
        {32767.5, std::nullopt}, // rounds to 32768
        {-32768.5, -32768},
        {-32768.51, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plot::roundIncrement(c.product), c.expected) << c.product;
}

TEST(Tracing, IncrementOfOAIsRoundedAtEveryStep)
{
    Tracing t(260.0F, 137.5F, 0.5, 0.0);
    t.state.A2 = 99;
    // Without AB point E is the OA term alone.
    t.run({86.0, 55.0, 0.0, -27.0});

    ASSERT_EQ(t.host.afterStep.size(), 91U);
    const std::int16_t expected[] = {0, 0, 1, 2, 2, 2, 3, 4}; // ALFA 0 to 7
    for (std::size_t alfa = 0; alfa < std::size(expected); ++alfa)
        EXPECT_EQ(t.host.afterStep[alfa].A2, expected[alfa]) << "ALFA " << alfa;
    EXPECT_EQ(t.state.A2, 45);

    // A2 = 0 at ALFA 1 makes K1 = 0: the OA term lies on the x axis.
    const plot::TracingState &s1 = t.host.afterStep[1];
    EXPECT_EQ(s1.YE, 0.0);
    EXPECT_NEAR(s1.XE, std::hypot(s1.X1, s1.Y1), 1e-12);
    EXPECT_GT(std::fabs(t.host.afterStep[2].YE), 1e-3);
}

TEST(Tracing, IncrementOfABIsNotRounded)
{
    // V2e × ALFA = 0.5 at ALFA 1 and 2.5 at ALFA 5 enter K2 as they are.
    Tracing t(260.0F, 137.5F, 0.0, 0.5);
    t.run(kDefaults);

    ASSERT_EQ(t.host.afterStep.size(), 91U);
    EXPECT_NEAR(t.host.afterStep[1].XE, 2.8155, kFigure);
    EXPECT_NEAR(t.host.afterStep[1].YE, 1.2214, kFigure);
    EXPECT_NEAR(t.host.afterStep[5].XE, 14.0586, kFigure);
    EXPECT_NEAR(t.host.afterStep[5].YE, 5.9392, kFigure);
}

TEST(Tracing, ColoursComeFromTheCounter)
{
    struct Case {
        std::int16_t before;
        int firstStep;  // colour of points 1 and 2 at ALFA 0
        int laterSteps; // and at ALFA 1 to 90
        std::int16_t after;
    };
    const Case cases[] = {
        {0, 1, 1, 1},
        {12, 13, 13, 13},
        {13, 14, 1, 1}, // wrapped at the end of the first step
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("Miocolor " + std::to_string(c.before));
        Tracing t;
        t.Miocolor = c.before;
        t.run(kDefaults);
        EXPECT_EQ(t.Miocolor, c.after);
        for (int alfa = 0; alfa <= 90; ++alfa) {
            const int colour = alfa == 0 ? c.firstStep : c.laterSteps;
            const std::vector<Dot> dots = t.host.dotsAt(alfa);
            ASSERT_EQ(dots.size(), 3U);
            EXPECT_EQ(dots[0].colour, colour) << "ALFA " << alfa;
            EXPECT_EQ(dots[1].colour, colour) << "ALFA " << alfa;
            EXPECT_EQ(dots[2].colour, colour + 1) << "ALFA " << alfa;
        }
    }
}

TEST(Tracing, SuccessiveTracingsCycleThroughThePalette)
{
    std::vector<int> taken;
    std::int16_t Miocolor = 0;
    for (int i = 0; i < 28; ++i) {
        Tracing t;
        t.Miocolor = Miocolor;
        t.run(kDefaults);
        taken.push_back(t.host.dots.front().colour);
        Miocolor = t.Miocolor;
    }
    std::vector<int> expected;
    for (int k = 1; k <= 14; ++k)
        expected.push_back(k);
    for (int k = 2; k <= 14; ++k)
        expected.push_back(k);
    expected.push_back(2);
    EXPECT_EQ(taken, expected);
}

// A run of steps that all end the same way.
struct Span {
    int first;
    int last;
    std::size_t dots;              // dots each step draws
    std::optional<Message> message; // message each step shows
};

struct FieldCase {
    const char *name;
    plot::Constants constants;
    float CX;
    float CY;
    double V1;
    double V2;
    std::vector<Span> spans; // every step the tracing runs, in order
};

void PrintTo(const FieldCase &c, std::ostream *os) { *os << c.name; }

class StepOutcomes : public testing::TestWithParam<FieldCase> {};

TEST_P(StepOutcomes, DotsAndMessagesOfEveryStep)
{
    const FieldCase &c = GetParam();
    Tracing t(c.CX, c.CY, c.V1, c.V2);
    t.run(c.constants);

    ASSERT_EQ(t.host.afterStep.size(), static_cast<std::size_t>(c.spans.back().last + 1));
    std::size_t dotCount = 0;
    std::vector<Note> expectedNotes;
    for (const Span &span : c.spans) {
        for (int alfa = span.first; alfa <= span.last; ++alfa) {
            EXPECT_EQ(t.host.dotsAt(alfa).size(), span.dots) << "ALFA " << alfa;
            if (span.message)
                expectedNotes.push_back({alfa, *span.message});
        }
        dotCount += span.dots * static_cast<std::size_t>(span.last - span.first + 1);
    }
    EXPECT_EQ(t.host.dots.size(), dotCount);
    ASSERT_EQ(t.host.notes.size(), expectedNotes.size());
    for (std::size_t i = 0; i < expectedNotes.size(); ++i) {
        EXPECT_EQ(t.host.notes[i].alfa, expectedNotes[i].alfa) << "message " << i;
        EXPECT_EQ(t.host.notes[i].message, expectedNotes[i].message) << "message " << i;
    }
    for (const Dot &d : t.host.dots) {
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y)) << "ALFA " << d.alfa;
        EXPECT_EQ(d.pen, 3) << "ALFA " << d.alfa;
    }
    EXPECT_EQ(t.Miocolor, 1);
}

const double kHuge = 1e308;

INSTANTIATE_TEST_SUITE_P(
    Tracing, StepOutcomes,
    testing::Values(
        // A is (300, 0): point 2 never fits, point 1 until 300 × sin 60° = 259.8076.
        FieldCase{"PointOneLeavesAcross", {300.0, 0.0, 50.0, 90.0}, 260.0F, 137.5F, 0, 0,
                  {{0, 60, 1, {}}, {61, 90, 0, {}}}},
        // XE = 259.5407 at 74, 260.8000 at 75; point 2 leaves after 78.
        FieldCase{"PointELeavesAcross", {200.0, 180.0, 470.0, 0.0}, 260.0F, 137.5F, 0, 0,
                  {{0, 74, 3, {}}, {75, 78, 2, Message::OutsideFieldXE}, {79, 90, 1, {}}}},
        // YE = 200 SA passes 150 at ALFA 49; Y2 = 300 SA - 100 passes it after 56.
        FieldCase{"PointELeavesDown", {100.0, -90.0, 300.0, 90.0}, 260.0F, 150.0F, 0, 0,
                  {{0, 48, 3, {}}, {49, 56, 2, Message::OutsideFieldYE}, {57, 90, 1, {}}}},
        // Point 2 stays at x = CX and every point at y = 0 on a field of no height.
        FieldCase{"BorderIsInside", {260.0, 0.0, 0.0, 0.0}, 260.0F, 0.0F, 0, 0, {{0, 90, 3, {}}}},
        // From ALFA 2, V2e × ALFA overflows: K2 and point E are not numbers.
        FieldCase{"PointEThatIsNoNumber", kDefaults, 260.0F, 137.5F, 0, kHuge,
                  {{0, 1, 3, {}}, {2, 90, 2, Message::OutsideFieldXE}}},
        // A2 must hold V1e × ALFA: 364.08 × 90 = 32767.2 fits, 364.09 × 90 = 32768.1 does not.
        FieldCase{"IncrementOAAtTheLimit", kDefaults, 1000.0F, 1000.0F, 364.08, 0, {{0, 90, 3, {}}}},
        FieldCase{"IncrementOATooLargeAt90", kDefaults, 1000.0F, 1000.0F, 364.09, 0,
                  {{0, 89, 3, {}}, {90, 90, 0, Message::IncrementOATooLarge}}},
        FieldCase{"IncrementOATooLargeAt82", kDefaults, 1000.0F, 1000.0F, 400.0, 0,
                  {{0, 81, 3, {}}, {82, 82, 0, Message::IncrementOATooLarge}}},
        FieldCase{"IncrementOATooNegativeAt82", kDefaults, 1000.0F, 1000.0F, -400.0, 0,
                  {{0, 81, 3, {}}, {82, 82, 0, Message::IncrementOATooLarge}}}),
    [](const testing::TestParamInfo<FieldCase> &c) { return std::string(c.param.name); });

TEST(Tracing, StoppedTracingStillWrapsTheColour)
{
    // Infinity times ALFA 0 is not a number: the very first step stops the tracing.
    Tracing t(260.0F, 137.5F, std::numeric_limits<double>::infinity(), 0.0);
    t.Miocolor = 13;
    t.run(kDefaults);

    EXPECT_EQ(t.host.afterStep.size(), 1U);
    EXPECT_TRUE(t.host.dots.empty());
    ASSERT_EQ(t.host.notes.size(), 1U);
    EXPECT_EQ(t.host.notes[0].message, Message::IncrementOATooLarge);
    EXPECT_EQ(t.Miocolor, 1);
}

TEST(Tracing, MissingConstantTracesNothing)
{
    struct Case {
        plot::Constants constants;
        Message expected;
    };
    const Case cases[] = {
        {{std::nullopt, 55.0, 112.0, -27.0}, Message::MissingVALa},
        {{86.0, std::nullopt, 112.0, -27.0}, Message::MissingVALb},
        {{86.0, 55.0, std::nullopt, -27.0}, Message::MissingVALc},
        {{86.0, 55.0, 112.0, std::nullopt}, Message::MissingVALd},
        {{86.0, std::nullopt, 112.0, std::nullopt}, Message::MissingVALb}, // the first one only
    };
    for (const Case &c : cases) {
        Tracing t;
        t.Miocolor = 5;
        t.run(c.constants);
        EXPECT_TRUE(t.host.dots.empty());
        ASSERT_EQ(t.host.notes.size(), 1U);
        EXPECT_EQ(t.host.notes[0].message, c.expected);
        EXPECT_EQ(t.Miocolor, 5);
    }
}

TEST(Tracing, FieldIncludesItsBorderAndExcludesNaN)
{
    struct Case {
        double x;
        double y;
        bool inside;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {260.0, 137.5, true},
        {-260.0, -137.5, true},
        {0.0, 0.0, true},
        {std::nextafter(260.0, 300.0), 0.0, false},
        {0.0, std::nextafter(-137.5, -200.0), false},
        {nan, 0.0, false},
        {0.0, nan, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plot::inField(c.x, c.y, 260.0F, 137.5F), c.inside) << c.x << ", " << c.y;
}

} // namespace

namespace {

// The curve points worked out again with long doubles and π itself, from the
// construction: the factors are the sines of the rounded OA increment and of
// the AB increment times ALFA, in degrees.
struct Reference {
    long double X1, Y1, X2, Y2, XE, YE;
};

Reference reference(int alfa, double V1, double V2)
{
    const long double degree = std::acos(-1.0L) / 180;
    const long double SA = std::sin(alfa * degree);
    const long double K1 = V1 == 0 ? 1 : std::sin(std::nearbyint(V1 * alfa) * degree);
    const long double K2 = V2 == 0 ? 1 : std::sin(V2 * alfa * degree);
    const long double b1 = 55 * degree;
    const long double b2 = -27 * degree;
    return {86 * std::cos(b1) * SA,
            86 * std::sin(b1) * SA,
            86 * std::cos(b1) + 112 * std::cos(b2) * SA,
            86 * std::sin(b1) + 112 * std::sin(b2) * SA,
            (112 * std::cos(b2 * K2) + 86 * std::cos(b1 * K1)) * SA,
            (112 * std::sin(b2 * K2) + 86 * std::sin(b1 * K1)) * SA};
}

plot::TracingSetup defaultSetup()
{
    return plot::setUpTracing(plot::kP1, 260.0F, 137.5F, {86.0, 55.0, 112.0, -27.0});
}

TEST(TracingStep, GivesTheKnownCurveValues)
{
    const plot::TracingSetup setup = defaultSetup();
    struct Increments {
        double V1;
        double V2;
    };
    for (const Increments inc : {Increments{0, 0}, Increments{1, 2}}) {
        for (const int alfa : {0, 30, 60, 90}) {
            SCOPED_TRACE("increments " + std::to_string(inc.V1) + ", " + std::to_string(inc.V2) + " at ALFA "
                         + std::to_string(alfa));
            const plot::Step step = plot::tracingStep(setup, alfa, inc.V1, inc.V2);
            const Reference r = reference(alfa, inc.V1, inc.V2);
            ASSERT_TRUE(step.drawsPoint1() && step.drawsPoint2() && step.drawsPointE);
            EXPECT_FALSE(step.message);
            EXPECT_NEAR(step.X1, static_cast<double>(r.X1), kFigure);
            EXPECT_NEAR(step.Y1, static_cast<double>(r.Y1), kFigure);
            EXPECT_NEAR(step.X2, static_cast<double>(r.X2), kFigure);
            EXPECT_NEAR(step.Y2, static_cast<double>(r.Y2), kFigure);
            EXPECT_NEAR(step.XE, static_cast<double>(r.XE), kFigure);
            EXPECT_NEAR(step.YE, static_cast<double>(r.YE), kFigure);
        }
    }
    // The figures given for the increments 1 and 2 at ALFA 30.
    const plot::Step at30 = plot::tracingStep(setup, 30, 1, 2);
    EXPECT_EQ(at30.A2, 30);
    EXPECT_NEAR(at30.K1, 0.5, kFigure);
    EXPECT_NEAR(at30.K2, 0.8660, kFigure);
    EXPECT_NEAR(at30.XE, 89.5424, kFigure);
    EXPECT_NEAR(at30.YE, -2.3696, kFigure);
}

TEST(TracingStep, SaysWhatWasNotComputed)
{
    // A is (300, 0): point 1 leaves the field after ALFA 60, point 2 never fits.
    const plot::TracingSetup across = plot::setUpTracing(plot::kP1, 260.0F, 137.5F, {300.0, 0.0, 50.0, 90.0});
    const plot::Step inside = plot::tracingStep(across, 30, 0, 0);
    EXPECT_TRUE(inside.drawsPoint1());
    EXPECT_FALSE(inside.drawsPoint2());
    EXPECT_FALSE(inside.hasPointE);
    const plot::Step outside = plot::tracingStep(across, 61, 0, 0);
    EXPECT_FALSE(outside.hasPoint2);
    EXPECT_FALSE(outside.message);

    const plot::Step tooLarge = plot::tracingStep(defaultSetup(), 82, 400, 0);
    EXPECT_TRUE(tooLarge.stopped);
    EXPECT_FALSE(tooLarge.A2);
    EXPECT_EQ(tooLarge.message, Message::IncrementOATooLarge);
    EXPECT_FALSE(tooLarge.hasPoint2);
}

TEST(Tracing, DrawsWhatTheStepFunctionGivesLabelledWithStepAndPoint)
{
    Tracing t(260.0F, 137.5F, 1.0, 2.0);
    t.run(kDefaults);
    const plot::TracingSetup setup = defaultSetup();
    for (int alfa = 0; alfa <= 90; ++alfa) {
        SCOPED_TRACE("ALFA " + std::to_string(alfa));
        const plot::Step step = plot::tracingStep(setup, alfa, 1.0, 2.0);
        const std::vector<Dot> dots = t.host.dotsAt(alfa);
        ASSERT_EQ(dots.size(), 3U);
        const double xs[] = {step.X1, step.X2, step.XE};
        const double ys[] = {step.Y1, step.Y2, step.YE};
        const plot::Role roles[] = {plot::Role::OnOA, plot::Role::OnAB, plot::Role::EndE};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(dots[i].x, plot::surfaceX(setup, xs[i]));
            EXPECT_EQ(dots[i].y, plot::surfaceY(setup, ys[i]));
            EXPECT_EQ(dots[i].label, plot::dotLabel(alfa, roles[i]));
            EXPECT_EQ(plot::stepOf(dots[i].label), alfa);
            EXPECT_EQ(plot::roleOf(dots[i].label), roles[i]);
        }
    }
}

// Hands out increments that change during the tracing, as a box edited while
// a message of the tracing is open would.
class ChangingHost final : public plot::TracingHost {
public:
    double LeggiText1() override { return ++reads > 20 ? 0.5 : 1.0; }
    double LeggiText2() override { return reads > 40 ? 3.0 : 2.0; }
    void message(Message) override {}
    int reads = 0;
};

TEST(Tracing, RecordsWhatMadeIt)
{
    Tracing t(260.0F, 137.5F, 0, 0);
    t.Miocolor = 4;
    t.run({200.0, 180.0, 470.0, 0.0});
    ASSERT_TRUE(t.record);
    const plot::TracingRecord &r = *t.record;
    EXPECT_EQ(r.constants, (std::array<double, 4>{200.0, 180.0, 470.0, 0.0}));
    EXPECT_EQ(r.counterBefore, 4);
    EXPECT_EQ(r.counterAfter(), t.Miocolor);
    EXPECT_EQ(r.P1, plot::kP1);
    EXPECT_EQ(r.CX, 260.0F);
    EXPECT_EQ(r.CY, 137.5F);
    EXPECT_EQ(r.steps, 91);
    ASSERT_EQ(r.increments.size(), 1U);
    EXPECT_EQ(r.increments[0].ALFA, 0);
    // The four steps whose point E leaves the field across.
    ASSERT_EQ(r.messages.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.messages[i].ALFA, 75 + static_cast<int>(i));
        EXPECT_EQ(r.messages[i].message, Message::OutsideFieldXE);
    }

    Tracing stopped(260.0F, 137.5F, 400.0, 0);
    stopped.run(kDefaults);
    ASSERT_TRUE(stopped.record);
    EXPECT_EQ(stopped.record->steps, 83);

    // Increments that change are recorded at the steps that read them.
    plot::TracingState state;
    state.P1 = plot::kP1;
    state.CX = 260.0F;
    state.CY = 137.5F;
    ChangingHost changing;
    RecordingHost sink(state);
    std::int16_t Miocolor = 0;
    const auto record = plot::CALCOLA(state, kDefaults, Miocolor, changing, sink);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->increments.size(), 3U);
    EXPECT_EQ(record->increments[1].ALFA, 20);
    EXPECT_EQ(record->increments[1].V1e, 0.5);
    EXPECT_EQ(record->increments[2].ALFA, 40);
    EXPECT_EQ(record->increments[2].V2e, 3.0);
    EXPECT_EQ(record->incrementsAt(19).V1e, 1.0);
    EXPECT_EQ(record->incrementsAt(39).V2e, 2.0);
    EXPECT_EQ(record->incrementsAt(90).V2e, 3.0);
}

// What a sink is handed, in order.
class DotList final : public plot::PointSink {
public:
    void setPenWidth(int pixels) override { pen = pixels; }
    void point(float x, float y, int paletteIndex, std::uint16_t label) override
    {
        dots.push_back({-1, x, y, paletteIndex, pen, label});
    }
    std::vector<Dot> dots;
    int pen = 0;
};

bool sameDots(const std::vector<Dot> &a, const std::vector<Dot> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].colour != b[i].colour || a[i].pen != b[i].pen
            || a[i].label != b[i].label)
            return false;
    }
    return true;
}

TEST(Tracing, ARecordDrawsTheSameDotsAgainInSilence)
{
    struct Case {
        const char *name;
        plot::Constants constants;
        double V1;
        double V2;
        std::int16_t before;
    };
    const Case cases[] = {
        {"DefaultsFromZero", kDefaults, 0, 0, 0},
        {"BentAndWrappingColour", kDefaults, 1.5, -2.25, 13},
        {"MessagesOfPointE", {200.0, 180.0, 470.0, 0.0}, 0, 0, 7},
        {"StoppedAt82", kDefaults, 400, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tracing t(260.0F, 137.5F, c.V1, c.V2);
        t.Miocolor = c.before;
        t.run(c.constants);
        ASSERT_TRUE(t.record);
        DotList again;
        plot::retrace(*t.record, again);
        EXPECT_TRUE(sameDots(again.dots, [&] {
            std::vector<Dot> drawn = t.host.dots;
            for (Dot &d : drawn)
                d.alfa = -1;
            return drawn;
        }()));
        for (const Dot &d : t.host.dots) {
            const int expected = t.record->colourAt(plot::stepOf(d.label));
            EXPECT_EQ(d.colour, plot::roleOf(d.label) == plot::Role::EndE ? expected + 1 : expected);
        }
    }
}

TEST(Tracing, ARecordWorkedOutAloneIsTheOneTheTracingMakes)
{
    struct Case {
        const char *name;
        plot::Constants constants;
        double V1;
        double V2;
        std::int16_t before;
        float CY;
    };
    const Case cases[] = {
        {"Defaults", kDefaults, 0, 0, 0, 137.5F},
        {"BentAndWrappingColour", kDefaults, 1.5, -2.25, 13, 217.5F},
        {"MessagesOfPointE", {200.0, 180.0, 470.0, 0.0}, 0, 0, 7, 137.5F},
        {"StoppedAt82", kDefaults, 400, 0, 2, 137.5F},
        {"StoppedAtOnce", kDefaults, -1e300, 0, 5, 137.5F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tracing t(260.0F, c.CY, c.V1, c.V2);
        t.Miocolor = c.before;
        t.run(c.constants);
        ASSERT_TRUE(t.record);
        const plot::TracingRecord alone = plot::recordTracing(
            plot::kP1, 260.0F, c.CY, {*c.constants.VALa, *c.constants.VALb, *c.constants.VALc, *c.constants.VALd},
            c.before, c.V1, c.V2);
        EXPECT_EQ(alone.constants, t.record->constants);
        EXPECT_EQ(alone.CY, t.record->CY);
        EXPECT_EQ(alone.counterBefore, c.before);
        EXPECT_EQ(alone.steps, t.record->steps);
        ASSERT_EQ(alone.increments.size(), 1U);
        EXPECT_EQ(alone.incrementsAt(0).V1e, c.V1);
        EXPECT_EQ(alone.incrementsAt(0).V2e, c.V2);
        ASSERT_EQ(alone.messages.size(), t.record->messages.size());
        for (std::size_t i = 0; i < alone.messages.size(); ++i) {
            EXPECT_EQ(alone.messages[i].ALFA, t.record->messages[i].ALFA);
            EXPECT_EQ(alone.messages[i].message, t.record->messages[i].message);
        }
        // Worked out with its dots, in one pass: the same record, and the
        // dots that retracing it draws.
        DotList drawn;
        const plot::TracingRecord withDots = plot::recordTracing(
            plot::kP1, 260.0F, c.CY, {*c.constants.VALa, *c.constants.VALb, *c.constants.VALc, *c.constants.VALd},
            c.before, c.V1, c.V2, drawn);
        EXPECT_EQ(withDots.steps, alone.steps);
        EXPECT_EQ(withDots.counterAfter(), alone.counterAfter());
        EXPECT_EQ(withDots.messages.size(), alone.messages.size());
        DotList again;
        plot::retrace(alone, again);
        EXPECT_TRUE(sameDots(drawn.dots, again.dots));
        EXPECT_EQ(drawn.pen, again.pen);
    }
}

} // namespace
