// The construction behind a step, as the player shows it: the segments of the
// constants, the step's points, and the chain of two links that ends at E,
// all where the step function puts them.

#include "plot/construction.h"
#include "plot/precision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double kFigure = 5e-5; // the figures are printed to 4 decimals

plot::TracingSetup defaultSetup()
{
    return plot::setUpTracing(plot::kP1, 260.0F, 137.5F, {86.0, 55.0, 112.0, -27.0});
}

// The angle from one direction to another, brought into (-π, π].
double turn(double from, double to)
{
    return std::remainder(to - from, 2 * std::numbers::pi);
}

TEST(Construction, TheSegmentsEndWhereTheConstantsPutThem)
{
    const plot::Segments c = plot::segmentsOf(defaultSetup());
    EXPECT_NEAR(c.A.x, 49.3276, kFigure);
    EXPECT_NEAR(c.A.y, 70.4471, kFigure);
    EXPECT_NEAR(c.B.x, 149.1203, kFigure);
    EXPECT_NEAR(c.B.y, 19.6001, kFigure);
}

TEST(Construction, TheChainsLinksHaveTheStepsLengthsAndAnglesAndEndAtE)
{
    const plot::TracingSetup setup = defaultSetup();
    const struct {
        const char *tag;
        int ALFA;
        double V1e;
        double V2e;
    } rows[] = {
        {.tag = "Start", .ALFA = 0, .V1e = 1, .V2e = 2},
        {.tag = "Bent", .ALFA = 30, .V1e = 1, .V2e = 2},
        {.tag = "BentFurther", .ALFA = 60, .V1e = 1, .V2e = 2},
        {.tag = "End", .ALFA = 90, .V1e = 1, .V2e = 2},
        {.tag = "Straight", .ALFA = 45, .V1e = 0, .V2e = 0},
        {.tag = "HalfIncrement", .ALFA = 5, .V1e = 0.5, .V2e = -3.25},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        const plot::Step step = plot::tracingStep(setup, row.ALFA, row.V1e, row.V2e);
        const auto c = plot::chainOf(step);
        ASSERT_TRUE(c);
        // The marked points and the chain's end are the step's own, to the bit.
        EXPECT_EQ(c->onOA.x, step.X1);
        EXPECT_EQ(c->onOA.y, step.Y1);
        EXPECT_EQ(c->onAB.x, step.X2);
        EXPECT_EQ(c->onAB.y, step.Y2);
        EXPECT_EQ(c->E.x, step.XE);
        EXPECT_EQ(c->E.y, step.YE);

        const double first = std::hypot(c->joint.x, c->joint.y);
        const double second = std::hypot(c->E.x - c->joint.x, c->E.y - c->joint.y);
        EXPECT_NEAR(first, step.SA * 86, 1e-9);
        EXPECT_NEAR(second, step.SA * 112, 1e-9);
        if (step.SA != 0) {
            EXPECT_NEAR(turn(setup.BETA1 * step.K1, std::atan2(c->joint.y, c->joint.x)), 0, 1e-12);
            EXPECT_NEAR(turn(setup.BETA2 * step.K2, std::atan2(c->E.y - c->joint.y, c->E.x - c->joint.x)), 0,
                        1e-12);
        }
    }
}

TEST(Construction, WithoutIncrementsTheChainRunsAlongOAToThePointOnIt)
{
    const plot::TracingSetup setup = defaultSetup();
    for (const int ALFA : {1, 30, 89}) {
        const auto c = plot::chainOf(plot::tracingStep(setup, ALFA, 0, 0));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->joint.x, c->onOA.x) << ALFA;
        EXPECT_EQ(c->joint.y, c->onOA.y) << ALFA;
    }
}

TEST(Construction, AStepThatDrewNothingStillHasItsChain)
{
    // A is (300, 0): from ALFA 61 on, point 1 lies outside the field and the
    // tracing draws nothing, but the chain is still there to be shown.
    const plot::TracingSetup across = plot::setUpTracing(plot::kP1, 260.0F, 137.5F, {300.0, 0.0, 50.0, 90.0});
    const plot::Step step = plot::tracingStep(across, 61, 0, 0);
    ASSERT_FALSE(step.drawsPoint1());
    const auto c = plot::chainOf(step);
    ASSERT_TRUE(c);
    const double SA = std::sin(61 * std::numbers::pi / 180);
    EXPECT_NEAR(c->onOA.x, 300 * SA, 1e-4);
    EXPECT_NEAR(c->onAB.x, 300, 1e-4);
    EXPECT_NEAR(c->onAB.y, 50 * SA, 1e-4);
    EXPECT_NEAR(c->E.x, 300 * SA, 1e-4);
    EXPECT_NEAR(c->E.y, 50 * SA, 1e-4);
    EXPECT_FALSE(step.message); // nothing said, as before
}

TEST(Construction, AStoppedStepHasNone)
{
    const plot::Step tooLarge = plot::tracingStep(defaultSetup(), 82, 400, 0);
    ASSERT_TRUE(tooLarge.stopped);
    EXPECT_FALSE(plot::chainOf(tooLarge));
}

TEST(Construction, PointsLandOnTheSurfaceInDoublePrecision)
{
    const plot::TracingSetup setup = defaultSetup();
    const plot::Point at = plot::onSurface(setup, {24.6638, 35.2235});
    EXPECT_EQ(at.x, 260 + 24.6638);
    EXPECT_EQ(at.y, 137.5 - 35.2235);
    // Far outside the field: still a number, not the single's infinity.
    const plot::Point far = plot::onSurface(setup, {1e300, -1e300});
    EXPECT_EQ(far.x, 1e300);
    EXPECT_EQ(far.y, 1e300);
}

} // namespace
