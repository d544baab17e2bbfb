// Pages and pictures for paper and slides, read back by the outside tools a
// teacher's computer has: the printed page (pdftoppm, pdftotext), the PNG, and
// the SVG (librsvg). White, framed on the curves, every tracing's colours
// legible, legend lines whose swatches are the colours of the curves; and the
// whole field on the screen's background exactly as before.

#include "app/export.h"
#include "app/start.h"
#include "document/lessondrawing.h"
#include "document/picturetext.h"
#include "document/records.h"
#include "document/tracings.h"
#include "lesson/lesson.h"
#include "plot/tracing.h"
#include "programtest.h"
#include "toolkit/contrast.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/palette.h"
#include "toolkit/picturefit.h"
#include "toolkit/safefile.h"
#include "toolkit/savedialog.h"
#include "windows/form4.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <set>
#include <vector>

namespace {

using testing_support::processEvents;

constexpr double kRatio = 0.55;

// The program's default tracing, one with light colours (palette 6 on OA and
// AB, light grey 7 for E), and one traced when the colour counter stood at
// 13: its first step takes yellow 14 and white 15, the next ones 1 and 2
// (its second step's points cover the first's, its first E lies alone).
lesson::Lesson lessonWithLightColours()
{
    lesson::Lesson made;
    made.ratio = kRatio;
    made.constants = {86.0, 55.0, 112.0, -27.0};
    made.increments = {0.0, 0.0};
    made.counter = 1;
    made.drawing = {lesson::Axes{kRatio}, lesson::Tracing{kRatio, {86, 55, 112, -27}, {0, 0}, 0, false},
                    lesson::Tracing{kRatio, {70, 40, 90, -20}, {0, -2}, 5, false},
                    lesson::Tracing{kRatio, {86, 55, 112, -27}, {1, 0}, 13, false}};
    return made;
}

QRgb onPaper(int paletteIndex)
{
    return toolkit::legibleOn(toolkit::paletteColor(paletteIndex).rgb(), toolkit::kPaper) & 0xFFFFFFU;
}

QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFU;
}

// How many pixels of the area have exactly this colour.
int countOf(const QImage &image, const QRect &area, QRgb colour)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += rgb(image, x, y) == colour ? 1 : 0;
    return found;
}

// The first and second swatch of each legend line found in an area, top to
// bottom: the first swatches stand in the leftmost column that holds
// anything but white (the text starts after both); each line's second is
// the next colour to the right of its first.
std::vector<std::pair<QRgb, QRgb>> swatchesIn(const QImage &image, const QRect &area)
{
    const QRgb white = 0xFFFFFFU;
    int left = -1;
    for (int x = area.left(); x <= area.right() && left < 0; ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (rgb(image, x, y) != white) {
                left = x;
                break;
            }
    std::vector<std::pair<QRgb, QRgb>> found;
    if (left < 0)
        return found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb first = rgb(image, left, y);
        if (first == white)
            continue;
        // The run of this swatch down the column: its middle row.
        int end = y;
        while (end + 1 <= area.bottom() && rgb(image, left, end + 1) == first)
            ++end;
        const int row = (y + end) / 2;
        int x = left;
        while (x <= area.right() && rgb(image, x, row) == first)
            ++x;
        while (x <= area.right() && rgb(image, x, row) == white)
            ++x;
        found.emplace_back(first, x <= area.right() ? rgb(image, x, row) : white);
        y = end;
    }
    return found;
}

class PictureTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        toolkit::SaveDialog::replace(&dialog);
        ASSERT_TRUE(toolkit::writeWhole(lessonPath(), lesson::write(lessonWithLightColours())).ok());
        // The lesson as the program draws it, to know its tracings' colours.
        const QPalette palette = QApplication::palette();
        drawing.setColours(palette.color(QPalette::Window).rgba(), palette.color(QPalette::WindowText).rgba());
        document::showLesson(drawing, lessonWithLightColours());
    }

    void TearDown() override
    {
        toolkit::SaveDialog::replace(nullptr);
        ProgramTest::TearDown();
    }

    QString lessonPath() const { return folder.filePath(QStringLiteral("lezione.morvelta")); }
    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // Each tracing's colours that the drawing shows: of its first E, and of
    // its last step's points and E.
    std::vector<std::set<int>> tracingColours() const
    {
        std::vector<std::set<int>> colours;
        for (const document::NumberedTracing &tracing : document::tracingsOf(drawing.model())) {
            const plot::TracingRecord &made = tracing.record->tracing;
            colours.push_back({made.colourAt(0) + 1, made.colourAt(made.steps - 1), made.colourAt(made.steps - 1) + 1});
        }
        return colours;
    }

    QTemporaryDir folder;
    testing_support::ScriptedDialogs dialog;
    toolkit::Drawing drawing;
};

enum class Output { PrintedPage, Png, Svg };

struct OutputRow {
    const char *what;
    Output output;
};

void PrintTo(const OutputRow &row, std::ostream *out)
{
    *out << row.what;
}

class ForPaperAndSlides : public PictureTest, public testing::WithParamInterface<OutputRow> {};

TEST_P(ForPaperAndSlides, IsWhiteFramedOnTheCurvesWithLegibleColoursAndSwatchesOfTheirCurves)
{
    const OutputRow &row = GetParam();
    QImage picture;
    QRect printable;
    QRect drawn;
    if (row.output == Output::PrintedPage) {
        // Printed from the plot window showing the lesson, at 150 dots an inch.
        app::start(registry(), lessonPath());
        processEvents();
        dialog.printPath = file("pagina.pdf");
        registry().form4().print();
        picture = testing_support::pdfPage(file("pagina.pdf"), 1, 150);
        ASSERT_FALSE(picture.isNull());
        const QString text = testing_support::pdfText(file("pagina.pdf"));
        EXPECT_TRUE(text.startsWith(QStringLiteral("MORVELTA - DUE SEGMENTI \u2014 "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("3: OA 86, angolo 55; AB 112, angolo -27; incrementi 1, 0")))
            << text.toStdString();
        const int margin = static_cast<int>(std::lround(10 / 25.4 * 150));
        printable = picture.rect().adjusted(margin, margin, -margin, -margin);
        // The drawing, found by its axes, which cross the frame from edge to edge.
        drawn = testing_support::axesBox(picture);
    } else {
        const bool png = row.output == Output::Png;
        const QString path = file(png ? "disegno.png" : "disegno.svg");
        const app::Outcome outcome =
            app::exportLesson(lessonPath(), path, std::nullopt, {},
                              {toolkit::PageBackground::White, toolkit::Framing::Curves, true});
        ASSERT_EQ(outcome.status, app::kSucceeded) << outcome.complaint.toStdString();
        picture = png ? QImage(path).convertToFormat(QImage::Format_RGB32) : testing_support::svgRendered(path);
        ASSERT_FALSE(picture.isNull());
        // The frame 1920 wide in its proportions, and the band under it.
        const QRectF frame = document::curvesFrame(drawing.model());
        const QSizeF shape(frame.width() * drawing.userWidth(), frame.height() * drawing.userHeight());
        drawn = QRect(QPoint(0, 0), toolkit::fitInside(shape, toolkit::pictureSize(shape.height() / shape.width())).size());
        EXPECT_EQ(drawn.width(), 1920);
        EXPECT_EQ(picture.width(), 1920);
        EXPECT_GT(picture.height(), drawn.height() + 40);
        printable = picture.rect();
        if (!png) {
            // The band's lines are text in the document, not pixels.
            QFile svg(path);
            ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
            EXPECT_TRUE(svg.readAll().contains(">3: OA 86, angolo 55; AB 112, angolo -27; incrementi 1, 0"));
        }
    }

    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(rgb(picture, 1, 1), 0xFFFFFFU);
    EXPECT_EQ(rgb(picture, drawn.left() + 2, drawn.top() + 2), 0xFFFFFFU);

    // Every colour of every tracing is on the paper, and stands out on it:
    // the white of the last tracing's first E too.
    ASSERT_EQ(document::tracingsOf(drawing.model()).back().record->tracing.colourAt(0) + 1, 15);
    QRect curves;
    for (const std::set<int> &colours : tracingColours()) {
        for (const int colour : colours) {
            SCOPED_TRACE(colour);
            EXPECT_TRUE(toolkit::standsOut(onPaper(colour), toolkit::kPaper));
            EXPECT_GT(countOf(picture, drawn, onPaper(colour)), 0);
            curves |= testing_support::boundsOf(picture.copy(drawn), QColor::fromRgb(onPaper(colour)));
        }
    }
    // The curves fill at least half of what can be printed, across or down;
    // and the drawing is their frame: they fill it but for its margins.
    EXPECT_TRUE(curves.width() >= printable.width() / 2 || curves.height() >= printable.height() / 2)
        << curves.width() << " x " << curves.height() << " of " << printable.width() << " x " << printable.height();
    EXPECT_TRUE(curves.width() >= 0.85 * drawn.width() || curves.height() >= 0.85 * drawn.height())
        << curves.width() << " x " << curves.height() << " in " << drawn.width() << " x " << drawn.height();

    // Under the drawing, a line for each tracing: its first swatch the
    // colour of its points on OA and AB, its second the colour of its curve.
    const QRect under(printable.left(), drawn.bottom() + 2, printable.width(), printable.bottom() - drawn.bottom() - 2);
    std::vector<std::pair<QRgb, QRgb>> expected;
    for (const document::NumberedTracing &tracing : document::tracingsOf(drawing.model())) {
        const int colour = tracing.record->tracing.colourAt(tracing.record->tracing.steps - 1);
        expected.emplace_back(onPaper(colour), onPaper(colour + 1));
    }
    EXPECT_EQ(swatchesIn(picture, under), expected);
    // The second swatch is the colour the curve's last E wears in the drawing.
    const document::NumberedTracing last = document::tracingsOf(drawing.model()).back();
    EXPECT_EQ(expected.back().second, onPaper(last.record->tracing.colourAt(90) + 1));
}

INSTANTIATE_TEST_SUITE_P(EachOutput, ForPaperAndSlides,
                         testing::Values(OutputRow{"the page printed from the plot window", Output::PrintedPage},
                                         OutputRow{"a PNG exported with its legend", Output::Png},
                                         OutputRow{"an SVG exported with its legend, as librsvg shows it", Output::Svg}));

// The whole field on the screen's background is the picture the program made
// before framing and white came: the drawing rendered at its picture's size
// in the window's colours, written by the same writers.
struct AsBeforeRow {
    const char *what;
    const char *name;
    toolkit::ImageFormat format;
    std::optional<QSize> size;
};

void PrintTo(const AsBeforeRow &row, std::ostream *out)
{
    *out << row.what;
}

class AsBefore : public PictureTest, public testing::WithParamInterface<AsBeforeRow> {};

// An SVG document without its description, which now names how it was made.
QByteArray withoutDescription(QByteArray svg)
{
    const qsizetype from = svg.indexOf("  <desc>");
    const qsizetype to = svg.indexOf("</desc>\n");
    return from < 0 || to < from ? svg : svg.remove(from, to + 8 - from);
}

TEST_P(AsBefore, TheWholeFieldOnTheScreensBackgroundIsTodaysPicture)
{
    const AsBeforeRow &row = GetParam();
    const QString path = file(row.name);
    const app::Outcome outcome = app::exportLesson(lessonPath(), path, row.size, {},
                                                   {toolkit::PageBackground::Screen, toolkit::Framing::Field});
    ASSERT_EQ(outcome.status, app::kSucceeded) << outcome.complaint.toStdString();

    const QSizeF user(drawing.userWidth(), drawing.userHeight());
    const QSize canvas = row.size ? *row.size : toolkit::pictureSize(user.height() / user.width());
    drawing.setTarget(toolkit::fitInside(user, canvas).size(), 1.0);
    const QByteArray before =
        toolkit::drawingFile(drawing, row.format, document::pictureText(drawing.model()), 1, row.size.value_or(QSize()));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray now = written.readAll();
    if (row.format == toolkit::ImageFormat::Png) {
        const QImage image = QImage::fromData(now);
        ASSERT_EQ(image.size(), canvas);
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
                  QImage::fromData(before).convertToFormat(QImage::Format_RGB32));
    } else {
        EXPECT_EQ(withoutDescription(now), withoutDescription(before));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachFormat, AsBefore,
    testing::Values(AsBeforeRow{"a PNG 1920 wide", "campo.png", toolkit::ImageFormat::Png, std::nullopt},
                    AsBeforeRow{"a PNG on a canvas", "campo.png", toolkit::ImageFormat::Png, QSize(1200, 1000)},
                    AsBeforeRow{"an SVG 1920 wide", "campo.svg", toolkit::ImageFormat::Svg, std::nullopt},
                    AsBeforeRow{"an SVG on a canvas", "campo.svg", toolkit::ImageFormat::Svg, QSize(1024, 768)}));

// What each file says of itself names its framing and its background.
struct RecordRow {
    const char *what;
    toolkit::PictureChoice choice;
    const char *says;
};

void PrintTo(const RecordRow &row, std::ostream *out)
{
    *out << row.what;
}

class Records : public PictureTest, public testing::WithParamInterface<RecordRow> {};

QString lastLine(const QString &text)
{
    return text.split(QLatin1Char('\n')).constLast().trimmed();
}

TEST_P(Records, NameTheFramingAndTheBackground)
{
    const RecordRow &row = GetParam();
    const QString says = QString::fromUtf8(row.says);
    for (const char *name : {"disegno.png", "disegno.svg", "disegno.pdf"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(app::exportLesson(lessonPath(), file(name), std::nullopt, {}, row.choice).status, app::kSucceeded);
    }
    const QImage png(file("disegno.png"));
    EXPECT_EQ(lastLine(png.text(QStringLiteral("Description"))), says);
    QFile svg(file("disegno.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString document = QString::fromUtf8(svg.readAll());
    const QRegularExpressionMatch desc = QRegularExpression(QStringLiteral("<desc>([^<]*)</desc>")).match(document);
    ASSERT_TRUE(desc.hasMatch());
    EXPECT_EQ(lastLine(desc.captured(1)), says);
    EXPECT_EQ(lastLine(testing_support::pdfInfo(file("disegno.pdf")).value(QStringLiteral("Subject"))), says);
    EXPECT_EQ(lastLine(testing_support::pdfMetadata(file("disegno.pdf")).value(QStringLiteral("dc:description"))),
              says);
}

INSTANTIATE_TEST_SUITE_P(
    EachChoice, Records,
    testing::Values(RecordRow{"the defaults", {}, "Inquadrato sulle curve, sfondo bianco"},
                    RecordRow{"as the window shows it",
                              {toolkit::PageBackground::Screen, toolkit::Framing::Field},
                              "Tutto il campo, sfondo dello schermo"},
                    RecordRow{"framed, on the screen's background",
                              {toolkit::PageBackground::Screen, toolkit::Framing::Curves},
                              "Inquadrato sulle curve, sfondo dello schermo"}));

} // namespace
