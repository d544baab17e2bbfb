// The rasteriser: user coordinates to pixels, crisp dots and one-pixel axis
// lines written straight into the image, each checked pixel for pixel against
// what a plain painter draws; and the clipping of lines before they are drawn.

#include "toolkit/rasterizer.h"

#include "support.h"
#include "toolkit/clipping.h"
#include "toolkit/palette.h"
#include "toolkit/usermapping.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// A point in user units and the place it must take on an image of 1000 × 550 pixels.
struct MappingCase {
    const char *tag;
    float userWidth;
    float userHeight;
    QPointF user;
    QPointF pixels;
};

TEST(UserMapping, UserCoordinatesSpanTheWholeImage)
{
    // The calibration sizes are exact as floats, so they equal the doubles beside them and the
    // corner can be held to 1e-9. A negative width still maps by proportion: -50 of -100 is half,
    // hence 500.
    const MappingCase cases[] = {
        {"Origin", 500, 275, {0, 0}, {0, 0}},
        {"FarCorner", 500, 275, {500, 275}, {1000, 550}},
        {"PlotCrossing", 500, 275, {260, 137.5}, {520, 275}},
        {"CalibrationFarCorner", 146367.359375F, 74647.3515625F, {146367.359375, 74647.3515625}, {1000, 550}},
        {"NegativeWidth", -100, 50, {-50, 25}, {500, 275}},
    };
    for (const MappingCase &c : cases) {
        SCOPED_TRACE(c.tag);
        const toolkit::UserMapping mapping(c.userWidth, c.userHeight, QSize(1000, 550));
        const QPointF p = mapping.toPixels(c.user.x(), c.user.y());
        EXPECT_NEAR(p.x(), c.pixels.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.pixels.y(), 1e-9);
        const QPointF back = mapping.toUser(p);
        // The way back is held less tightly, because the largest case has some 146 user units to a
        // pixel and rounding grows with them.
        EXPECT_NEAR(back.x(), c.user.x(), 1e-6);
        EXPECT_NEAR(back.y(), c.user.y(), 1e-6);
    }
}

const QColor kBackground(240, 240, 240);
const QColor kInk(Qt::black);

// Each test starts from a blank raster on which one user unit is one pixel, so expected places can
// be read straight from the coordinates. A test that resets the raster to another size has to set
// the user size to match, unless it wants the scaling.
class Rasterizing : public ::testing::Test {
protected:
    void SetUp() override { raster.reset(QSize(500, 300), 1, kBackground.rgba()); }

    toolkit::Dot dot(float x, float y, int colour, int pen) const
    {
        return {x, y, 0, static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(pen)};
    }
    // Coordinates are narrowed to float here, so an expected picture has to start from the
    // narrowed values to agree at pixel borders.
    toolkit::Line line(const QLineF &l, int pen) const
    {
        return {static_cast<float>(l.x1()), static_cast<float>(l.y1()), static_cast<float>(l.x2()),
                static_cast<float>(l.y2()), kInk.rgb(), 0, static_cast<std::uint8_t>(pen)};
    }

    toolkit::Rasterizer raster;
    toolkit::UserSize size{500, 300};
};

TEST_F(Rasterizing, ADotIsACrispSquareAsWideAsItsPenCentredOnItsPoint)
{
    // The square starts at floor(100.5 - 1) = 99 and floor(50.5 - 1) = 49, and the call returns
    // the pixels it covered.
    EXPECT_EQ(raster.draw(dot(100.5F, 50.5F, 4, 3), size), QRect(99, 49, 3, 3));
    const QImage &image = raster.image();
    const QColor red = toolkit::paletteColor(4);
    // The range goes one pixel beyond the square on each side, so a blurred or oversized edge
    // would show.
    for (int y = 48; y <= 52; ++y) {
        for (int x = 98; x <= 102; ++x) {
            const bool inside = x >= 99 && x <= 101 && y >= 49 && y <= 51;
            EXPECT_EQ(image.pixelColor(x, y), inside ? red : kBackground) << x << "," << y;
        }
    }

    // A one-pixel dot takes the pixel its point lies in: 20.9 stays in row 20 and is not rounded
    // to 21.
    raster.draw(dot(10.2F, 20.9F, 1, 1), size);
    EXPECT_EQ(raster.image().pixelColor(10, 20), toolkit::paletteColor(1));
    EXPECT_EQ(raster.image().pixelColor(11, 20), kBackground);
    EXPECT_EQ(raster.image().pixelColor(10, 21), kBackground);
}

TEST_F(Rasterizing, DotsMatchPlainPaintingPixelForPixel)
{
    QImage expected(raster.image().size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(kBackground);
    QPainter painter(&expected);
    int i = 0;
    for (int pen : {1, 2, 3, 4}) {
        for (float x = -3.0F; x < 505.0F; x += 37.3F, ++i) {
            // The heights spread from -5 to 305, except for the first dot, at x = -3, where fmod
            // keeps the negative sign and gives -23, well above the image.
            const float y = std::fmod(x * 7.1F + 3.3F, 310.0F) - 5.0F;
            const int colour = i % toolkit::kPaletteSize;
            raster.draw(dot(x, y, colour, pen), size);
            // Dividing by 2.0 keeps the half pixel of even pens: pen 2 at 10.2 gives 9.7, so it
            // covers 9 and 10. The floor matters left of zero: pen 4 at -3 gives -4.5 and must
            // start at -5, where a bare cast would give -4.
            const int left = static_cast<int>(std::floor(x - (pen - 1) / 2.0));
            const int top = static_cast<int>(std::floor(y - (pen - 1) / 2.0));
            painter.fillRect(QRect(left, top, pen, pen), toolkit::paletteColor(colour));
        }
        // Along each edge of the image, in quarter pixels, where a square
        // is partly in or just out.
        for (float along = -5.0F; along <= 5.0F; along += 0.25F, ++i) {
            // One colour serves all four edges. With pen 3 at the left edge, -1.25 gives columns
            // -3 to -1, just out, while -1 gives -2 to 0 and shows one column.
            const int colour = i % toolkit::kPaletteSize;
            for (const QPointF place : {QPointF(along, 150), QPointF(500 + along, 150), QPointF(250, along),
                                        QPointF(250, 300 + along)}) {
                const auto x = static_cast<float>(place.x());
                const auto y = static_cast<float>(place.y());
                raster.draw(dot(x, y, colour, pen), size);
                const int left = static_cast<int>(std::floor(x - (pen - 1) / 2.0));
                const int top = static_cast<int>(std::floor(y - (pen - 1) / 2.0));
                painter.fillRect(QRect(left, top, pen, pen), toolkit::paletteColor(colour));
            }
        }
    }
    // The painter must be finished before its image is compared.
    painter.end();
    EXPECT_EQ(raster.image(), expected);
}

TEST_F(Rasterizing, ThinLinesAlongAnAxisMatchPlainPaintingPixelForPixel)
{
    // One-pixel lines along an axis are written straight into the image; they
    // must cover exactly the pixels the painter covers: at whole and half
    // pixels, just either side of them, reversed, near the edges and running
    // off the image at either end.
    raster.reset(QSize(1000, 700), 1, kBackground.rgba());
    // The user size follows the new image, so a unit stays a pixel.
    size = {1000, 700};
    QImage expected(raster.image().size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(kBackground);
    QPainter painter(&expected);
    // A flat cap ends the line at its end points; a square one would add half a pixel at each end.
    painter.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::FlatCap));
    // Ten fractions for each of the position, start and end make a thousand passes of two lines.
    // Those close to a half or a whole pixel are where a different rounding would pick the
    // neighbouring pixel.
    const float fractions[] = {0, 0.25F, 0.5F, 0.75F, 1.0F / 64, 0.5F - 1.0F / 128, 0.5F + 1.0F / 128,
                               1 - 1.0F / 1024, 0.5F - 1.0F / 1024, 0.5F + 1.0F / 1024};
    int i = 0;
    const auto both = [&](const QLineF &l) {
        const toolkit::Line drawn = line(l, 1);
        raster.draw(drawn, size);
        // The painter gets the floats the raster got, not the doubles they came from, which could
        // fall on the other side of a pixel border.
        painter.drawLine(QLineF(drawn.x1, drawn.y1, drawn.x2, drawn.y2));
    };
    for (const float across : fractions) {
        for (const float start : fractions) {
            for (const float end : fractions) {
                // Positions go up in steps of 3 and stay below 898; times 0.7 for the level lines,
                // they stay within the 700 rows.
                const float a = static_cast<float>(3 * (i % 300)) + across;
                // Starts run from -20 to nearly 35 and lengths from 40 to nearly 725, so some
                // lines begin before the image and some upright ones end below it.
                const float from = static_cast<float>(i % 7) * 9.0F - 20.0F + start;
                const float to = from + 40.0F + static_cast<float>(i % 13) * 57.0F + end;
                const bool reversed = i % 2 == 1;
                both(QLineF(a, reversed ? to : from, a, reversed ? from : to));
                both(QLineF(reversed ? to : from, a * 0.7F, reversed ? from : to, a * 0.7F));
                ++i;
            }
        }
    }
    // The last column and row, and lines off the image.
    for (const QLineF &l : {QLineF(999.5, -5, 999.5, 705), QLineF(-5, 699, 1005, 699), QLineF(300, -30, 300, -2),
                            QLineF(1200, 10, 1200, 200), QLineF(0, 0, 1000, 0)})
        both(l);
    painter.end();
    EXPECT_EQ(raster.image(), expected);
}

TEST_F(Rasterizing, WideAndSlantedLinesGoToThePainterInDevicePixels)
{
    // The raster is 1000 × 600 device pixels at ratio 2 while the user size stays 500 × 300, so
    // places and pen widths both double: x = 260 with pen 2 becomes 520 with 4.
    raster.reset(QSize(1000, 600), 2, kBackground.rgba());
    raster.draw(line(QLineF(260, 0, 260, 300), 2), size);
    raster.draw(line(QLineF(0, 0, 500, 300), 1), size);
    QImage expected(QSize(1000, 600), QImage::Format_ARGB32_Premultiplied);
    expected.fill(kBackground);
    {
        QPainter painter(&expected);
        painter.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(520, 0, 520, 600));
        painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(0, 0, 1000, 600));
    }
    // Set after painting, because a painter opened on an image of ratio 2 would scale the device
    // coordinates above once more, 520 to 1040.
    expected.setDevicePixelRatio(2);
    EXPECT_EQ(raster.image(), expected);
}

TEST_F(Rasterizing, ADotWhosePlaceIsNotFiniteOrFarOffDrawsNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A deep copy, so nothing drawn later can reach the picture compared against.
    const QImage before = raster.image().copy();
    struct Case {
        const char *tag;
        toolkit::Dot dot;
        toolkit::UserSize size;
    };
    // The user size of zero leaves no scale to map with, and 3e38 is finite yet far beyond an int.
    // The last dot would cover columns -3 to -1, one short of the image.
    const Case cases[] = {
        {"NotANumber", dot(nan, 10, 4, 3), size},
        {"Infinite", dot(10, -inf, 4, 3), size},
        {"UserSizeZero", dot(10, 10, 4, 3), {0, 300}},
        {"FarOffBothWays", dot(3e38F, -3e38F, 4, 255), size},
        {"JustPastTheLeftEdge", dot(-2.0F, 10, 4, 3), size},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_TRUE(raster.draw(c.dot, c.size).isEmpty());
    }
    EXPECT_EQ(raster.image(), before);
}

TEST_F(Rasterizing, ACopyOfTheImageKeepsWhatItShowed)
{
    raster.draw(dot(100, 100, 4, 3), size);
    // QImage shares its pixels between copies until one is written to, so drawing into the raster
    // must part the two first.
    const QImage copy = raster.image();
    raster.draw(dot(200, 100, 4, 3), size);
    // Drawn over the first dot, so a copy still sharing pixels would change colour there as well
    // as gain the dot at 200.
    raster.draw(dot(100, 100, 9, 3), size);
    EXPECT_EQ(copy.pixelColor(100, 100), toolkit::paletteColor(4));
    EXPECT_EQ(copy.pixelColor(200, 100), kBackground);
    EXPECT_EQ(raster.image().pixelColor(100, 100), toolkit::paletteColor(9));
    EXPECT_EQ(raster.image().pixelColor(200, 100), toolkit::paletteColor(4));
}

TEST_F(Rasterizing, AnIndexOutsideThePaletteIsBlackAndAnOpaqueImageIsSaidSo)
{
    raster.draw(dot(50, 50, toolkit::kOutsidePalette, 1), size);
    EXPECT_EQ(raster.image().pixelColor(50, 50), QColor(Qt::black));
    EXPECT_TRUE(raster.isOpaque());
    // Whether the raster is opaque follows the background of the latest reset.
    raster.reset(QSize(10, 10), 1, qRgba(0, 0, 0, 0));
    EXPECT_FALSE(raster.isOpaque());
}

// An empty expectation means that no part of the line lies in the box.
struct ClipCase {
    const char *tag;
    QLineF line;
    std::optional<QLineF> expected;
};

TEST(Clipping, LinesAreCutToTheBox)
{
    const QRectF box(0, 0, 100, 50);
    // With ends at 1e30, a crossing worked out as a start plus a share of the length would be off
    // by far more than the box's width, yet 0 and 100 are expected. The line through the corners
    // climbs one for every two across, so from (-100, -50) it meets (0, 0) and (100, 50).
    const ClipCase cases[] = {
        {"Inside", QLineF(10, 10, 90, 40), QLineF(10, 10, 90, 40)},
        {"HorizontalClamped", QLineF(-1e30, 20, 1e30, 20), QLineF(0, 20, 100, 20)},
        {"VerticalClamped", QLineF(30, -5, 30, 500), QLineF(30, 0, 30, 50)},
        {"AlongAnAxisOutside", QLineF(-10, 60, 200, 60), std::nullopt},
        {"SlantedThroughCorners", QLineF(-100, -50, 200, 100), QLineF(0, 0, 100, 50)},
        {"SlantedMissing", QLineF(-10, 60, 60, 120), std::nullopt},
        {"SlantedHalfOut", QLineF(50, 25, 150, 75), QLineF(50, 25, 100, 50)},
    };
    for (const ClipCase &c : cases) {
        SCOPED_TRACE(c.tag);
        const auto clipped = toolkit::clipLine(c.line.p1(), c.line.p2(), box);
        // The ends are read from both values below, so they must agree on whether there is a line
        // at all.
        ASSERT_EQ(clipped.has_value(), c.expected.has_value());
        if (!clipped)
            continue;
        // First end is compared with first end, so the cut line must keep its direction.
        EXPECT_NEAR(clipped->x1(), c.expected->x1(), 1e-9);
        EXPECT_NEAR(clipped->y1(), c.expected->y1(), 1e-9);
        EXPECT_NEAR(clipped->x2(), c.expected->x2(), 1e-9);
        EXPECT_NEAR(clipped->y2(), c.expected->y2(), 1e-9);
    }
}

} // namespace
