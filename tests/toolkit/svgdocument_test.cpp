// The drawing's SVG document read back by an outside renderer (librsvg's
// rsvg-convert): the same pixels as the drawing's own image, whatever order
// and colours its dots come in, though the document draws each colour's dots
// as one path.

#include "support.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/rasterizer.h"

#include <QColor>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <random>

namespace {

constexpr QSize kSize(120, 90);

class SvgDocumentTest : public testing_support::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        drawing.setColours(QColor(255, 255, 200).rgba(), QColor(Qt::black).rgba());
        drawing.setTarget(kSize, 1);
        drawing.setUserWidth(static_cast<float>(kSize.width()));
        drawing.setUserHeight(static_cast<float>(kSize.height()));
    }

    // The drawing saved as SVG; its text.
    QByteArray saved()
    {
        const QString svg = folder.filePath(QStringLiteral("disegno.svg"));
        const toolkit::PictureText text{QStringLiteral("Titolo <&>"), {{QStringLiteral("riga \"uno\""), 0}},
                                        QStringLiteral("Programma")};
        EXPECT_TRUE(toolkit::saveDrawing(drawing, svg, toolkit::ImageFormat::Svg, text));
        QFile file(svg);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The plain form of the same picture: every dot a <rect> of its own and
    // every line a <line>, in the order drawn.
    QByteArray plain() const
    {
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"90\" "
                         "shape-rendering=\"crispEdges\"><rect width=\"120\" height=\"90\" fill=\"#ffffc8\"/>";
        const auto number = [](double value) { return QByteArray::number(value, 'g', 17); };
        const auto colour = [](QRgb rgb) { return QColor::fromRgb(rgb).name().toLatin1(); };
        for (const toolkit::DrawingModel::Entry &entry : drawing.model().entries()) {
            entry.group->forEachItem(
                [&](const toolkit::Dot &dot) {
                    const double half = dot.pen / 2.0;
                    svg += "<rect x=\"" + number(dot.x - half) + "\" y=\"" + number(dot.y - half) + "\" width=\""
                           + number(dot.pen) + "\" height=\"" + number(dot.pen) + "\" fill=\""
                           + colour(toolkit::Rasterizer::dotColour(dot.colour)) + "\"/>";
                },
                [&](const toolkit::Line &line) {
                    svg += "<line x1=\"" + number(line.x1) + "\" y1=\"" + number(line.y1) + "\" x2=\""
                           + number(line.x2) + "\" y2=\"" + number(line.y2) + "\" stroke=\"" + colour(line.colour)
                           + "\" stroke-width=\"" + number(line.pen) + "\"/>";
                });
        }
        return svg + "</svg>";
    }

    // An SVG document rendered by librsvg.
    QImage rendered(const QByteArray &document)
    {
        const QString svg = folder.filePath(QStringLiteral("disegno.svg"));
        const QString png = folder.filePath(QStringLiteral("disegno.png"));
        QFile file(svg);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document);
        file.close();
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (tool.isEmpty()) {
            ADD_FAILURE() << "rsvg-convert is missing: install librsvg2-bin (scripts/setup.sh does)";
            return {};
        }
        QProcess process;
        process.start(tool, {svg, QStringLiteral("-o"), png});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir folder;
    toolkit::Drawing drawing;
};

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

TEST_F(SvgDocumentTest, LibrsvgRendersTheDrawingsPixelsInWhateverOrderItsColoursCome)
{
    const struct {
        const char *what;
        std::function<void(toolkit::Drawing &)> draw;
        int paths;  // how many paths the dots take at most
        bool exact; // no square's edge near a pixel's centre, where renderers may round either way
    } cases[] = {
        {"one colour, many dots: one path",
         [](toolkit::Drawing &d) {
             for (int i = 0; i < 40; ++i)
                 d.point(10.5F + 2 * static_cast<float>(i), 20.5F + static_cast<float>(i % 7), 3);
         },
         1, true},
        {"a later dot of another colour over an earlier one, then the first colour again over both",
         [](toolkit::Drawing &d) {
             d.point(50.5F, 50.5F, 1);
             d.point(51.5F, 51.5F, 2);
             d.point(52.5F, 50.5F, 1);
         },
         3, true},
        {"every colour on one spot, and wider pens at fractional places",
         [](toolkit::Drawing &d) {
             for (int i = 0; i < 17; ++i) {
                 d.setPenWidth(1 + i % 6);
                 d.point(40.25F + 0.7F * static_cast<float>(i), 40.75F - 0.3F * static_cast<float>(i), i);
             }
         },
         17, true},
        {"lines between the dots, and dots over them",
         [](toolkit::Drawing &d) {
             d.point(30.5F, 30.5F, 4);
             d.setPenWidth(2);
             d.line(0, 31, 120, 31);
             d.setPenWidth(3);
             d.point(31.5F, 31.5F, 4);
             d.point(60.5F, 30.5F, 5);
         },
         3, true},
        {"dots over the edges",
         [](toolkit::Drawing &d) {
             d.point(0.5F, 0.5F, 6);
             d.point(119.5F, 89.5F, 7);
             d.point(-0.5F, 45.5F, 8);
             d.point(119.2F, 45.5F, 9);
         },
         4, true},
        {"a thousand dots of random colours, pens and places",
         [](toolkit::Drawing &d) {
             std::mt19937 random(29);
             std::uniform_real_distribution<float> x(0, 120);
             std::uniform_real_distribution<float> y(0, 90);
             std::uniform_int_distribution<int> colour(0, 16);
             std::uniform_int_distribution<int> pen(1, 5);
             for (int i = 0; i < 1000; ++i) {
                 d.setPenWidth(pen(random));
                 d.point(x(random), y(random), colour(random));
             }
         },
         1000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        drawing.clear();
        drawing.setPenWidth(3);
        drawing.beginGroup();
        c.draw(drawing);
        drawing.endGroup();
        const QByteArray document = saved();
        const QImage image = rendered(document);
        ASSERT_FALSE(image.isNull());
        // Drawn as the plain form draws them, and where no edge is in doubt
        // as the drawing's own image.
        EXPECT_EQ(differingPixels(image, rendered(plain())), 0);
        if (c.exact) {
            EXPECT_EQ(differingPixels(image, drawing.image().convertToFormat(QImage::Format_RGB32)), 0);
        }
        EXPECT_LE(document.count("<path"), c.paths);
        EXPECT_TRUE(document.contains("<title>Titolo &lt;&amp;&gt;</title>"));
        EXPECT_TRUE(document.contains("<desc>riga &quot;uno&quot;</desc>"));
    }
}

} // namespace
