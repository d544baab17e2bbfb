// One user unit as long across as down wherever the drawing goes: in every
// exported picture whatever its size, on the PDF's page, and in the plot
// window once "Calibra lo schermo" has fitted the ratio to its shape. Each
// measured on pixels: the angle of OA drawn at 55 degrees, and the roundness
// of the calibration circle.

#include "app/export.h"
#include "app/start.h"
#include "document/lessondrawing.h"
#include "document/records.h"
#include "lesson/lesson.h"
#include "plot/calibration.h"
#include "plot/tracing.h"
#include "programtest.h"
#include "toolkit/safefile.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "toolkit/rasterizer.h"
#include "toolkit/screenratio.h"
#include "toolkit/settings.h"
#include "toolkit/scrollbar.h"
#include "toolkit/surface.h"
#include "windows/calibratescreen.h"
#include "windows/form2.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <set>
#include <numbers>
#include <optional>

namespace {

using testing_support::processEvents;

// The lesson a teacher made at 0,61: OA at 55 degrees, AB of no length and
// no increments, so that every dot of the tracing lies on OA, from O to A:
// the points on OA and AB in the first colour, E over the points on OA in the
// second.
lesson::Lesson lessonAt061()
{
    lesson::Lesson made;
    made.ratio = 0.61;
    made.constants = {120.0, 55.0, 0.0, 0.0};
    made.increments = {0.0, 0.0};
    made.counter = 1;
    made.drawing = {lesson::Axes{0.61}, lesson::Tracing{0.61, {120, 55, 0, 0}, {0, 0}, 0, false}};
    return made;
}

// The colours of the tracing's dots, as the drawing of the lesson has them.
std::set<QRgb> colourOnOA(const lesson::Lesson &given)
{
    toolkit::Drawing drawing;
    document::showLesson(drawing, given);
    std::set<QRgb> found;
    for (const toolkit::DrawingModel::Entry &entry : drawing.model().entries()) {
        if (document::tracingOf(*entry.group) == nullptr)
            continue;
        entry.group->forEachItem(
            [&found](const toolkit::Dot &dot) { found.insert(toolkit::Rasterizer::dotColour(dot.colour) & 0xFFFFFF); },
            [](const toolkit::Line &) {});
    }
    return found;
}

// The direction of the pixels of these colours inside an area, in degrees
// counterclockwise from the right, as a reader of the picture measures it:
// the principal axis of their cloud.
double angleOf(const QImage &image, const std::set<QRgb> &colours, QRect area = {})
{
    if (area.isEmpty())
        area = image.rect();
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!colours.contains(image.pixel(x, y) & 0xFFFFFF))
                continue;
            const double up = -y;
            n += 1;
            sx += x;
            sy += up;
            sxx += double(x) * x;
            syy += up * up;
            sxy += x * up;
        }
    }
    if (n < 10)
        return std::nan("");
    const double cxx = sxx / n - (sx / n) * (sx / n);
    const double cyy = syy / n - (sy / n) * (sy / n);
    const double cxy = sxy / n - (sx / n) * (sy / n);
    return 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / std::numbers::pi;
}

class TrueScaleTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        toolkit::Settings settings;
        settings->clear();
        ASSERT_TRUE(toolkit::writeWhole(lessonPath(), lesson::write(lessonAt061())).ok());
    }

    QString lessonPath() const { return folder.filePath(QStringLiteral("lezione.morvelta")); }
    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

    static QRgb background() { return QApplication::palette().color(QPalette::Window).rgb(); }
    static QRgb ink() { return QApplication::palette().color(QPalette::WindowText).rgb(); }

    // The plot window with the lesson, at a size of its own.
    windows::Form4 &plotWindow(QSize size)
    {
        app::start(registry(), lessonPath());
        processEvents();
        windows::Form4 &plot = registry().form4();
        plot.showNormal();
        plot.resize(size);
        processEvents();
        return plot;
    }

    QTemporaryDir folder;
};

struct SizeRow {
    const char *what;
    std::optional<QSize> asked;
    QSize picture;
};

void PrintTo(const SizeRow &row, std::ostream *out)
{
    *out << row.what;
}

// The whole field on the screen's background: the picture these tests measure.
const toolkit::PictureChoice kWholeFieldAsShown{toolkit::PageBackground::Screen, toolkit::Framing::Field};

class ExportedPicture : public TrueScaleTest, public testing::WithParamInterface<SizeRow> {};

TEST_P(ExportedPicture, DrawsOAAtItsAngleWithTheDrawingCentredInItsProportions)
{
    const SizeRow &row = GetParam();
    const app::Outcome outcome = app::exportLesson(lessonPath(), file("curva.png"), row.asked, {}, kWholeFieldAsShown);
    ASSERT_EQ(outcome.status, app::kSucceeded) << outcome.complaint.toStdString();
    const QImage picture(file("curva.png"));
    ASSERT_EQ(picture.size(), row.picture);

    EXPECT_NEAR(angleOf(picture, colourOnOA(lessonAt061())), 55, 0.5);
    // The axes run across and down the whole drawing: their extent is its box,
    // in the ratio's proportions, centred, with the background around it.
    const QRect box = testing_support::boundsOf(picture, QColor::fromRgb(ink()));
    EXPECT_NEAR(box.height(), box.width() * 0.61, 1.5);
    EXPECT_LE(std::abs(box.left() - (picture.width() - 1 - box.right())), 1);
    EXPECT_LE(std::abs(box.top() - (picture.height() - 1 - box.bottom())), 1);
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, background() & 0xFFFFFF);
    EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1) & 0xFFFFFF, background() & 0xFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(
    EachSize, ExportedPicture,
    testing::Values(SizeRow{"no size: 1920 wide and 1920 x 0,61 high", std::nullopt, QSize(1920, 1171)},
                    SizeRow{"the README's 1200x800", QSize(1200, 800), QSize(1200, 800)},
                    SizeRow{"taller than wide", QSize(800, 1000), QSize(800, 1000)},
                    SizeRow{"a 4:3 slide", QSize(1024, 768), QSize(1024, 768)}));

TEST_F(TrueScaleTest, AnSvgOfAnotherSizeHoldsTheDrawingCentredInItsProportions)
{
    ASSERT_EQ(app::exportLesson(lessonPath(), file("curva.svg"), QSize(1200, 800), {}, kWholeFieldAsShown).status, app::kSucceeded);
    QFile svg(file("curva.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"1200\" "
                                             "height=\"800\"")))
        << text.left(300).toStdString();
    // 1200 x 0,61 = 732 high, (800 - 732) / 2 = 34 from the top.
    EXPECT_TRUE(text.contains(QStringLiteral("<svg x=\"0\" y=\"34\" width=\"1200\" height=\"732\"/>"))
                || text.contains(QStringLiteral("<svg x=\"0\" y=\"34\" width=\"1200\" height=\"732\">")))
        << text.left(600).toStdString();
}

TEST_F(TrueScaleTest, ThePdfPageDrawsOAAtItsAngle)
{
    ASSERT_EQ(app::exportLesson(lessonPath(), file("curva.pdf"), QSize(1920, 1080), {}, kWholeFieldAsShown).status, app::kSucceeded);
    const QImage page = testing_support::pdfPage(file("curva.pdf"), 1, 150);
    ASSERT_FALSE(page.isNull());
    // The drawing is the box its axes span, on white paper.
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
    const QRect box = testing_support::axesBox(page);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(double(box.height()) / box.width(), 0.61, 0.005);
    EXPECT_NEAR(angleOf(page, colourOnOA(lessonAt061()), box), 55, 0.5);
}

struct ScreenRow {
    const char *what;
    QSize window;
};

void PrintTo(const ScreenRow &row, std::ostream *out)
{
    *out << row.what;
}

class CalibratedScreen : public TrueScaleTest, public testing::WithParamInterface<ScreenRow> {};

TEST_P(CalibratedScreen, CalibraLoSchermoFitsTheDrawingToTheWindow)
{
    testing_support::useLocale(QLocale(QLocale::Italian, QLocale::Italy));
    windows::Form4 &plot = plotWindow(GetParam().window);
    const QSize shape = plot.surface().size();
    const double wanted = double(shape.height()) / shape.width();
    const QImage before = plot.surface().image().copy();
    // The lesson drawn at its own ratio, on a window of another shape.
    ASSERT_GT(std::abs(angleOf(before, colourOnOA(lessonAt061())) - 55), 1);

    QTest::keyClick(&plot, Qt::Key_K, Qt::ControlModifier);
    processEvents();
    windows::CalibrateScreen *calibration = plot.calibration();
    ASSERT_NE(calibration, nullptr);
    ASSERT_TRUE(calibration->isVisible());
    EXPECT_EQ(calibration->windowTitle(), QStringLiteral("Calibra lo schermo"));
    EXPECT_EQ(calibration->Ratio->text(), QStringLiteral("0,61"));
    EXPECT_EQ(calibration->Bar->value(), 5);
    // The arrow keys step the bar, 0,02 a step.
    const int steps = static_cast<int>(std::lround((wanted - 0.61) / 0.02));
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(calibration->Bar, steps > 0 ? Qt::Key_Right : Qt::Key_Left);
    processEvents();
    const double chosen = calibration->ratio();
    ASSERT_NEAR(chosen, wanted, 0.01);
    EXPECT_EQ(calibration->Ratio->text(), QLocale().toString(chosen, 'g', 15));
    // The calibration circle is round at the window's shape.
    const QRect circle = testing_support::boundsOf(calibration->Figure->image(),
                                                   QColor::fromRgb(toolkit::Rasterizer::dotColour(4)));
    ASSERT_FALSE(circle.isEmpty());
    EXPECT_LE(std::abs(circle.width() - circle.height()), 1) << circle.width() << " x " << circle.height();

    QTest::keyClick(calibration->Ok, Qt::Key_Return);
    processEvents();
    EXPECT_FALSE(calibration->isVisible());
    EXPECT_NEAR(angleOf(plot.surface().image(), colourOnOA(lessonAt061())), 55, 0.5);
    EXPECT_EQ(plot.plotDocument().ratio(), chosen);
    EXPECT_EQ(registry().shared().Incr, chosen);
    // Remembered for this screen.
    EXPECT_EQ(toolkit::rememberedRatio(plot.screen()), chosen);

    // One step of the history, whose undo gives the drawing back as it was.
    EXPECT_EQ(plot.history().stack().undoText(), QStringLiteral("calibrazione"));
    plot.undo();
    processEvents();
    EXPECT_EQ(plot.surface().image(), before);
    plot.redo();
    processEvents();
    EXPECT_NEAR(angleOf(plot.surface().image(), colourOnOA(lessonAt061())), 55, 0.5);
    // The next tracing is traced at the ratio chosen.
    plot.Command5_Click();
    const lesson::Lesson traced = plot.lesson();
    ASSERT_EQ(traced.drawing.size(), 3U);
    EXPECT_EQ(std::get<lesson::Tracing>(traced.drawing.back()).ratio, chosen);
}

INSTANTIATE_TEST_SUITE_P(EachShape, CalibratedScreen,
                         testing::Values(ScreenRow{"4:3", QSize(1000, 750)}, ScreenRow{"wide, 20:11", QSize(1600, 880)}));

TEST_F(TrueScaleTest, AnnullaChangesNothing)
{
    windows::Form4 &plot = plotWindow(QSize(1000, 750));
    const QImage before = plot.surface().image().copy();
    const int steps = plot.history().stack().count();
    plot.calibrateScreen();
    processEvents();
    QTest::keyClick(plot.calibration()->Bar, Qt::Key_Right);
    QTest::keyClick(plot.calibration(), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(plot.calibration()->isVisible());
    EXPECT_EQ(plot.history().stack().count(), steps);
    EXPECT_EQ(plot.surface().image(), before);
    EXPECT_FALSE(toolkit::rememberedRatio(plot.screen()));
}

TEST_F(TrueScaleTest, ALessonOpenedOnACalibratedScreenIsDrawnAtItsRatio)
{
    windows::Form4 &plot = plotWindow(QSize(1000, 750));
    // Never calibrated: the lesson at its own ratio, without a word.
    EXPECT_EQ(plot.plotDocument().ratio(), 0.61);
    EXPECT_TRUE(testing_support::messages().texts.isEmpty());

    toolkit::rememberRatio(plot.screen(), 0.75);
    plot.loadLesson(lessonAt061());
    processEvents();
    EXPECT_EQ(plot.plotDocument().ratio(), 0.75);
    for (const lesson::Entry &entry : plot.lesson().drawing)
        EXPECT_EQ(std::visit([](const auto &drawn) { return drawn.ratio; }, entry), 0.75);
    EXPECT_NEAR(angleOf(plot.surface().image(), colourOnOA(lessonAt061())), 55, 0.5);
    // The file is as it was.
    EXPECT_EQ(std::get<lesson::Lesson>(lesson::readFile(lessonPath())), lessonAt061());
}

TEST_F(TrueScaleTest, TheRatioAcceptedInTheCalibrationWindowIsKeptForItsScreen)
{
    showAndSettle(windows::WindowName::Form1);
    showAndSettle(windows::WindowName::Form2);
    windows::Form2 &calibration = registry().form2();
    // Refused at 0,51: nothing is kept.
    testing_support::click(calibration.Command1);
    processEvents();
    EXPECT_FALSE(toolkit::rememberedRatio(calibration.screen()));
    calibration.HScroll1->setValue(8);
    testing_support::click(calibration.Command1);
    processEvents();
    EXPECT_EQ(toolkit::rememberedRatio(calibration.screen()), plot::ratioForPosition(8));
}

TEST_F(TrueScaleTest, EachScreenIsKnownByItsNameAndSize)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QString key = toolkit::screenKey(screen);
    EXPECT_TRUE(key.startsWith(screen->name()));
    EXPECT_TRUE(key.endsWith(QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height())));
    // The same name at another size is another screen.
    {
        toolkit::Settings settings;
        settings->setValue(QStringLiteral("calibration/%1 1x1").arg(screen->name()), 0.9);
    }
    EXPECT_FALSE(toolkit::rememberedRatio(screen));
    toolkit::rememberRatio(screen, 0.67);
    EXPECT_EQ(toolkit::rememberedRatio(screen), 0.67);
    toolkit::Settings settings;
    EXPECT_EQ(settings->value(QStringLiteral("calibration/") + key).toDouble(), 0.67);
    EXPECT_EQ(settings->value(QStringLiteral("calibration/%1 1x1").arg(screen->name())).toDouble(), 0.9);
}

} // namespace
