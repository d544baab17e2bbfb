// The plot window's drawing on paper and in PDF, and what every picture of it
// says of itself: printed through a stand-in for the print dialog into a PDF
// file, which the outside tools render and read back.

#include "plot/tracing.h"
#include "toolkit/button.h"
#include "toolkit/contrast.h"
#include "toolkit/drawing.h"
#include "toolkit/messagebox.h"
#include "toolkit/numbers.h"
#include "toolkit/palette.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "document/picturetext.h"
#include "document/records.h"
#include "windows/texts.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <QtEndian>

#include <array>
#include <functional>
#include <vector>

namespace {

using testing_support::boundsOf;
using testing_support::kPoint1X;
using testing_support::kPoint1Y;
using testing_support::kPointEX;
using testing_support::kPointEY;
using testing_support::messages;
using testing_support::pdfInfo;
using testing_support::pdfPage;
using testing_support::pdfText;
using testing_support::processEvents;
using windows::WindowName;

const QString kFirstLine = QStringLiteral("1: OA 86, angolo 55; AB 112, angolo -27; incrementi 0, 0");
const QString kSoftware = QStringLiteral("MORVELTA " MORVELTA_VERSION);

void press(QWidget *target, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    QTest::keyClick(target, key, modifiers);
    processEvents();
}

// The ways to a page: printing, printing from the preview, saving as PDF.
struct Route {
    const char *what;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    QString caption;  // of the dialog asked
    bool hasSubject;  // only the program's own PDF writer sets one
};

const Route kRoutes[] = {
    {"Ctrl+P prints", Qt::ControlModifier, Qt::Key_P, QStringLiteral("Stampa"), false},
    {"Ctrl+Shift+P prints from the preview", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P,
     QStringLiteral("Anteprima di stampa"), false},
    {"Ctrl+E exports as PDF", Qt::ControlModifier, Qt::Key_E, QStringLiteral("Esporta immagine"), true},
};

// Each dialog answers with the path given, the print dialog and the preview
// with a printer that writes a PDF file there; the file dialog offers PDF.
class Form4PrintTest : public testing_support::PlotWindowTest {
protected:
    void SetUp() override
    {
        PlotWindowTest::SetUp();
        dialog.answerFilter = windows::text::kPdfFilter;
    }

    void answerWith(const QString &path)
    {
        dialog.answerPath = path;
        dialog.printPath = path;
    }
};

// The dots of the drawing where the page shows them: the drawing's
// rectangle on the page is found by its background, and a user point lands
// in proportion inside it.
// The page is framed on the curves: the frame spans the rectangle.
QPointF onPage(const QRect &drawn, const toolkit::Drawing &drawing, double x, double y)
{
    const QRectF frame = document::curvesFrame(drawing.model());
    return {drawn.left() + (x / static_cast<double>(drawing.userWidth()) - frame.left()) / frame.width() * drawn.width(),
            drawn.top() + (y / static_cast<double>(drawing.userHeight()) - frame.top()) / frame.height() * drawn.height()};
}

// The frame's width over its height in user units.
double frameProportions(const toolkit::Drawing &drawing)
{
    const QRectF frame = document::curvesFrame(drawing.model());
    return frame.width() * drawing.userWidth() / (frame.height() * drawing.userHeight());
}

TEST_F(Form4PrintTest, ThePageIsTheDrawingInProportionWithALineForEachTracing)
{
    windows::Form4 &form = open();
    const toolkit::Drawing &drawing = form.drawing();
    // The page is white paper, not the screen's background.
    const QColor background(Qt::white);
    for (const Route &route : kRoutes) {
        SCOPED_TRACE(route.what);
        const QString path = folder.filePath(QString::fromLatin1(route.what) + QStringLiteral(".pdf"));
        answerWith(path);
        dialog.asked.clear();
        press(form.Command3, route.modifiers, route.key);
        EXPECT_EQ(dialog.captions(), QStringList(route.caption));
        EXPECT_TRUE(messages().texts.isEmpty());
        ASSERT_TRUE(QFile::exists(path));

        const QMap<QString, QString> info = pdfInfo(path);
        EXPECT_EQ(info.value(QStringLiteral("Pages")).toStdString(), "1");
        EXPECT_EQ(info.value(QStringLiteral("Title")).toStdString(), "MORVELTA - DUE SEGMENTI");
        EXPECT_EQ(info.value(QStringLiteral("Creator")).toStdString(), kSoftware.toStdString());
        EXPECT_EQ(info.value(QStringLiteral("Subject")).toStdString(),
                  route.hasSubject ? (kFirstLine + QStringLiteral("\nInquadrato sulle curve, sfondo bianco")).toStdString()
                                   : std::string());
        EXPECT_TRUE(pdfText(path).contains(kFirstLine)) << pdfText(path).toStdString();

        // A4 in landscape at 300 dots an inch, 10 mm margins.
        const QImage page = pdfPage(path, 1, 300);
        ASSERT_NEAR(page.width(), 297 / 25.4 * 300, 2);
        ASSERT_NEAR(page.height(), 210 / 25.4 * 300, 2);
        EXPECT_EQ(page.pixelColor(5, 5), background);
        // Found by its axes, whose stroked ends the reader may widen by a
        // pixel or two at each edge of the drawing: framed on the curves,
        // the frame's proportions are wider than a landscape page's.
        ASSERT_GT(frameProportions(drawing), page.width() / double(page.height()));
        const QRect drawn = testing_support::axesBox(page);
        const double margin = 10 / 25.4 * 300;
        EXPECT_NEAR(drawn.left(), margin, 3);
        // Under the heading, a line and a gap of it at the top.
        // (its ink found as any pixel not white: how dark a glyph's strokes
        // come out depends on the fonts at hand)
        QRect heading;
        for (int y = 0; y < drawn.top(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != QColor(Qt::white).rgb())
                    heading |= QRect(x, y, 1, 1);
        ASSERT_FALSE(heading.isEmpty()) << pdfText(path).toStdString();
        EXPECT_NEAR(heading.left(), margin, 3);
        EXPECT_NEAR(heading.top(), margin, 15);
        EXPECT_GT(drawn.top(), heading.bottom() + 10);
        EXPECT_LT(drawn.top(), margin + 0.4 * 300);
        EXPECT_NEAR(drawn.width(), page.width() - 2 * margin, 5);
        // The heading: the title, the date and the ratio, in the regional format.
        const QString headingText = QStringLiteral("MORVELTA - DUE SEGMENTI \u2014 %1 \u2014 rapporto %2")
                                    .arg(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat),
                                         toolkit::doubleToText(form.plotDocument().ratio()));
        EXPECT_TRUE(pdfText(path).startsWith(headingText)) << pdfText(path).toStdString();
        EXPECT_NEAR(static_cast<double>(drawn.width()) / drawn.height(), frameProportions(drawing), 0.01);

        const auto ink = [](int index) {
            return QColor::fromRgb(toolkit::legibleOn(toolkit::paletteColor(index).rgb(), toolkit::kPaper));
        };
        EXPECT_EQ(testing_support::pixelAt(page, onPage(drawn, drawing, kPoint1X, kPoint1Y)), ink(1));
        EXPECT_EQ(testing_support::pixelAt(page, onPage(drawn, drawing, kPointEX, kPointEY)), ink(2));
        // The horizontal axis in the frame's margin, and the paper beside it.
        const QRectF frame = document::curvesFrame(drawing.model());
        const double marginX = (frame.left() + 0.005) * drawing.userWidth();
        const double marginY = (frame.top() + 0.005) * drawing.userHeight();
        EXPECT_EQ(testing_support::pixelAt(page, onPage(drawn, drawing, marginX, 137.5)), QColor(Qt::black));
        EXPECT_EQ(testing_support::pixelAt(page, onPage(drawn, drawing, marginX, marginY)), background);
        // The line under the drawing, in the tracing's colour.
        const QImage under = page.copy(0, drawn.bottom() + 1, page.width(), page.height() - drawn.bottom() - 1);
        const QRect line = boundsOf(under, toolkit::paletteColor(1));
        EXPECT_FALSE(line.isEmpty());
        EXPECT_NEAR(line.left(), drawn.left(), 20);
        EXPECT_LT(line.bottom(), 150);
    }
}

// The program's records of its tracings as the pictures name them.
struct LineCase {
    const char *what;
    long long number;
    std::array<double, 4> constants;
    std::int16_t counterBefore;
    std::vector<plot::TracingRecord::Increments> increments;
    int steps;
    QString text;
    int colour;
};

class TracingLineTest : public testing_support::WidgetTest {};

TEST_F(TracingLineTest, ATracingIsNamedByItsNumberConstantsAndIncrementsInItsColour)
{
    const LineCase cases[] = {
        {.what = "the default constants",
         .number = 1,
         .constants = {86, 55, 112, -27},
         .counterBefore = 0,
         .increments = {{0, 0, 0}},
         .steps = 91,
         .text = kFirstLine,
         .colour = 1},
        {.what = "decimals and exponents in the regional format",
         .number = 1234,
         .constants = {1.5, -0.25, 1e20, 0.1 + 0.2},
         .counterBefore = 4,
         .increments = {{0, 1.5, -2}},
         .steps = 91,
         .text = QStringLiteral("1234: OA 1,5, angolo -0,25; AB 1E+20, angolo 0,3; incrementi 1,5, -2"),
         .colour = 5},
        {.what = "increments read anew from a later step",
         .number = 2,
         .constants = {86, 55, 112, -27},
         .counterBefore = 1,
         .increments = {{0, 0, 0}, {30, 1.5, 0}, {31, 2, 0}},
         .steps = 91,
         .text = QStringLiteral("2: OA 86, angolo 55; AB 112, angolo -27; incrementi 0, 0; dal passo 30 incrementi "
                                "1,5, 0; dal passo 31 incrementi 2, 0"),
         .colour = 2},
        {.what = "the counter wraps after the first step: the colour of the other steps",
         .number = 3,
         .constants = {86, 55, 112, -27},
         .counterBefore = 13,
         .increments = {{0, 0, 0}},
         .steps = 91,
         .text = QStringLiteral("3: OA 86, angolo 55; AB 112, angolo -27; incrementi 0, 0"),
         .colour = 1},
        {.what = "stopped in its first step: the colour of that step",
         .number = 3,
         .constants = {86, 55, 112, -27},
         .counterBefore = 13,
         .increments = {{0, 400, 0}},
         .steps = 1,
         .text = QStringLiteral("3: OA 86, angolo 55; AB 112, angolo -27; incrementi 400, 0"),
         .colour = 14},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.what);
        plot::TracingRecord record;
        record.constants = c.constants;
        record.counterBefore = c.counterBefore;
        record.increments = c.increments;
        record.steps = c.steps;
        const toolkit::CaptionLine line = document::tracingLine(c.number, record);
        EXPECT_EQ(line.text.toStdString(), c.text.toStdString());
        // In black, after the colour of points 1 and 2 and that of E.
        EXPECT_EQ(QColor::fromRgb(line.colour), QColor(Qt::black));
        ASSERT_EQ(line.swatches.size(), 2U);
        EXPECT_EQ(QColor::fromRgb(line.swatches[0]), toolkit::paletteColor(c.colour));
        EXPECT_EQ(QColor::fromRgb(line.swatches[1]), toolkit::paletteColor(c.colour + 1));
    }
}

TEST_F(Form4PrintTest, OnlyVisibleTracingsHaveALineAndEachKeepsItsNumber)
{
    windows::Form4 &form = open();
    testing_support::retype(form.Text1, QStringLiteral("1,5"));
    testing_support::click(form.Command5);
    testing_support::retype(form.Text1, QStringLiteral("0"));
    testing_support::retype(form.Text2, QStringLiteral("-2"));
    testing_support::click(form.Command5);
    // The groups: the axes, then the three tracings; the first one hidden.
    ASSERT_EQ(form.drawing().model().groupCount(), 4U);
    form.drawing().setHidden(1, true);

    const toolkit::PictureText text = document::pictureText(form.drawing().model());
    EXPECT_EQ(text.title.toStdString(), "MORVELTA - DUE SEGMENTI");
    EXPECT_EQ(text.software.toStdString(), kSoftware.toStdString());
    const QString second = QStringLiteral("2: OA 86, angolo 55; AB 112, angolo -27; incrementi 1,5, 0");
    const QString third = QStringLiteral("3: OA 86, angolo 55; AB 112, angolo -27; incrementi 0, -2");
    ASSERT_EQ(text.lines.size(), 2U);
    EXPECT_EQ(text.lines[0].text.toStdString(), second.toStdString());
    ASSERT_EQ(text.lines[0].swatches.size(), 2U);
    EXPECT_EQ(QColor::fromRgb(text.lines[0].swatches[0]), toolkit::paletteColor(2));
    EXPECT_EQ(text.lines[1].text.toStdString(), third.toStdString());
    ASSERT_EQ(text.lines[1].swatches.size(), 2U);
    EXPECT_EQ(QColor::fromRgb(text.lines[1].swatches[0]), toolkit::paletteColor(3));

    const QString path = folder.filePath(QStringLiteral("stampa.pdf"));
    answerWith(path);
    press(form.Command3, Qt::ControlModifier, Qt::Key_P);
    const QString printed = pdfText(path);
    EXPECT_TRUE(printed.contains(second)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(third)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("1: OA"))) << printed.toStdString();
}

// A dialog cancelled, or a page that cannot be written: no file, the drawing
// as it was, and a message only for the failure.
struct Refusal {
    const char *what;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    QString answer; // in the test's folder; empty to cancel
    bool fails;
    bool printing;
};

TEST_F(Form4PrintTest, ACancelledOrFailedPageWritesNothing)
{
    const Refusal refusals[] = {
        {.what = "the print dialog cancelled", .modifiers = Qt::ControlModifier, .key = Qt::Key_P, .answer = {},
         .fails = false, .printing = true},
        {.what = "printing into a folder that does not exist", .modifiers = Qt::ControlModifier, .key = Qt::Key_P,
         .answer = QStringLiteral("manca/stampa.pdf"), .fails = true, .printing = true},
        {.what = "the preview closed without printing", .modifiers = Qt::ControlModifier | Qt::ShiftModifier,
         .key = Qt::Key_P, .answer = {}, .fails = false, .printing = true},
        {.what = "printing from the preview into a folder that does not exist",
         .modifiers = Qt::ControlModifier | Qt::ShiftModifier, .key = Qt::Key_P,
         .answer = QStringLiteral("manca/stampa.pdf"), .fails = true, .printing = true},
        {.what = "the export dialog cancelled", .modifiers = Qt::ControlModifier, .key = Qt::Key_E, .answer = {},
         .fails = false, .printing = false},
        {.what = "exporting a PDF into a folder that does not exist", .modifiers = Qt::ControlModifier,
         .key = Qt::Key_E, .answer = QStringLiteral("manca/disegno.pdf"), .fails = true, .printing = false},
    };
    windows::Form4 &form = open();
    const std::size_t items = form.drawing().itemCount();
    const QImage before = form.drawing().image().copy();
    const std::int16_t colour = program().shared().Miocolor;
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        messages().texts.clear();
        dialog.asked.clear();
        answerWith(refusal.answer.isEmpty() ? QString() : folder.filePath(refusal.answer));
        press(form.Command3, refusal.modifiers, refusal.key);
        EXPECT_EQ(dialog.asked.size(), 1U);
        const QString failure = refusal.printing ? windows::text::kNotPrinted
                                                 : windows::text::pictureNotSaved(dialog.answerPath)
                                                       + QStringLiteral(": la cartella non esiste");
        EXPECT_EQ(messages().texts, refusal.fails ? QStringList(failure) : QStringList());
        EXPECT_TRUE(filesWritten().isEmpty());
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(form.drawing().itemCount(), items);
        EXPECT_EQ(form.drawing().image(), before);
        EXPECT_EQ(program().shared().Miocolor, colour);
    }
}

// The print dialog and the preview start from landscape for a drawing wider
// than tall; their keys reach them from an increment box too; and while they
// are open the program's modal scope is held.
TEST_F(Form4PrintTest, PrintingStartsInTheDrawingsOrientationFromAnyFocus)
{
    windows::Form4 &form = open();
    struct Shape {
        const char *what;
        std::function<void()> make;
        QPageLayout::Orientation orientation;
    };
    // Framed on the curves, the page takes the frame's shape, wider than
    // tall here, whatever the window's.
    ASSERT_GT(frameProportions(form.drawing()), 1);
    const Shape shapes[] = {
        {"maximized, wider than tall", [] {}, QPageLayout::Landscape},
        {"restored taller than wide",
         [&form] {
             form.showNormal();
             form.resize(600, 900);
             processEvents();
         },
         QPageLayout::Landscape},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.what);
        shape.make();
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                      Qt::ControlModifier | Qt::ShiftModifier}) {
            form.Text1->setFocus();
            dialog.asked.clear();
            press(form.Text1, modifiers, Qt::Key_P);
            EXPECT_EQ(dialog.asked.size(), 1U);
            EXPECT_EQ(dialog.last().orientation, shape.orientation);
            EXPECT_TRUE(dialog.last().boxOpen);
            EXPECT_EQ(form.Text1->text(), QStringLiteral("0")); // the box took no key
        }
    }
    EXPECT_FALSE(toolkit::MessageBox::isOpen());
}

// The chunks of a PNG file, each as its type and, for a text chunk, its key.
QStringList pngTextKeys(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray png = file.readAll();
    QStringList keys;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            const QByteArray data = png.mid(at + 8, length);
            keys << QString::fromLatin1(data.left(data.indexOf('\0')));
        }
        at += 12 + length;
    }
    return keys;
}

TEST_F(Form4PrintTest, SavedAndCopiedPicturesNameTheirTracings)
{
    windows::Form4 &form = open();
    testing_support::retype(form.Text2, QStringLiteral("-2"));
    testing_support::click(form.Command5);
    const QString description = kFirstLine
                                + QStringLiteral("\n2: OA 86, angolo 55; AB 112, angolo -27; incrementi 0, -2"
                                                 "\nInquadrato sulle curve, sfondo bianco");

    answerWith(folder.filePath(QStringLiteral("disegno.svg")));
    press(form.Command3, Qt::ControlModifier, Qt::Key_E);
    QFile svg(dialog.answerPath);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QMap<QString, QString> texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && (xml.name() == QLatin1String("title") || xml.name() == QLatin1String("desc")))
            texts[xml.name().toString()] = xml.readElementText();
    }
    EXPECT_EQ(texts.value(QStringLiteral("title")).toStdString(), "MORVELTA - DUE SEGMENTI");
    EXPECT_EQ(texts.value(QStringLiteral("desc")).toStdString(), description.toStdString());

    answerWith(folder.filePath(QStringLiteral("disegno.png")));
    press(form.Command3, Qt::ControlModifier, Qt::Key_E);
    EXPECT_EQ(pngTextKeys(dialog.answerPath),
              QStringList({QStringLiteral("Description"), QStringLiteral("Software"), QStringLiteral("Title")}));
    press(form.Command3, Qt::ControlModifier, Qt::Key_C);
    const QImage saved(dialog.answerPath);
    const QImage copied = QGuiApplication::clipboard()->image();
    for (const QImage &image : {saved, copied}) {
        EXPECT_EQ(image.text(QStringLiteral("Title")).toStdString(), "MORVELTA - DUE SEGMENTI");
        EXPECT_EQ(image.text(QStringLiteral("Description")).toStdString(), description.toStdString());
        EXPECT_EQ(image.text(QStringLiteral("Software")).toStdString(), kSoftware.toStdString());
    }
    EXPECT_TRUE(messages().texts.isEmpty());
}

} // namespace
