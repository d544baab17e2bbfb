#include "toolkit/surface.h"

#include "plot/calibration.h"
#include "plot/precision.h"
#include "testsupport.h"
#include "toolkit/palette.h"
#include "toolkit/usermapping.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

using testing_support::pixelAt;
using testing_support::processEvents;

struct MappingCase {
    float userWidth;
    float userHeight;
    QPointF user;
    QPointF pixels;
};

TEST(UserMapping, UserCoordinatesSpanTheWholeImage)
{
    const MappingCase cases[] = {
        {500, 275, {0, 0}, {0, 0}},
        {500, 275, {500, 275}, {1000, 550}},
        {500, 275, {260, 137.5}, {520, 275}},
        {146367.359375F, 74647.3515625F, {146367.359375, 74647.3515625}, {1000, 550}},
        {-100, 50, {-50, 25}, {500, 275}},
    };
    for (const MappingCase &c : cases) {
        const toolkit::UserMapping mapping(c.userWidth, c.userHeight, QSize(1000, 550));
        const QPointF p = mapping.toPixels(c.user.x(), c.user.y());
        EXPECT_NEAR(p.x(), c.pixels.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.pixels.y(), 1e-9);
        const QPointF back = mapping.toUser(p);
        EXPECT_NEAR(back.x(), c.user.x(), 1e-6);
        EXPECT_NEAR(back.y(), c.user.y(), 1e-6);
    }
}

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.resize(500, 300);
        surface.setUserWidth(500);
        surface.setUserHeight(300);
    }

    QColor background() const { return surface.palette().color(surface.backgroundRole()); }

    toolkit::Surface surface;
};

TEST_F(SurfaceTest, UserSizeReadsBackAsSet)
{
    surface.setUserWidth(146367.359375F);
    surface.setUserHeight(74647.3515625F);
    EXPECT_EQ(surface.userWidth(), 146367.359375F);
    EXPECT_EQ(surface.userHeight(), 74647.3515625F);
}

TEST_F(SurfaceTest, DotIsACrispSquareAsWideAsThePenCentredOnThePoint)
{
    surface.setPenWidth(3);
    surface.point(100.5F, 50.5F, 4);
    const QImage &image = surface.image();
    const QColor red = toolkit::paletteColor(4);
    for (int y = 48; y <= 52; ++y) {
        for (int x = 98; x <= 102; ++x) {
            const bool inside = x >= 99 && x <= 101 && y >= 49 && y <= 51;
            EXPECT_EQ(image.pixelColor(x, y), inside ? red : background()) << x << "," << y;
        }
    }

    surface.setPenWidth(1);
    surface.point(10.2F, 20.9F, 1);
    EXPECT_EQ(image.pixelColor(10, 20), toolkit::paletteColor(1));
    EXPECT_EQ(image.pixelColor(11, 20), background());
    EXPECT_EQ(image.pixelColor(10, 21), background());
}

TEST_F(SurfaceTest, DotsMatchPlainPaintingPixelForPixel)
{
    // The dot writes pixels directly; it must look exactly like a painted square.
    QImage expected(surface.image().size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(background());
    QPainter painter(&expected);
    int i = 0;
    for (int pen : {1, 2, 3, 4}) {
        surface.setPenWidth(pen);
        for (float x = -3.0F; x < 505.0F; x += 37.3F, ++i) {
            const float y = std::fmod(x * 7.1F + 3.3F, 310.0F) - 5.0F;
            const int colour = i % toolkit::kPaletteSize;
            surface.point(x, y, colour);
            const int left = static_cast<int>(std::floor(x - (pen - 1) / 2.0));
            const int top = static_cast<int>(std::floor(y - (pen - 1) / 2.0));
            painter.fillRect(QRect(left, top, pen, pen), toolkit::paletteColor(colour));
        }
    }
    painter.end();
    EXPECT_EQ(surface.image(), expected);
}

TEST_F(SurfaceTest, ThinLinesAlongAnAxisMatchPlainPaintingPixelForPixel)
{
    // One-pixel lines along an axis are written straight into the image; they
    // must cover exactly the pixels the painter covers: at whole and half
    // pixels, just either side of them, reversed, near the edges and running
    // off the image at either end.
    surface.resize(1000, 700);
    surface.setUserWidth(1000);
    surface.setUserHeight(700);
    QImage expected(surface.image().size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(background());
    QPainter painter(&expected);
    painter.setPen(QPen(surface.palette().color(QPalette::WindowText), 1, Qt::SolidLine, Qt::FlatCap));
    const float fractions[] = {0, 0.25F, 0.5F, 0.75F, 1.0F / 64, 0.5F - 1.0F / 128, 0.5F + 1.0F / 128,
                               1 - 1.0F / 1024, 0.5F - 1.0F / 1024, 0.5F + 1.0F / 1024};
    surface.setPenWidth(1);
    int i = 0;
    for (const float across : fractions) {
        for (const float start : fractions) {
            for (const float end : fractions) {
                const float a = static_cast<float>(3 * (i % 300)) + across;
                const float from = static_cast<float>(i % 7) * 9.0F - 20.0F + start;
                const float to = from + 40.0F + static_cast<float>(i % 13) * 57.0F + end;
                const bool reversed = i % 2 == 1;
                const QLineF vertical(a, reversed ? to : from, a, reversed ? from : to);
                const QLineF horizontal(reversed ? to : from, a * 0.7F, reversed ? from : to, a * 0.7F);
                for (const QLineF &line : {vertical, horizontal}) {
                    surface.line(static_cast<float>(line.x1()), static_cast<float>(line.y1()),
                                 static_cast<float>(line.x2()), static_cast<float>(line.y2()));
                    painter.drawLine(QLineF(static_cast<float>(line.x1()), static_cast<float>(line.y1()),
                                            static_cast<float>(line.x2()), static_cast<float>(line.y2())));
                }
                ++i;
            }
        }
    }
    // The last column and row, and lines off the image.
    for (const QLineF &line : {QLineF(999.5, -5, 999.5, 705), QLineF(-5, 699, 1005, 699), QLineF(300, -30, 300, -2),
                               QLineF(1200, 10, 1200, 200), QLineF(0, 0, 1000, 0)}) {
        surface.line(static_cast<float>(line.x1()), static_cast<float>(line.y1()), static_cast<float>(line.x2()),
                     static_cast<float>(line.y2()));
        painter.drawLine(line);
    }
    painter.end();
    EXPECT_EQ(surface.image(), expected);
}

TEST_F(SurfaceTest, LinesTakeTheForegroundColourAtThePenWidth)
{
    surface.setPenWidth(2);
    surface.line(260, 0, 260, 300);
    surface.line(0, 150, 500, 150);
    const QImage &image = surface.image();
    const QColor ink = surface.palette().color(QPalette::WindowText);
    EXPECT_EQ(image.pixelColor(259, 10), ink);
    EXPECT_EQ(image.pixelColor(260, 10), ink);
    EXPECT_EQ(image.pixelColor(262, 10), background());
    EXPECT_EQ(image.pixelColor(257, 10), background());
    EXPECT_EQ(image.pixelColor(5, 150), ink);
    EXPECT_EQ(image.pixelColor(495, 149), ink);
    EXPECT_EQ(image.pixelColor(5, 147), background());
}

TEST_F(SurfaceTest, NonFiniteOrDegeneratePlacesAreNeverDrawn)
{
    const QImage before = surface.image().copy();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    surface.setPenWidth(3);
    surface.point(nan, 10, 4);
    surface.point(10, inf, 4);
    surface.line(0, 0, inf, 10);
    surface.line(nan, 0, 10, 10);
    surface.point(3e38F, -3e38F, 4);
    surface.line(-3e38F, 10, 3e38F, 10);
    surface.setUserWidth(0);
    surface.point(10, 10, 4);
    EXPECT_EQ(surface.itemCount(), 2U); // only the finite far-away ones are kept
    surface.resize(800, 600);
    QImage after = surface.image();
    // The far line still crosses the surface at y = 10 (scaled to 20).
    EXPECT_EQ(after.pixelColor(400, 20), surface.palette().color(QPalette::WindowText));
    after = after.copy(0, 0, 500, 15);
    EXPECT_EQ(after, QImage(before.copy(0, 0, 500, 15)));
}

TEST_F(SurfaceTest, ResizeRendersTheWholeDrawingAtTheNewSize)
{
    surface.setPenWidth(3);
    surface.point(400, 200, 12);
    surface.setPenWidth(1);
    surface.line(0, 100, 500, 100);

    // A new user size affects later drawing only.
    surface.setUserWidth(1000);
    surface.setUserHeight(600);
    surface.point(100, 100, 9);

    surface.resize(1000, 600);
    const QImage &image = surface.image();
    EXPECT_EQ(image.size(), QSize(1000, 600));
    EXPECT_EQ(image.pixelColor(800, 400), toolkit::paletteColor(12));
    EXPECT_EQ(image.pixelColor(798, 400), background()); // the dot stays 3 pixels wide
    EXPECT_EQ(image.pixelColor(999, 200), surface.palette().color(QPalette::WindowText));
    EXPECT_EQ(image.pixelColor(100, 100), toolkit::paletteColor(9));
}

TEST_F(SurfaceTest, ClearEmptiesTheImageAndTheKeptDrawing)
{
    surface.setPenWidth(3);
    surface.point(100, 100, 4);
    surface.clear();
    EXPECT_EQ(surface.itemCount(), 0U);
    EXPECT_EQ(surface.image().pixelColor(100, 100), background());
    surface.resize(600, 400);
    EXPECT_EQ(surface.image().pixelColor(120, 133), background());
}

TEST_F(SurfaceTest, CopyOfTheImageKeepsWhatItShowed)
{
    surface.setPenWidth(3);
    surface.point(100, 100, 4);
    const QImage copy = surface.image();
    surface.point(200, 100, 4);
    surface.point(100, 100, 9);
    EXPECT_EQ(copy.pixelColor(100, 100), toolkit::paletteColor(4));
    EXPECT_EQ(copy.pixelColor(200, 100), background());
    EXPECT_EQ(surface.image().pixelColor(100, 100), toolkit::paletteColor(9));
    EXPECT_EQ(surface.image().pixelColor(200, 100), toolkit::paletteColor(4));
}

// Collects the region of every paint event a widget receives.
class PaintRecorder final : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

class SurfaceSink final : public plot::PointSink {
public:
    explicit SurfaceSink(toolkit::Surface &surface) : m_surface(surface) {}
    void setPenWidth(int pixels) override { m_surface.setPenWidth(pixels); }
    void point(float x, float y, int paletteIndex) override { m_surface.point(x, y, paletteIndex); }

private:
    toolkit::Surface &m_surface;
};

TEST_F(SurfaceTest, AfterACalibrationPassOnlyWhatChangedIsRepainted)
{
    surface.resize(960, 540);
    surface.show();
    processEvents();
    const QImage before = surface.image().copy();
    PaintRecorder recorder;
    surface.installEventFilter(&recorder);

    // The calibration figure at its widest: two axes and the 3600-point circle.
    surface.setPenWidth(1);
    surface.setUserWidth(plot::kCalibrationWidth);
    surface.setUserHeight(plot::userHeight(plot::kActivationRatio, surface.userWidth()));
    plot::CircleState circle;
    circle.P1 = plot::kP1;
    circle.CX = plot::calibrationCentreX(surface.userWidth());
    circle.CY = plot::calibrationCentreY(surface.userHeight());
    surface.line(circle.CX, 0, circle.CX, surface.userHeight());
    surface.line(0, circle.CY, surface.userWidth(), circle.CY);
    SurfaceSink sink(surface);
    plot::traceCircle(circle, sink);
    processEvents();
    surface.removeEventFilter(&recorder);

    // Every pixel that changed is repainted.
    const QImage &after = surface.image();
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            EXPECT_TRUE(recorder.painted.contains(QPoint(x, y))) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 3000);

    // A band along the circle and the axes, not the circle's bounding box
    // (nearly half the surface) nor the whole client area.
    std::int64_t area = 0;
    for (const QRect &r : recorder.painted)
        area += static_cast<std::int64_t>(r.width()) * r.height();
    EXPECT_LT(area, 960 * 540 / 4);
}

TEST_F(SurfaceTest, PaintingARegionShowsTheImageThereAndNothingElsewhere)
{
    surface.setPenWidth(3);
    for (int i = 0; i < 40; ++i)
        surface.point(static_cast<float>(i * 12 + 5), static_cast<float>((i * 37) % 290 + 5), i % 16);
    surface.setPenWidth(1);
    surface.line(250, 0, 250, 300);
    surface.line(0, 150.5F, 500, 150.5F);
    const QImage &image = surface.image();

    const QColor untouched(1, 2, 3);
    QImage shown(image.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(untouched);
    // Bands as low as a tile are copied, taller areas blended: both are here.
    const QRegion region = QRegion(10, 20, 100, 32) + QRegion(200, 100, 64, 64) + QRegion(0, 290, 500, 10);
    // render() places the region's top-left corner at the given offset.
    static_cast<QWidget &>(surface).render(&shown, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor expected = region.contains(QPoint(x, y)) ? image.pixelColor(x, y) : untouched;
            ASSERT_EQ(shown.pixelColor(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(SurfaceTest, PaintingShowsTheBackingImageAfterBeingCovered)
{
    surface.show();
    processEvents();
    surface.setPenWidth(3);
    surface.point(250, 150, 4);
    processEvents();
    surface.repaint();
    const QImage shown = surface.grab().toImage();
    EXPECT_EQ(pixelAt(shown, {250, 150}), toolkit::paletteColor(4));
    EXPECT_EQ(pixelAt(shown, {20, 20}), background());
}

} // namespace
