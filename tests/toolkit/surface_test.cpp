// The widget that shows a drawing: it repaints what changed and what the
// window system exposes, from the drawing's image.

#include "toolkit/surface.h"

#include "plot/axes.h"
#include "plot/calibration.h"
#include "plot/precision.h"
#include "support.h"
#include "toolkit/palette.h"


#include <cstdint>

namespace {

using testing_support::pixelAt;
using testing_support::processEvents;

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.resize(500, 300);
        drawing().setUserWidth(500);
        drawing().setUserHeight(300);
    }

    toolkit::Drawing &drawing() { return surface.drawing(); }
    QColor background() const { return surface.palette().color(surface.backgroundRole()); }

    toolkit::Surface surface;
};

TEST_F(SurfaceTest, TheDrawingFollowsTheSurfacesSizeAndColours)
{
    EXPECT_EQ(surface.image().size(), QSize(500, 300));
    EXPECT_EQ(QColor::fromRgba(drawing().background()), background());
    EXPECT_EQ(QColor::fromRgba(drawing().foreground()), surface.palette().color(QPalette::WindowText));
    surface.resize(640, 480); // hidden: its resize event waits for the show
    EXPECT_EQ(surface.drawing().image().size(), QSize(640, 480));
}

using testing_support::PaintRecorder;

TEST_F(SurfaceTest, AfterACalibrationPassOnlyWhatChangedIsRepainted)
{
    surface.resize(960, 540);
    surface.show();
    processEvents();
    const QImage before = surface.image().copy();
    PaintRecorder recorder;
    surface.installEventFilter(&recorder);

    // The calibration figure at its widest: two axes and the 3600-point circle.
    toolkit::Drawing &d = drawing();
    d.setPenWidth(1);
    d.setUserWidth(plot::kCalibrationAxes.width);
    d.setUserHeight(plot::userHeight(plot::kActivationRatio, d.userWidth()));
    plot::CircleState circle;
    circle.P1 = plot::kP1;
    circle.CX = plot::crossingX(plot::kCalibrationAxes, d.userWidth());
    circle.CY = plot::crossingY(d.userHeight());
    d.line(circle.CX, 0, circle.CX, d.userHeight());
    d.line(0, circle.CY, d.userWidth(), circle.CY);
    plot::SinkTo<toolkit::Drawing> sink(d);
    plot::traceCircle(circle, sink);
    processEvents();
    surface.removeEventFilter(&recorder);

    // Every pixel that changed is repainted.
    EXPECT_GT(testing_support::changedPixelsWithin(before, surface.image(), recorder.painted), 3000);

    // A band along the circle and the axes, not the circle's bounding box
    // (nearly half the surface) nor the whole client area.
    EXPECT_LT(testing_support::areaOf(recorder.painted), 960 * 540 / 4);
}

TEST_F(SurfaceTest, PaintingARegionShowsTheImageThereAndNothingElsewhere)
{
    toolkit::Drawing &d = drawing();
    d.setPenWidth(3);
    for (int i = 0; i < 40; ++i)
        d.point(static_cast<float>(i * 12 + 5), static_cast<float>((i * 37) % 290 + 5), i % 16);
    d.setPenWidth(1);
    d.line(250, 0, 250, 300);
    d.line(0, 150.5F, 500, 150.5F);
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
    drawing().setPenWidth(3);
    drawing().point(250, 150, 4);
    processEvents();
    surface.repaint();
    const QImage shown = surface.grab().toImage();
    EXPECT_EQ(pixelAt(shown, {250, 150}), toolkit::paletteColor(4));
    EXPECT_EQ(pixelAt(shown, {20, 20}), background());
}

TEST_F(SurfaceTest, AnOverlayIsPaintedOverTheImageNeverIntoItAndRepaintsOnlyWhereItChanges)
{
    surface.show();
    drawing().setPenWidth(3);
    drawing().point(100, 100, 4);
    processEvents();
    const QImage image = surface.image().copy();
    const QColor red = toolkit::paletteColor(4);

    toolkit::Overlay first(toolkit::UserSize{500, 300});
    first.add(toolkit::Overlay::Line{50, 100, 150, 100, 0xFF0000FF, 2}); // across the dot
    first.add(toolkit::Overlay::Line{400, 20, 400, 280, 0xFF00FF00, 2});
    surface.setOverlay(first);
    processEvents();
    QImage shown = surface.grab().toImage();
    EXPECT_EQ(pixelAt(shown, {100, 100}), QColor(0, 0, 255));
    EXPECT_EQ(pixelAt(shown, {400, 150}), QColor(0, 255, 0));
    EXPECT_EQ(surface.image(), image); // the drawing holds none of it

    // The second line moves: only around its old and new places is repainted.
    toolkit::Overlay second(toolkit::UserSize{500, 300});
    second.add(first.lines()[0]);
    second.add(toolkit::Overlay::Line{420, 20, 420, 280, 0xFF00FF00, 2});
    PaintRecorder recorder;
    surface.installEventFilter(&recorder);
    surface.setOverlay(second);
    processEvents();
    surface.removeEventFilter(&recorder);
    EXPECT_TRUE(recorder.painted.contains(QPoint(400, 150)));
    EXPECT_TRUE(recorder.painted.contains(QPoint(420, 150)));
    EXPECT_FALSE(recorder.painted.contains(QPoint(100, 100)));
    shown = surface.grab().toImage();
    EXPECT_EQ(pixelAt(shown, {400, 150}), background());
    EXPECT_EQ(pixelAt(shown, {420, 150}), QColor(0, 255, 0));

    surface.clearOverlay();
    processEvents();
    shown = surface.grab().toImage();
    EXPECT_EQ(pixelAt(shown, {100, 100}), red);
    EXPECT_EQ(pixelAt(shown, {420, 150}), background());
    EXPECT_TRUE(surface.overlay().isEmpty());
}

} // namespace
