// A picture that shows a part of the field: every writer (the image, the SVG
// document, the page) maps the same view onto its pixels, keeps each dot the
// width of its pen, and draws in the ink of its paper; the legend's band
// grows a picture, or takes part of the canvas asked for.

#include "support.h"
#include "toolkit/contrast.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/drawingpage.h"
#include "toolkit/palette.h"

#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

enum class Writer { Image, Svg, Page };

struct ViewRow {
    const char *what;
    Writer writer;
};

void PrintTo(const ViewRow &row, std::ostream *out)
{
    *out << row.what;
}

class PictureView : public testing_support::WidgetTest, public testing::WithParamInterface<ViewRow> {};

constexpr int kYellow = 14;

QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFU;
}

TEST_P(PictureView, ShowsThePartOfTheFieldWithDotsAsWideAsTheirPen)
{
    // A field of 100 x 50 seen from (50, 25) to (75, 37.5), on 200 x 100
    // pixels: eight pixels a user unit. A yellow dot at (60, 30) lands at
    // (80, 40); one at (10, 10) lies outside. A grey line across at 35 lands
    // at 80, black on the paper.
    toolkit::Drawing drawing;
    drawing.setColours(toolkit::kPaper, 0xFF808080);
    drawing.setUserWidth(100);
    drawing.setUserHeight(50);
    drawing.line(0, 35, 100, 35);
    drawing.setPenWidth(3);
    drawing.point(60, 30, kYellow);
    drawing.point(10, 10, kYellow);
    drawing.setLook(QRectF(0.5, 0.5, 0.25, 0.25), toolkit::Ink::OnPaper);
    drawing.setTarget(QSize(200, 100), 1);
    const QRgb ink = toolkit::legibleOn(toolkit::paletteColor(kYellow).rgb(), toolkit::kPaper) & 0xFFFFFFU;
    ASSERT_NE(ink, toolkit::paletteColor(kYellow).rgb() & 0xFFFFFFU);

    const ViewRow &row = GetParam();
    if (row.writer == Writer::Svg) {
        const QString svg = QString::fromUtf8(toolkit::drawingAsSvg(drawing, {}));
        // The one square, centred on (80, 40), 3 wide, in the ink.
        const QRegularExpression path(QStringLiteral("<path fill=\"(#[0-9a-f]{6})\" d=\"([^\"]*)\"/>"));
        const QRegularExpressionMatch match = path.match(svg);
        ASSERT_TRUE(match.hasMatch()) << svg.toStdString();
        EXPECT_EQ(match.captured(1), QColor::fromRgb(ink).name());
        EXPECT_EQ(match.captured(2), QStringLiteral("M78.5 38.5h3v3h-3z"));
        EXPECT_EQ(svg.count(QStringLiteral("<path")), 1);
        EXPECT_TRUE(svg.contains(QStringLiteral("y1=\"80\" x2=\"400\" y2=\"80\" stroke=\"#000000\"")))
            << svg.toStdString();
        return;
    }
    QImage image;
    if (row.writer == Writer::Image) {
        image = drawing.image().convertToFormat(QImage::Format_RGB32);
    } else {
        const toolkit::DrawingPage page = toolkit::DrawingPage::of(drawing, {}, 1);
        image = QImage(QSize(400, 200), QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        toolkit::paintDrawing(painter, QRectF(0, 0, 400, 200), page);
    }
    // The image's square on whole pixels, 79 to 81 across; a page draws it
    // from 78.5 to 81.5 with the picture's pixels scaled, twice as large here.
    const QRect square = testing_support::boundsOf(image, QColor::fromRgb(ink));
    EXPECT_EQ(square, row.writer == Writer::Page ? QRect(157, 77, 6, 6) : QRect(79, 39, 3, 3));
    EXPECT_EQ(rgb(image, 0, 0), 0xFFFFFFU);
    EXPECT_EQ(rgb(image, 10, row.writer == Writer::Page ? 160 : 80), 0U);
}

INSTANTIATE_TEST_SUITE_P(EachWriter, PictureView,
                         testing::Values(ViewRow{"the image (PNG, clipboard)", Writer::Image},
                                         ViewRow{"the SVG document", Writer::Svg},
                                         ViewRow{"the page (print, preview, PDF)", Writer::Page}));

class LegendBand : public testing_support::WidgetTest {};

TEST_F(LegendBand, GrowsThePictureOrTakesPartOfItsCanvas)
{
    toolkit::Drawing drawing;
    drawing.setColours(toolkit::kPaper, 0xFF000000);
    drawing.setUserWidth(100);
    drawing.setUserHeight(50);
    drawing.line(0, 25, 100, 25);
    drawing.setTarget(QSize(400, 200), 1);
    toolkit::PictureText text;
    text.lines = {{QStringLiteral("1: OA 86"), 0xFF000000, {0xFF0000AA, 0xFF00AA00}}};
    const QRgb second = 0x00AA00;
    for (const bool legend : {false, true}) {
        SCOPED_TRACE(legend);
        text.choice.legend = legend;
        const int band = toolkit::legendBandHeight(text, 400, toolkit::Ink::AsIs);
        EXPECT_EQ(band > 0, legend);
        // On no canvas the picture grows by the band, the swatch under the drawing.
        const QImage grown = QImage::fromData(toolkit::drawingFile(drawing, toolkit::ImageFormat::Png, text));
        EXPECT_EQ(grown.size(), QSize(400, 200 + band));
        EXPECT_EQ(testing_support::boundsOf(grown, QColor::fromRgb(second)).top() >= 200, legend);
        // On a canvas, the band is inside it, the drawing over it, both centred down.
        const QImage boxed =
            QImage::fromData(toolkit::drawingFile(drawing, toolkit::ImageFormat::Png, text, 1, QSize(400, 400)));
        EXPECT_EQ(boxed.size(), QSize(400, 400));
        const int top = (400 - 200 - band) / 2;
        EXPECT_EQ(testing_support::boundsOf(boxed, Qt::black).top(), top + 100 - 0);
        const QRect swatch = testing_support::boundsOf(boxed, QColor::fromRgb(second));
        EXPECT_EQ(!swatch.isEmpty() && swatch.top() >= top + 200 && swatch.bottom() < top + 200 + band, legend);
        // The SVG's band is text.
        const QByteArray svg = toolkit::drawingAsSvg(drawing, text);
        EXPECT_EQ(svg.contains(">1: OA 86</text>"), legend);
        EXPECT_TRUE(svg.contains(QByteArray("height=\"") + QByteArray::number(200 + band) + '"'));
    }
}

} // namespace
