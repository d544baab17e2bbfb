// The contrast rule for colours on a background: the ratio of relative
// luminances, what stands out at 3 or more, and the darker shade a colour
// takes where it does not.

#include "toolkit/contrast.h"
#include "toolkit/rasterizer.h"

#include <gtest/gtest.h>

namespace {

TEST(Contrast, TheRatioRunsFromOneForTheSameColourToTwentyOneForBlackOnWhite)
{
    const struct {
        const char *what;
        QRgb a;
        QRgb b;
        double ratio;
    } cases[] = {
        {"black on white", qRgb(0, 0, 0), qRgb(255, 255, 255), 21},
        {"either way round", qRgb(255, 255, 255), qRgb(0, 0, 0), 21},
        {"the same colour", qRgb(128, 40, 200), qRgb(128, 40, 200), 1},
        {"mid grey on white", qRgb(119, 119, 119), qRgb(255, 255, 255), 4.48},
        {"yellow on white", qRgb(255, 255, 0), qRgb(255, 255, 255), 1.07},
    };
    for (const auto &row : cases)
        EXPECT_NEAR(toolkit::contrastRatio(row.a, row.b), row.ratio, 0.01) << row.what;
}

TEST(Contrast, TheLightPaletteColoursDoNotStandOutOnWhiteAndTakeADarkerShadeThatDoes)
{
    const QRgb white = qRgb(255, 255, 255);
    // Light grey, bright green, light cyan, yellow, white: the tracings' colours a page would lose.
    for (const int index : {7, 10, 11, 14, 15}) {
        const QRgb colour = toolkit::Rasterizer::dotColour(static_cast<std::uint8_t>(index));
        EXPECT_FALSE(toolkit::standsOut(colour, white)) << index;
        const QRgb shade = toolkit::legibleOn(colour, white);
        EXPECT_TRUE(toolkit::standsOut(shade, white)) << index;
        EXPECT_NE(shade, colour) << index;
    }
    // The dark ones are left as they are.
    for (const int index : {0, 1, 4, 9}) {
        const QRgb colour = toolkit::Rasterizer::dotColour(static_cast<std::uint8_t>(index));
        EXPECT_TRUE(toolkit::standsOut(colour, white)) << index;
        EXPECT_EQ(toolkit::legibleOn(colour, white), colour) << index;
    }
}

} // namespace
