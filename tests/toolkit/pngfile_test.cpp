// The PNG a drawing saves as: a palette when it holds at most 256 colours,
// full colour beyond, and either way the same pixels and text read back.

#include "toolkit/pngfile.h"

#include "support.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/palette.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

namespace {

// What the file says of itself, read back.
QMap<QString, QString> textOf(const QImage &image)
{
    // A map sorts by key, so two images compare equal whatever order their texts were stored in.
    QMap<QString, QString> text;
    for (const QString &key : image.textKeys())
        text.insert(key, image.text(key));
    return text;
}

// The buffer is left closed because QImageReader opens its device itself. Bytes that cannot be
// read give a null image, which the caller has to check.
QImage readBack(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    return QImageReader(&buffer, "PNG").read();
}

TEST(PngFile, ADrawingOfEveryPaletteColourSavesWithAPaletteAndReadsBackPixelForPixel)
{
    toolkit::Drawing drawing;
    // Neither colour may be one of the palette's, or the count of table entries expected below
    // would be too high.
    drawing.setColours(qRgb(240, 240, 240), qRgb(10, 20, 30));
    drawing.setTarget(QSize(340, 120), 1);
    drawing.setUserWidth(340);
    drawing.setUserHeight(120);
    drawing.setPenWidth(2);
    drawing.line(0, 100, 340, 100);
    // A 9-wide square at 50 covers rows 46 to 54, so the dots leave the line at 100 whole, and at
    // 20 apart they leave background between them.
    drawing.setPenWidth(9);
    for (int index = 0; index < toolkit::kPaletteSize; ++index)
        drawing.point(static_cast<float>(20 + 20 * index), 50, index);
    const toolkit::PictureText text{.title = QStringLiteral("MORVELTA - DUE SEGMENTI"),
                                    .lines = {{QStringLiteral("N. 1: OA 86, angolo 55"), Qt::black}},
                                    .software = QStringLiteral("MORVELTA 1.0.0")};

    // The folder is deleted with this object, so it has to outlive the reading of the file.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("disegno.png"));
    ASSERT_TRUE(toolkit::saveDrawing(drawing, path, toolkit::ImageFormat::Png, text));
    const QImage saved(path, "PNG");
    // Stops here if the file is in full colour, since such an image has no table to count.
    ASSERT_EQ(saved.format(), QImage::Format_Indexed8);
    // The palette, the background and the foreground, each once.
    EXPECT_EQ(saved.colorCount(), toolkit::kPaletteSize + 2);
    EXPECT_EQ(saved.convertToFormat(QImage::Format_ARGB32), drawing.image().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(textOf(saved), textOf(toolkit::drawingImage(drawing, text)));
    // The comparison above would also pass if both images had lost their text, so one value is
    // checked against its source.
    EXPECT_EQ(saved.text(QStringLiteral("Title")), text.title);
}

// The image is a function, so it is built when its test runs and not when the rows are registered.
struct RouteRow {
    const char *what;
    std::function<QImage()> image;
    bool palette; // written with a colour table
};

// An image of as many colours as asked, each pixel its own while they last.
QImage ofColours(int colours, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    // The 400 pixels set the limit on the colours asked for. White stays around them, so a request
    // for n gives n + 1 colours as long as n is below 400.
    QImage image(40, 10, format);
    image.fill(Qt::white);
    // Red counts to 255 and green steps up after that, so no colour repeats: i = 255 puts (255, 0,
    // 200) at pixel (15, 6). The blue of 200 keeps them all apart from white.
    for (int i = 0; i < colours; ++i)
        image.setPixel(i % 40, i / 40, qRgb(i % 256, i / 256 * 40, 200));
    return image;
}

void PrintTo(const RouteRow &row, std::ostream *out)
{
    *out << row.what;
}

class PngRoute : public ::testing::TestWithParam<RouteRow> {};

TEST_P(PngRoute, ReadsBackWithTheSamePixelsAndText)
{
    QImage image = GetParam().image();
    // The title travels inside the image and the other texts beside it, so both ways into the file
    // are tried.
    image.setText(QStringLiteral("Title"), QStringLiteral("MORVELTA - DUE SEGMENTI"));
    const toolkit::PngText more{{QStringLiteral("Description"), QStringLiteral("N. 1\nN. 2")},
                                {QStringLiteral("Software"), QStringLiteral("MORVELTA 1.0.0")}};
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(toolkit::writePng(image, more, buffer));
    // The texts join the image only after the write; added earlier, they would reach the file even
    // if the writer ignored its second argument.
    for (auto line = more.begin(); line != more.end(); ++line)
        image.setText(line.key(), line.value());

    const QImage back = readBack(buffer.data());
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.format() == QImage::Format_Indexed8, GetParam().palette);
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(textOf(back), textOf(image));
    if (!GetParam().palette) {
        // Beyond a palette, the PNG is the one Qt writes.
        QBuffer qts;
        ASSERT_TRUE(qts.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&qts, "PNG"));
        // The same bytes also mean the same texts in the same order.
        EXPECT_EQ(buffer.data(), qts.data());
    }
}

INSTANTIATE_TEST_SUITE_P(
    rows, PngRoute,
    ::testing::Values(
        RouteRow{.what = "one colour", .image = [] { return ofColours(0); }, .palette = true},
        RouteRow{.what = "256 colours, the most a palette holds",
                 .image = [] { return ofColours(255); }, // and the white around them
                 .palette = true},
        RouteRow{.what = "257 colours, in full colour", .image = [] { return ofColours(256); }, .palette = false},
        RouteRow{.what = "a colour seen again after others",
                 .image =
                     [] {
                         QImage image = ofColours(3);
                         // This is the colour of pixel (1, 0) once more, in the last pixel, after
                         // a long run of white; it has to be found in the table again, not added.
                         image.setPixel(39, 9, qRgb(1, 0, 200));
                         return image;
                     },
                 .palette = true},
        RouteRow{.what = "translucent colours, their alpha kept",
                 .image =
                     [] {
                         QImage image = ofColours(2);
                         // The format holds premultiplied colours and setPixel stores the value as
                         // given, so it is premultiplied here.
                         image.setPixel(5, 5, qPremultiply(qRgba(200, 100, 50, 128)));
                         image.setPixel(6, 5, 0);
                         return image;
                     },
                 .palette = true},
        RouteRow{.what = "an image of another format",
                 .image = [] { return ofColours(20, QImage::Format_RGB888); },
                 .palette = true}));

} // namespace
