// The printed page of a drawing, made as a PDF document and read back with
// the outside tools: the drawing in the proportions the screen shows, its
// dots and lines where they are drawn, the lines under it, the pages that
// follow, and what the document says of itself.

#include "toolkit/drawingpage.h"

#include "support.h"
#include "toolkit/contrast.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/palette.h"
#include "toolkit/pdfrecords.h"
#include "toolkit/savedialog.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

using testing_support::boundsOf;
using testing_support::pdfInfo;
using testing_support::pdfMetadata;
using testing_support::pdfPage;
using testing_support::pdfText;
using testing_support::pixelAt;

// boundsOf() looks for this exact colour to locate the drawing, so nothing else on the page may be
// drawn in it.
const QColor kBackground(255, 255, 200); // found on the page by its colour
constexpr int kDpi = 100;
// The 10 mm page margin in pixels of the rendered page: 10 / 25.4 * 100 is about 39.4. It has to
// follow the margin the page is laid out with, as the position checks are measured from it.
constexpr double kMargin = 10 / 25.4 * kDpi;

// The two inputs are pixel densities, so the aspect is down divided by across: 100 / 80 = 1.25. A
// ratio within one percent of 1 snaps to 1 (92.7 / 92.5 is about 1.002), and a zero, a NaN or a
// ratio as far out as 300 / 30 = 10 falls back to 1.
TEST(PixelAspect, TheScreensReportedSizeCountsOnlyWhenPlausible)
{
    const struct {
        const char *what;
        double across;
        double down;
        double aspect;
    } cases[] = {
        {"square pixels", 96, 96, 1},
        {"whole millimetres: within one percent is square", 92.5, 92.7, 1},
        {"pixels wider than tall", 80, 100, 1.25},
        {"pixels taller than wide", 100, 80, 0.8},
        {"no size across", 0, 96, 1},
        {"no size down", 96, 0, 1},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 96, 1},
        {"beyond any screen", 30, 300, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(toolkit::pixelAspect(c.across, c.down), c.aspect);
    }
    // With no screen to ask, the pixels count as square.
    EXPECT_EQ(toolkit::pixelAspect(nullptr), 1);
}

class DrawingPageTest : public testing_support::WidgetTest {
protected:
    void SetUp() override
    {
        // The base class sets up first. A fatal failure in SetUp() makes the test framework skip
        // the test body, so no test goes on without a folder to save in.
        WidgetTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // A drawing of this size in logical pixels whose user coordinates are its pixels.
    void makeDrawing(QSize size)
    {
        // With a scale of 1 and the user size equal to the pixel size, one user unit is one pixel,
        // which lets onPage() take the same numbers that were passed to point() and line().
        drawing.setColours(kBackground.rgba(), QColor(Qt::black).rgba());
        drawing.setTarget(size, 1);
        drawing.setUserWidth(static_cast<float>(size.width()));
        drawing.setUserHeight(static_cast<float>(size.height()));
    }

    // The page saved as a PDF document; its path.
    QString save(const std::vector<toolkit::CaptionLine> &lines, double aspect = 1,
                 const QString &title = QStringLiteral("Titolo"),
                 toolkit::PageBackground background = toolkit::PageBackground::Screen)
    {
        // The counter gives each save in a test its own file, pagina1.pdf, pagina2.pdf and so on.
        // A failed save is reported here but the path is still returned, so callers check the page
        // they read back.
        const QString path = folder.filePath(QStringLiteral("pagina%1.pdf").arg(++m_saved));
        // On the drawing's own background, which these tests find it by.
        toolkit::PictureText text{title, lines, QStringLiteral("Programma 1.2.3")};
        text.choice.background = background;
        EXPECT_TRUE(toolkit::saveDrawing(drawing, path, toolkit::ImageFormat::Pdf, text, aspect));
        return path;
    }

    QTemporaryDir folder;
    toolkit::Drawing drawing;

private:
    int m_saved = 0;
};

// Maps a point of the drawing to a page pixel by its share of the width and height, with y growing
// downwards. For a 400 by 200 drawing found at left 40 and 800 pixels wide, x = 100 gives 40 +
// 0.25 * 800 = 240.
QPointF onPage(const QRect &drawn, QSize size, double x, double y)
{
    return {drawn.left() + x / size.width() * drawn.width(), drawn.top() + y / size.height() * drawn.height()};
}

TEST_F(DrawingPageTest, TheDrawingFillsThePrintableAreaInTheProportionsTheScreenShows)
{
    const struct {
        const char *what;
        QSize size;
        double aspect;
        bool landscape;
        double proportions;
    } cases[] = {
        {"wider than tall: landscape", {400, 200}, 1, true, 2},
        {"taller than wide: portrait", {200, 400}, 1, false, 0.5},
        {"pixels shown half as wide as tall: a square", {400, 200}, 0.5, false, 1},
        {"pixels shown wider than tall", {300, 300}, 1.5, true, 1.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture's one drawing, so what the case before drew has to go first.
        drawing.clear();
        makeDrawing(c.size);
        const double w = c.size.width();
        const double h = c.size.height();
        drawing.setPenWidth(2);
        drawing.line(0, static_cast<float>(h / 2), static_cast<float>(w), static_cast<float>(h / 2));
        // The samples are kept apart: for 400 by 200 the line runs at y = 100, this dot sits at
        // (100, 150) and the hidden one at (300, 50), so no mark can hide the absence of another.
        drawing.setPenWidth(6);
        drawing.point(static_cast<float>(w / 4), static_cast<float>(h * 3 / 4), 4);
        // A hidden group leaves no trace on the page.
        drawing.beginGroup();
        drawing.point(static_cast<float>(w * 3 / 4), static_cast<float>(h / 4), 2);
        drawing.endGroup();
        // setHidden() takes an index, and the group just ended is the last one; the line and the
        // visible dot before it must stay shown.
        drawing.setHidden(drawing.model().groupCount() - 1, true);

        const QString path = save({}, c.aspect);
        const QImage page = pdfPage(path, 1, kDpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.width() > page.height(), c.landscape);
        const QRectF printable = QRectF(page.rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
        // The line crosses the background from side to side but leaves it showing along all four
        // edges, so the bounds of that colour are still those of the whole drawing.
        const QRect drawn = boundsOf(page, kBackground);
        EXPECT_NEAR(static_cast<double>(drawn.width()) / drawn.height(), c.proportions, 0.01);
        EXPECT_NEAR(drawn.top(), printable.top(), 1.5);
        // Fitted: as wide as the area, or as tall, and centred across.
        EXPECT_TRUE(std::abs(drawn.width() - printable.width()) < 2
                    || std::abs(drawn.height() - printable.height()) < 2);
        EXPECT_NEAR(drawn.center().x(), printable.center().x(), 1.5);

        EXPECT_EQ(pixelAt(page, onPage(drawn, c.size, w / 4, h * 3 / 4)), toolkit::paletteColor(4));
        EXPECT_EQ(pixelAt(page, onPage(drawn, c.size, w / 10, h / 2)), QColor(Qt::black));
        // The hidden dot's place must show plain background.
        EXPECT_EQ(pixelAt(page, onPage(drawn, c.size, w * 3 / 4, h / 4)), kBackground);
    }
}

TEST_F(DrawingPageTest, OnWhitePaperEveryDotStandsOutAndTheAxesStayBlack)
{
    // The screen's grey behind; dots of every colour of the palette, among
    // them light grey (7) and white (15), the colour a tracing's E takes
    // after the colour counter wraps.
    makeDrawing({320, 100});
    // Replaces the background makeDrawing() set, so the drawing can no longer be found by
    // kBackground. The two lines below reach all four edges, and their box serves instead.
    drawing.setColours(QColor(192, 192, 192).rgba(), QColor(Qt::black).rgba());
    drawing.setPenWidth(2);
    drawing.line(0, 50, 320, 50);
    drawing.line(160, 0, 160, 100);
    drawing.setPenWidth(12);
    // Centres run from 10 to 310 in steps of 20 with a pen of 12, which leaves a gap of 8 between
    // neighbours. The vertical axis at 160 passes between the dots at 150 and 170 without touching
    // either.
    for (int colour = 0; colour < 16; ++colour)
        drawing.point(static_cast<float>(10 + colour * 20), 20, colour);
    const QImage page = pdfPage(save({}, 1, QStringLiteral("Titolo"), toolkit::PageBackground::White), 1, kDpi);
    ASSERT_FALSE(page.isNull());
    // A spot in the page margin; the one at (10, 80) further down lies inside the drawing, where
    // the screen's grey must have turned white too.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
    const QRect drawn = testing_support::axesBox(page);
    ASSERT_FALSE(drawn.isEmpty());
    const QSize size(320, 100);
    EXPECT_EQ(pixelAt(page, onPage(drawn, size, 10, 80)), QColor(Qt::white));
    EXPECT_EQ(pixelAt(page, onPage(drawn, size, 100, 50)), QColor(Qt::black));
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        const QRgb palette = toolkit::paletteColor(colour).rgb();
        const QColor seen = pixelAt(page, onPage(drawn, size, 10 + colour * 20, 20));
        EXPECT_TRUE(toolkit::standsOut(seen.rgb(), toolkit::kPaper));
        // Kept as it is when it stands out already, darkened when not.
        EXPECT_EQ(seen, QColor::fromRgb(toolkit::legibleOn(palette, toolkit::kPaper)));
        // Guards against legibleOn() handing back a colour unchanged, in which case the comparison
        // with its own result above would still hold.
        if (!toolkit::standsOut(palette, toolkit::kPaper)) {
            EXPECT_NE(seen, QColor::fromRgb(palette));
        }
    }
}

// The caption line is given the raw palette colours, and it is up to the page to turn them into
// ink. If it converted the dots alone, the white swatch would vanish on the paper and the reader
// could not match the words to the curve.
TEST_F(DrawingPageTest, ALinesSwatchesHaveTheColoursOfItsDotsAsThePageDrawsThem)
{
    // A tracing's points in red (4) and its E in white (15), the colour E
    // takes after the colour counter wraps: on white paper both swatches and
    // both dots are drawn in the same ink, the words in black.
    makeDrawing({200, 100});
    drawing.setPenWidth(2);
    drawing.line(0, 50, 200, 50);
    drawing.line(100, 0, 100, 100);
    drawing.setPenWidth(12);
    drawing.point(40, 20, 4);
    drawing.point(160, 20, 15);
    const QString words = QStringLiteral("1: OA 86, angolo 55");
    const std::vector<toolkit::CaptionLine> lines{
        {words, QColor(Qt::black).rgb(), {toolkit::paletteColor(4).rgb(), toolkit::paletteColor(15).rgb()}}};
    const QString path = save(lines, 1, QStringLiteral("Titolo"), toolkit::PageBackground::White);
    EXPECT_TRUE(pdfText(path).contains(words)) << pdfText(path).toStdString();
    const QImage page = pdfPage(path, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    const QRect drawn = testing_support::axesBox(page);
    ASSERT_FALSE(drawn.isEmpty());
    const QSize size(200, 100);
    // Both inks are sampled from the dots on the page, not computed, so the swatch search below
    // compares what was really drawn. Red stands out already and is expected unaltered.
    const QColor points = pixelAt(page, onPage(drawn, size, 40, 20));
    const QColor curve = pixelAt(page, onPage(drawn, size, 160, 20));
    EXPECT_EQ(points, toolkit::paletteColor(4));
    EXPECT_NE(curve, QColor(Qt::white));

    // Cut off below the drawing so that its dots and axes are not mistaken for swatches and words.
    // The cut starts at x = 0, so horizontal positions still compare with those of the whole page.
    const QImage under = page.copy(0, drawn.bottom() + 4, page.width(), page.height() - drawn.bottom() - 4);
    const QRect first = boundsOf(under, points);
    const QRect second = boundsOf(under, curve);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NEAR(first.left(), drawn.left(), 2);
    EXPECT_GT(second.left(), first.right());
    EXPECT_NEAR(second.top(), first.top(), 1);
    // Square, and the words after both.
    EXPECT_NEAR(second.width(), second.height(), 2);
    // The axes were left out by the cut, so black here can only be the words.
    const QRect ink = boundsOf(under, Qt::black);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), second.right());
}

// An export that gathered dots by colour would draw both dots of colour 1 before the dot of colour
// 2, and fail where the third dot must cover the second.
TEST_F(DrawingPageTest, ALaterDotCoversAnEarlierOneOnThePageAsOnTheScreen)
{
    // 1 and 2 overlapping, then 1 again over both, then a line over them and
    // a dot of 2 over the line: the page keeps the order wherever they meet.
    makeDrawing({100, 75});
    // A pen of 6 reaches 3 units to each side, which decides the sample points: (48, 48) is inside
    // the first dot, which spans 47 to 53, but outside the second, which starts at 49; (54, 54) is
    // inside the second but below the third, which ends at y = 53.
    drawing.setPenWidth(6);
    drawing.point(50, 50, 1);
    drawing.point(52, 52, 2);
    drawing.point(54, 50, 1);
    drawing.point(20, 20, 3);
    drawing.setPenWidth(2);
    drawing.line(0, 21, 100, 21);
    drawing.setPenWidth(6);
    drawing.point(40, 20, 3);
    drawing.point(41, 21, 4);
    const QImage page = pdfPage(save({}), 1, kDpi);
    ASSERT_FALSE(page.isNull());
    const QRect drawn = boundsOf(page, kBackground);
    const QSize size(100, 75);
    const struct {
        const char *what;
        double x;
        double y;
        QColor colour;
    } cases[] = {
        {"the first dot alone", 48, 48, toolkit::paletteColor(1)},
        {"the second over the first", 50, 53, toolkit::paletteColor(2)},
        {"the third over both", 53, 52, toolkit::paletteColor(1)},
        {"the second where only it lies", 54, 54, toolkit::paletteColor(2)},
        {"the line over a dot drawn before it", 20, 21, QColor(Qt::black)},
        {"a dot drawn after the line over it", 41, 21, toolkit::paletteColor(4)},
        {"a dot before the line, under the next one", 39, 18, toolkit::paletteColor(3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pixelAt(page, onPage(drawn, size, c.x, c.y)), c.colour);
    }
}

TEST_F(DrawingPageTest, AHeadingOnTopAndEachPagesNumberWhenThereAreSeveral)
{
    makeDrawing({200, 400});
    // Three lines fit on the first page under the drawing, while 200 run over, which covers both
    // sides of the rule that pages are numbered when there is more than one.
    for (const int count : {3, 200}) {
        SCOPED_TRACE(count);
        // Built here and not through save(), which sets neither a heading nor a page number.
        toolkit::PictureText text{QStringLiteral("Titolo"), {}, QStringLiteral("Programma 1.2.3")};
        text.heading = QStringLiteral("Intestazione della pagina");
        text.pageNumber = QStringLiteral("foglio %1 su %2");
        for (int i = 0; i < count; ++i)
            text.lines.push_back({QStringLiteral("riga %1").arg(i), QColor(Qt::black).rgb(), {}});
        const QString path = folder.filePath(QStringLiteral("intestata%1.pdf").arg(count));
        ASSERT_TRUE(toolkit::saveDrawing(drawing, path, toolkit::ImageFormat::Pdf, text, 1));
        const QString words = pdfText(path);
        EXPECT_TRUE(words.startsWith(text.heading)) << words.toStdString();
        // Once in the whole document: the heading is not repeated on the pages that follow.
        EXPECT_EQ(words.count(text.heading), 1);
        const int pages = pdfInfo(path).value(QStringLiteral("Pages")).toInt();
        if (count == 3) {
            EXPECT_EQ(pages, 1);
            EXPECT_FALSE(words.contains(QStringLiteral("foglio"))) << words.toStdString();
        } else {
            // Fatal, because with a count of 0 the loop below would check nothing and pass.
            ASSERT_GT(pages, 1);
            for (int page = 1; page <= pages; ++page)
                EXPECT_TRUE(words.contains(QStringLiteral("foglio %1 su %2").arg(page).arg(pages)))
                    << words.toStdString();
        }
    }
}

TEST_F(DrawingPageTest, TheLinesGoUnderTheDrawingWrappedAndOnOverFurtherPages)
{
    makeDrawing({200, 400});
    std::vector<toolkit::CaptionLine> lines;
    lines.push_back({QStringLiteral("riga 000 in rosso"), toolkit::paletteColor(4).rgb()});
    QString longLine = QStringLiteral("lunga");
    for (int i = 0; i < 60; ++i)
        longLine += QStringLiteral(" parola");
    longLine += QStringLiteral(" ultima");
    lines.push_back({longLine, toolkit::paletteColor(1).rgb()});
    // Starting at 2 keeps the number equal to the line's index. The padding to three digits makes
    // the first eight characters, such as "riga 002", differ from line to line; unpadded, "riga 2"
    // would also match "riga 20".
    for (int i = 2; i < 120; ++i)
        lines.push_back({QStringLiteral("riga %1").arg(i, 3, 10, QLatin1Char('0')), QColor(Qt::black).rgb()});

    const QString path = save(lines);
    EXPECT_GE(pdfInfo(path).value(QStringLiteral("Pages")).toInt(), 2);
    const QString text = pdfText(path);
    // Each search starts where the last match was, so a line out of order is not found. A miss
    // leaves -1, from which Qt searches from the last character, so the lines after it fail too
    // and the first failure is the one to read.
    qsizetype at = 0;
    for (const toolkit::CaptionLine &line : lines) {
        const QString first = line.text.left(8);
        at = text.indexOf(first, at);
        EXPECT_GE(at, 0) << first.toStdString() << " missing or out of order";
    }
    EXPECT_GT(text.indexOf(QStringLiteral("ultima")), text.indexOf(QStringLiteral("lunga"))); // the whole long line

    // The drawing keeps half of the first page; the first line under it in red.
    const QImage first = pdfPage(path, 1, kDpi);
    const QRectF printable = QRectF(first.rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QRect drawn = boundsOf(first, kBackground);
    // Without lines this tall drawing would fill the printable height; with more text than fits,
    // it gives up half and no more.
    EXPECT_NEAR(drawn.height(), printable.height() / 2, 2);
    const QImage under = first.copy(0, drawn.bottom() + 1, first.width(), first.height() - drawn.bottom() - 1);
    const QRect red = boundsOf(under, toolkit::paletteColor(4));
    EXPECT_FALSE(red.isEmpty());
    EXPECT_NEAR(red.left(), drawn.left(), 3);
    // The long line wraps inside the margin.
    const QRect blue = boundsOf(under, toolkit::paletteColor(1));
    // More than two single lines tall, so the text has really been broken, and its right edge
    // shows that no row runs past the margin.
    EXPECT_GT(blue.height(), 2 * red.height());
    EXPECT_LE(blue.right(), printable.right());

    // The next page goes on from its top, across the whole width.
    const QImage second = pdfPage(path, 2, kDpi);
    const QRect ink = boundsOf(second, Qt::black);
    // On the first page the text starts at the left edge of the centred drawing; here there is no
    // drawing, so it starts at the margin.
    EXPECT_NEAR(ink.top(), printable.top(), 4);
    EXPECT_NEAR(ink.left(), printable.left(), 3);
}

TEST_F(DrawingPageTest, ThePdfNamesItsTitleCreatorAndSubject)
{
    // The subject is the caption lines joined by newlines. The odd characters are deliberate:
    // parentheses and backslashes have a meaning of their own in PDF strings, and \U0001F600 needs
    // a surrogate pair in UTF-16.
    const struct {
        const char *what;
        QString title;
        QStringList lines;
        QString subject;
    } cases[] = {
        {"one line", QStringLiteral("MORVELTA - DUE SEGMENTI"), {QStringLiteral("1: OA 86")},
         QStringLiteral("1: OA 86")},
        {"beyond Latin-1 and the basic plane", QStringLiteral("Titolo (à) \\ 中"),
         {QStringLiteral("à ∞ 中 \U0001F600"), QStringLiteral("seconda) riga")},
         QStringLiteral("à ∞ 中 \U0001F600\nseconda) riga")},
        {"no lines: no subject", QStringLiteral("Titolo"), {}, QString()},
    };
    makeDrawing({400, 300});
    drawing.point(100, 100, 4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<toolkit::CaptionLine> lines;
        for (const QString &line : c.lines)
            lines.push_back({line, QColor(Qt::black).rgb()});
        const QString path = save(lines, 1, c.title);
        const QMap<QString, QString> info = pdfInfo(path);
        EXPECT_EQ(info.value(QStringLiteral("Title")).toStdString(), c.title.toStdString());
        EXPECT_EQ(info.value(QStringLiteral("Creator")).toStdString(), "Programma 1.2.3");
        EXPECT_EQ(info.value(QStringLiteral("Subject")).toStdString(), c.subject.toStdString());
        // value() gives an empty string for a missing key as well, so this is what tells an absent
        // subject from an empty one.
        EXPECT_EQ(info.contains(QStringLiteral("Subject")), !c.subject.isEmpty());
        // The same in the document's XMP packet.
        const QMap<QString, QString> meta = pdfMetadata(path);
        EXPECT_EQ(meta.value(QStringLiteral("dc:title")).toStdString(), c.title.toStdString());
        EXPECT_EQ(meta.value(QStringLiteral("dc:description")).toStdString(), c.subject.toStdString());
        EXPECT_EQ(meta.value(QStringLiteral("dc:creator")).toStdString(), "Programma 1.2.3");
        EXPECT_EQ(meta.value(QStringLiteral("xmp:CreatorTool")).toStdString(), "Programma 1.2.3");
        // The amended document still reads whole.
        EXPECT_FALSE(pdfPage(path, 1, 30).isNull());
    }
}

// The subject is added after what Qt's writer wrote, which stays as it is,
// byte for byte; a document in another form is written anew with it.
TEST(PdfSubject, FollowsQtsDocumentAndLeavesItAsItIs)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the painter goes first and then the writer, which ends the
        // document, so the buffer holds the complete file by the time it is copied.
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Titolo"));
        QPainter painter(&writer);
        painter.fillRect(QRect(10, 10, 100, 100), Qt::red);
    }
    const QByteArray qts = buffer.data();
    const QString subject = QStringLiteral("prima (riga) \\ à\nseconda \U0001F600");
    // A document with no information dictionary, as another writer may make it.
    const QByteArray other = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                             "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                             "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj\n"
                             "trailer\n<< /Size 4 /Root 1 0 R >>\n%%EOF\n";
    // Qt's, with its trailer spaced otherwise and a key that starts as one
    // it reads: still updated, not written anew.
    QByteArray spaced = qts;
    const qsizetype trailer = spaced.lastIndexOf("trailer");
    ASSERT_GE(trailer, 0);
    // Without a match indexOf() gives -1, and the replacement below would have no valid position.
    ASSERT_TRUE(spaced.indexOf("/Info ", trailer) > trailer);
    // Puts a longer key, /InfoX, ahead of the real one and follows /Info with a tab and a line
    // break in place of a space, so a search for the bare prefix would pick the wrong reference.
    // The change comes after the word trailer, so offsets of what stands before it still hold.
    spaced.replace(spaced.indexOf("/Info ", trailer), 6, "/InfoX 9 0 R\n/Info\t\r\n ");
    const struct {
        const char *what;
        QByteArray document;
        bool updated;
        const char *title;
    } documents[] = {{"Qt's document", qts, true, "Titolo"},
                     {"Qt's, spaced otherwise", spaced, true, "Titolo"},
                     {"another writer's", other, false, ""}};
    for (const auto &d : documents) {
        SCOPED_TRACE(d.what);
        const QByteArray amended = toolkit::withSubject(d.document, subject);
        ASSERT_FALSE(amended.isEmpty());
        // Checked in both directions: an updated document must begin with its old bytes untouched,
        // and one written anew must not.
        EXPECT_EQ(amended.startsWith(d.document), d.updated);
        const QString path = folder.filePath(QStringLiteral("documento.pdf"));
        QFile file(path);
        // The three documents share one path, so what the last one left has to be cleared.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(amended);
        // Closed before the outside tools run, so that no bytes are still waiting in the file's
        // buffer.
        file.close();
        const QMap<QString, QString> info = pdfInfo(path);
        EXPECT_EQ(info.value(QStringLiteral("Subject")).toStdString(), subject.toStdString());
        EXPECT_EQ(info.value(QStringLiteral("Pages")).toStdString(), "1");
        EXPECT_EQ(info.value(QStringLiteral("Title")).toStdString(), d.title);
        EXPECT_FALSE(pdfPage(path, 1, 30).isNull());
    }
}

TEST_F(DrawingPageTest, AStandInThatDoesNotAnswerPrintingCancelsIt)
{
    makeDrawing({400, 300});
    testing_support::ScriptedDialogs dialog; // which answers no print dialog
    // The address of a local object is registered, so it has to be taken out again before the test
    // ends. The checks in between are EXPECT and not ASSERT, since an early return would leave it
    // registered.
    toolkit::SaveDialog::replace(&dialog);
    const toolkit::PictureText text{QStringLiteral("Titolo"), {}, QStringLiteral("Programma")};
    EXPECT_EQ(toolkit::printDrawing(drawing, text, 1, QStringLiteral("Stampa")), toolkit::Printed::Cancelled);
    EXPECT_TRUE(toolkit::previewDrawing(drawing, text, 1, QStringLiteral("Anteprima")));
    toolkit::SaveDialog::replace(nullptr);
    // Cancelling is no error, so no message may be left on the screen.
    EXPECT_FALSE(toolkit::MessageBox::isOpen());
}

} // namespace
