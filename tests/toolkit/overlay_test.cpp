// What a surface paints over its drawing: crisp lines, rings and a label in
// user coordinates, cut to the surface, and the region each covers, so that a
// change repaints only where two overlays differ.

#include "toolkit/overlay.h"

#include "toolkit/drawing.h"

#include "support.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

using testing_support::areaOf;

const QSize kLogical(500, 300);
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

// User units of 250 × 150 on 500 × 300 pixels: two pixels a unit.
toolkit::Overlay overlay() { return toolkit::Overlay(toolkit::UserSize{250, 150}); }

QImage painted(const toolkit::Overlay &o)
{
    QImage image(kLogical, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    o.paint(painter, kLogical, QFont());
    return image;
}

// Every pixel the overlay paints lies in its region.
void expectPaintedWithin(const QImage &image, const QRegion &region)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                ASSERT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
            }
        }
    }
}

TEST(Overlay, LinesAreCrispRingsAndLabelsLieWithinItsRegion)
{
    toolkit::Overlay o = overlay();
    o.add(toolkit::Overlay::Line{5, 5, 100, 50, kRed, 2});
    o.add(toolkit::Overlay::Mark{150, 100, kBlue, 6});
    o.setLabel({QStringLiteral("ALFA = 30°"), 200, 25});
    const QImage image = painted(o);

    // The line's middle, at (105, 55) in pixels, in its very colour.
    EXPECT_EQ(image.pixel(105, 55), kRed);
    // The ring around (300, 200), not its centre.
    EXPECT_GT(qAlpha(image.pixel(306, 200)), 0);
    EXPECT_EQ(qAlpha(image.pixel(300, 200)), 0);
    // The label, above and to the right of (400, 50), opaque enough to read.
    const QRegion region = o.region(kLogical, QFont());
    bool label = false;
    for (const QRect &r : region)
        label = label || (r.left() >= 400 && r.bottom() <= 50);
    EXPECT_TRUE(label);

    expectPaintedWithin(image, region);
    // A band along the slanted line, not its bounding box.
    toolkit::Overlay line = overlay();
    line.add(toolkit::Overlay::Line{0, 0, 250, 150, kRed, 2});
    EXPECT_LT(areaOf(line.region(kLogical, QFont())), 500 * 300 / 4);
}

TEST(Overlay, WhatLeavesTheSurfaceIsCutAtItsBorderAndWhatHasNoPlaceIsLeftOut)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *tag;
        toolkit::Overlay::Line line;
        toolkit::UserSize size;
        QPoint painted; // a pixel the line covers; (-1, -1) for none
    } rows[] = {
        {.tag = "FarOffDiagonal", .line = {125, 75, 1e12, 1e12, kRed, 2}, .size = {250, 150}, .painted = {398, 298}},
        {.tag = "FarOffBothWays", .line = {-1e300, 75, 1e300, 75, kRed, 2}, .size = {250, 150}, .painted = {0, 150}},
        {.tag = "NotANumber", .line = {125, 75, nan, 10, kRed, 2}, .size = {250, 150}, .painted = {-1, -1}},
        {.tag = "NoUserSize", .line = {0, 0, 100, 100, kRed, 2}, .size = {0, 0}, .painted = {-1, -1}},
        {.tag = "AllOutside", .line = {-50, -50, -10, -40, kRed, 2}, .size = {250, 150}, .painted = {-1, -1}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        toolkit::Overlay o(row.size);
        o.add(row.line);
        const QImage image = painted(o);
        const QRegion region = o.region(kLogical, QFont());
        expectPaintedWithin(image, region);
        if (row.painted.x() < 0)
            EXPECT_TRUE(region.isEmpty());
        else
            EXPECT_EQ(image.pixel(row.painted), kRed);
        EXPECT_TRUE(region.isEmpty() || QRect(QPoint(0, 0), kLogical).contains(region.boundingRect()));
    }

    // A label whose point lies far away stays whole on the surface.
    toolkit::Overlay far = overlay();
    far.setLabel({QStringLiteral("E fuori campo"), 1e9, -1e9});
    EXPECT_TRUE(QRect(QPoint(0, 0), kLogical).contains(far.region(kLogical, QFont()).boundingRect()));
}

TEST(Overlay, ChangesAreWhereTwoOverlaysDifferOnly)
{
    toolkit::Overlay before = overlay();
    before.add(toolkit::Overlay::Line{10, 140, 60, 140, kBlue, 1}); // stays
    before.add(toolkit::Overlay::Line{100, 20, 120, 30, kRed, 2});  // moves
    before.add(toolkit::Overlay::Mark{200, 100, kBlue, 6});         // goes
    before.setLabel({QStringLiteral("ALFA = 1°"), 150, 75});
    toolkit::Overlay after = overlay();
    after.add(toolkit::Overlay::Line{10, 140, 60, 140, kBlue, 1});
    after.add(toolkit::Overlay::Line{100, 20, 130, 40, kRed, 2});
    after.setLabel({QStringLiteral("ALFA = 2°"), 150, 75});

    EXPECT_TRUE(before.changesTo(before, kLogical, QFont()).isEmpty());
    const QRegion changed = before.changesTo(after, kLogical, QFont());
    EXPECT_FALSE(changed.contains(QPoint(60, 280))); // on the line that stays
    EXPECT_TRUE(changed.contains(QPoint(220, 50)));  // the old line
    EXPECT_TRUE(changed.contains(QPoint(250, 70)));  // the new one
    EXPECT_TRUE(changed.contains(QPoint(406, 200))); // the ring that went
    // Every pixel that differs between the two pictures is in it.
    const QImage a = painted(before);
    const QImage b = painted(after);
    for (int y = 0; y < kLogical.height(); ++y) {
        for (int x = 0; x < kLogical.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ASSERT_TRUE(changed.contains(QPoint(x, y))) << x << "," << y;
            }
        }
    }

    // Another user size moves everything.
    toolkit::Overlay resized(toolkit::UserSize{500, 300});
    resized.add(toolkit::Overlay::Line{10, 140, 60, 140, kBlue, 1});
    EXPECT_TRUE(before.changesTo(resized, kLogical, QFont()).contains(QPoint(60, 280)));
}

// Dots over a drawing land on the very device pixels, in the very colours,
// that the drawing gives the same dots, at any pixel ratio; and their
// region holds them.
TEST(Overlay, DotsAreTheDrawingsOwnSquaresAtAnyPixelRatio)
{
    const toolkit::UserSize size{250, 150};
    for (const qreal ratio : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        toolkit::Drawing drawing;
        drawing.setTarget(kLogical, ratio);
        drawing.setUserWidth(size.width);
        drawing.setUserHeight(size.height);
        toolkit::Overlay o(size);
        const struct {
            float x;
            float y;
            int colour;
            int pen;
        } dots[] = {{10.25F, 20.5F, 1, 3}, {100.1F, 75.3F, 2, 3}, {249.9F, 149.9F, 14, 3},
                    {0.0F, 0.0F, 15, 1},   {125.7F, 3.2F, 5, 2},   {60.5F, 140.25F, 9, 5}};
        for (const auto &dot : dots) {
            drawing.setPenWidth(dot.pen);
            drawing.point(dot.x, dot.y, dot.colour);
            o.add(toolkit::Overlay::Dot{dot.x, dot.y, static_cast<std::uint8_t>(dot.colour), dot.pen});
        }
        QImage image(drawing.image().size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(drawing.background());
        {
            QPainter painter(&image);
            o.paint(painter, kLogical, QFont());
        }
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                differing += image.pixel(x, y) != drawing.image().pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);

        // Their region, in logical pixels, holds every pixel they paint.
        QImage alone(kLogical, QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            o.paint(painter, kLogical, QFont());
        }
        expectPaintedWithin(alone, o.region(kLogical, QFont()));
        // One dot moved: the change holds its old and new places only.
        toolkit::Overlay moved = o;
        toolkit::Overlay shifted(size);
        for (const toolkit::Overlay::Dot &dot : o.dots())
            shifted.add(toolkit::Overlay::Dot{dot.x + 20, dot.y, dot.colour, dot.pen});
        EXPECT_TRUE(o.changesTo(moved, kLogical, QFont()).isEmpty());
        const QRegion changed = o.changesTo(shifted, kLogical, QFont());
        EXPECT_TRUE(changed.contains(QPoint(200, 150)));  // was (100.1, 75.3)
        EXPECT_TRUE(changed.contains(QPoint(240, 150)));  // is (120.1, 75.3)
        EXPECT_FALSE(changed.contains(QPoint(400, 100))); // nothing there
    }
}

} // namespace
