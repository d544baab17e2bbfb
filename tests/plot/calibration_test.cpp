// The calibration figure: the ratios of the scroll bar, the surface's scale and
// the circle of fixed radius.

#include "plot/axes.h"
#include "plot/calibration.h"
#include "plot/precision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Event {
    enum Kind { Pen, Point } kind;
    float x = 0;
    float y = 0;
    int value = 0; // the pen width or the palette index
    std::uint16_t label = 0;
};

class RecordingSink : public plot::PointSink {
public:
    std::vector<Event> events;

    void setPenWidth(int pixels) override { events.push_back({Event::Pen, 0, 0, pixels}); }
    void point(float x, float y, int paletteIndex, std::uint16_t label) override
    {
        events.push_back({Event::Point, x, y, paletteIndex, label});
    }
};

// How the text box shows a ratio: at most 15 significant digits.
std::string shown(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", ratio);
    return text;
}

TEST(Calibration, ScrollBarRatios)
{
    EXPECT_EQ(plot::ratioForPosition(1), 0.53); // the very double of the threshold
    EXPECT_EQ(plot::ratioForPosition(30), 1.1099999999999999);

    // Every position shows as a plain two-decimal ratio, and only position 1 is refused.
    for (int position = 1; position <= 30; ++position) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d.%02d", (51 + 2 * position) / 100,
                      (51 + 2 * position) % 100);
        const double ratio = plot::ratioForPosition(position);
        EXPECT_EQ(shown(ratio), expected) << "position " << position;
        EXPECT_EQ(plot::ratioAccepted(ratio), position >= 2) << "position " << position;
    }
}

TEST(Calibration, AcceptanceIsStrictlyAboveTheThreshold)
{
    EXPECT_FALSE(plot::ratioAccepted(0.51));
    EXPECT_FALSE(plot::ratioAccepted(0.53));
    EXPECT_TRUE(plot::ratioAccepted(0.55));
}

TEST(Calibration, SurfaceScaleAndCentre)
{
    EXPECT_EQ(plot::kCalibrationAxes.width, 146367.36F);
    EXPECT_EQ(plot::kCalibrationRadius, static_cast<double>(36367.363F));

    struct Case {
        double ratio;
        float height;
        float centreY;
    };
    const Case cases[] = {
        {plot::kActivationRatio, 74647.3515625F, 37323.67578125F},
        {plot::ratioForPosition(30), 162467.765625F, 81233.8828125F},
    };
    for (const Case &c : cases) {
        const float height = plot::userHeight(c.ratio, plot::kCalibrationAxes.width);
        EXPECT_EQ(height, c.height) << c.ratio;
        EXPECT_EQ(plot::crossingY(height), c.centreY) << c.ratio;
    }
    EXPECT_EQ(plot::crossingX(plot::kCalibrationAxes, plot::kCalibrationAxes.width), 93183.6796875F);
}

TEST(Calibration, CircleIsThirtySixHundredRedPointsClockwise)
{
    plot::CircleState state;
    state.P1 = plot::kP1;
    state.CX = plot::crossingX(plot::kCalibrationAxes, plot::kCalibrationAxes.width);
    state.CY = plot::crossingY(plot::userHeight(plot::kActivationRatio, plot::kCalibrationAxes.width));
    RecordingSink sink;
    plot::traceCircle(state, sink);

    // Pen width 1 before every point.
    ASSERT_EQ(sink.events.size(), 2U * 3600U);
    std::vector<Event> points;
    for (std::size_t i = 0; i < sink.events.size(); i += 2) {
        const Event &pen = sink.events[i];
        const Event &dot = sink.events[i + 1];
        ASSERT_EQ(pen.kind, Event::Pen) << "event " << i;
        ASSERT_EQ(pen.value, 1) << "event " << i;
        ASSERT_EQ(dot.kind, Event::Point) << "event " << i + 1;
        ASSERT_EQ(dot.value, plot::kCalibrationColour) << "event " << i + 1;
        ASSERT_EQ(dot.label, i / 2) << "event " << i + 1; // its place in the pass
        points.push_back(dot);
    }

    // The rightmost point first.
    EXPECT_EQ(points[0].x, plot::toSingle(static_cast<double>(state.CX) + 36367.36328125));
    EXPECT_EQ(points[0].y, state.CY);

    // y grows downward: turning by positive angles goes clockwise on screen,
    // through the bottom, the leftmost point and the top.
    EXPECT_GT(points[1].y, points[0].y);
    const auto byY = [](const Event &a, const Event &b) { return a.y < b.y; };
    const auto byX = [](const Event &a, const Event &b) { return a.x < b.x; };
    EXPECT_EQ(std::max_element(points.begin(), points.end(), byY) - points.begin(), 900);
    EXPECT_EQ(std::min_element(points.begin(), points.end(), byX) - points.begin(), 1800);
    const auto top = std::min_element(points.begin(), points.end(), byY);
    EXPECT_EQ(top - points.begin(), 2700);
    // At the lowest ratio the circle's top is still inside the surface.
    EXPECT_NEAR(top->y, 956.3125, 1e-2);

    // The last point is a tenth of a degree short of the first: 360° itself is never plotted.
    EXPECT_LT(points.back().y, state.CY);

    // Why 3600 and not 3601: the counter accumulates the double nearest to 0.1,
    // and after 3600 additions it lies just beyond 360, whereas n × 0.1 hits
    // 360 exactly and would plot the first point again.
    double a = 0;
    for (int n = 0; n < 3600; ++n)
        a += 0.1;
    EXPECT_EQ(a, 360.00000000001336);
    EXPECT_EQ(3600 * 0.1, 360.0);
}

} // namespace
