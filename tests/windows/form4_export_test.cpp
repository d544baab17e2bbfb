/*
 * Drives the plot window by keys, by its menu and by direct calls, and checks the picture that
 * comes out on the clipboard, in an SVG or in a PNG. Expected positions are not fixed pixels: they
 * come from user coordinates, mapped through the same curves' frame that the picture was made
 * with, and expected colours are palette colours adapted to white paper. SVG files are parsed back
 * into plain shapes, so that dots and axes can be compared in user coordinates. The remaining
 * tests cover who receives a key (the drawing or a text box) and what is left untouched when a
 * save fails or is cancelled.
 */
#include "document/picturetext.h"
#include "toolkit/button.h"
#include "toolkit/contrast.h"
#include "toolkit/drawing.h"
#include "toolkit/palette.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <cmath>

namespace {

using testing_support::messages;
using testing_support::pixelAt;
using testing_support::processEvents;
using windows::WindowName;

using testing_support::kPoint1X;
using testing_support::kPoint1Y;
using testing_support::kPointEX;
using testing_support::kPointEY;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class DrawingExportTest : public testing_support::PlotWindowTest {};

// A palette colour as a picture on white paper draws it.
QColor onPaper(int paletteIndex)
{
    // The palette colour itself would be the wrong expectation, since the pictures are made for
    // white paper and pass their colours through legibleOn().
    return QColor::fromRgb(toolkit::legibleOn(toolkit::paletteColor(paletteIndex).rgb(), toolkit::kPaper));
}

// Where the window's pictures put a user point: framed on the curves, in a
// picture of that many pixels.
toolkit::UserMapping framedIn(const toolkit::Drawing &drawing, QSize picture)
{
    // The frame is taken from the drawing's model at the time of the call, so make the mapping
    // after the picture, with nothing drawn in between; otherwise the two may be framed
    // differently.
    return {drawing.userWidth(), drawing.userHeight(), picture, document::curvesFrame(drawing.model())};
}

// A user point in the frame's margin, away from every dot and axis: its top left corner.
QPointF inTheMargin(const toolkit::Drawing &drawing)
{
    // The frame is in fractions of the whole field, hence the products with the user width and
    // height. With a left edge of 0.25 and a width of 500, x is 0.255 * 500 = 127.5, that is 2.5
    // units inside the edge.
    const QRectF frame = document::curvesFrame(drawing.model());
    return {(frame.left() + 0.005) * drawing.userWidth(), (frame.top() + 0.005) * drawing.userHeight()};
}

// Goes through the real key press and the system clipboard, then samples four pixels: a dot of
// each of two colours, the axis and the bare paper.
TEST_F(DrawingExportTest, CtrlCPutsTheDrawingOnTheClipboard)
{
    windows::Form4 &form = open();
    // The shortcut is meant to work from where the focus stands on opening, so that is made sure
    // of before the key is sent.
    ASSERT_EQ(QApplication::focusWidget(), form.Command3);
    QTest::keyClick(form.Command3, Qt::Key_C, Qt::ControlModifier);

    // Framed on the curves, on white, 1920 wide in the frame's proportions.
    const QImage copied = QGuiApplication::clipboard()->image();
    const toolkit::Drawing &drawing = form.drawing();
    const QRectF frame = document::curvesFrame(drawing.model());
    // An empty frame would make the height expected below a division by zero.
    ASSERT_FALSE(frame.isEmpty());
    ASSERT_EQ(copied.width(), 1920);
    // The field is 500 by 275 units and the frame a fraction of each side. A frame of half the
    // width and half the height gives 1920 * 0.5 * 275 / (0.5 * 500) = 1056 pixels; the tolerance
    // of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(copied.height(), 1920 * frame.height() * 275 / (frame.width() * 500), 1);
    const toolkit::UserMapping mapping = framedIn(drawing, copied.size());
    EXPECT_EQ(pixelAt(copied, mapping.toPixels(kPoint1X, kPoint1Y)), onPaper(1));
    EXPECT_EQ(pixelAt(copied, mapping.toPixels(kPointEX, kPointEY)), onPaper(2));
    // The horizontal axis in the frame's margin, and the paper beside it.
    const QPointF margin = inTheMargin(drawing);
    // The horizontal axis lies at half the field's height, 275 / 2 = 137.5. Taking x in the margin
    // keeps the sample clear of the dots.
    EXPECT_EQ(pixelAt(copied, mapping.toPixels(margin.x(), 137.5)), QColor(Qt::black));
    EXPECT_EQ(pixelAt(copied, mapping.toPixels(margin.x(), margin.y())), QColor(Qt::white));
    EXPECT_TRUE(filesWritten().isEmpty());
}

// The window's own Ctrl+C must give way to a text box that has the focus: the clipboard has to
// hold the selected text and no picture.
TEST_F(DrawingExportTest, CtrlCInAnIncrementBoxStillCopiesItsText)
{
    windows::Form4 &form = open();
    form.Text1->setText(QStringLiteral("1,5"));
    form.Text1->setFocus();
    form.Text1->selectAll();
    QTest::keyClick(form.Text1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,5"));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(DrawingExportTest, TheDrawingsContextMenuOffersCopySavePrintAndPreview)
{
    windows::Form4 &form = open();
    QStringList offered;
    // A right click on the drawing away from the controls.
    const QPoint spot = form.surface().rect().center() + QPoint(300, 0);
    // If a control covered this spot, the right click would go to that control and the list below
    // would be compared with the wrong menu.
    ASSERT_EQ(form.childAt(spot), &form.surface());
    testing_support::rightClickDrawing(
        form,
        [&offered](QMenu &menu) {
            // Each entry is recorded as its text, a tab and its shortcut, so a separator, which
            // has neither, reads as a lone tab. The export entry is triggered in passing, and the
            // single dialog checked at the end shows that it is connected.
            for (QAction *action : menu.actions()) {
                offered << action->text() + QLatin1Char('\t') + action->shortcut().toString();
                if (action->text() == windows::text::kExportPicture)
                    action->trigger();
            }
        },
        spot);
    // Away from the dots, the player's entry for the last tracing comes first.
    EXPECT_EQ(offered, QStringList({QStringLiteral("Mostra la costruzione	F5"), QStringLiteral("Esplora…	F6"),
                                    QStringLiteral("Annulla attivazione	Ctrl+Z"),
                                    QStringLiteral("Ripeti	Ctrl+Shift+Z"),
                                    QStringLiteral("Calibra lo schermo…	Ctrl+K"), QStringLiteral("	"),
                                    QStringLiteral("Elenco dei tracciati…\tCtrl+L"),
                                    QStringLiteral("Copia i dati\tCtrl+Shift+C"),
                                    QStringLiteral("Salva i dati…\tCtrl+Shift+D"), QStringLiteral("\t"),
                                    QStringLiteral("Copia immagine\tCtrl+C"), QStringLiteral("Esporta immagine…\tCtrl+E"),
                                    QStringLiteral("Salva animazione…\tCtrl+Shift+A"),
                                    QStringLiteral("Stampa…\tCtrl+P"), QStringLiteral("Anteprima di stampa…\tCtrl+Shift+P"),
                                    QStringLiteral("Salva lezione\tCtrl+S"),
                                    QStringLiteral("Salva lezione con nome…\tCtrl+Shift+S"),
                                    QStringLiteral("Apri lezione…\tCtrl+O"), QStringLiteral("Lezioni recenti\t"),
                                    QStringLiteral("\t"), QStringLiteral("Guida\tF1")}));
    EXPECT_EQ(dialog.asked.size(), 1U);
    EXPECT_EQ(dialog.last().caption, QStringLiteral("Esporta immagine"));
}

// The SVG's rectangles and lines with their attributes, in document order.
struct SvgShape {
    // Either "rect" or "line"; a square read out of a path is stored as a "rect" too.
    QString kind;
    QXmlStreamAttributes attributes;
    // An attribute that is missing or is not a number reads as 0, so a check against 0 would not
    // tell it from a real zero.
    double number(const char *name) const { return attributes.value(QLatin1String(name)).toDouble(); }
    QString text(const char *name) const { return attributes.value(QLatin1String(name)).toString(); }
};

// Flattens the SVG into a list of shapes and passes every other element's name to others, so that
// a caller can rule out an embedded bitmap. A file that cannot be opened gives an empty list and
// leaves size and others as they were.
std::vector<SvgShape> readSvg(const QString &path, QSize *size, QStringList *others)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<SvgShape> shapes;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("svg")) {
            *size = QSize(xml.attributes().value(QLatin1String("width")).toInt(),
                          xml.attributes().value(QLatin1String("height")).toInt());
        } else if (name == QLatin1String("rect") || name == QLatin1String("line")) {
            shapes.push_back({name, xml.attributes()});
        } else if (name == QLatin1String("path")) {
            // Squares of one colour, each "M x yhWvWh-Wz": as the rectangles they draw.
            const QString fill = xml.attributes().value(QLatin1String("fill")).toString();
            const QString d = xml.attributes().value(QLatin1String("d")).toString();
            // For example, "M10 20h3v3h-3z" gives x 10, y 20, and 3 for the width, the height and
            // the way back.
            static const QRegularExpression square(QStringLiteral("M([^ ]+) ([^h]+)h([^v]+)v([^h]+)h-([^z]+)z"));
            qsizetype matched = 0;
            for (const QRegularExpressionMatch &m : square.globalMatch(d)) {
                // globalMatch() skips over text that does not match, so each square must start
                // exactly where the one before ended, or foreign path commands would go unnoticed.
                EXPECT_EQ(m.capturedStart(), matched) << "not a square at " << matched;
                matched = m.capturedEnd();
                EXPECT_EQ(m.captured(3), m.captured(4));
                EXPECT_EQ(m.captured(3), m.captured(5));
                // Rebuilt with the attribute names of a real rect, so that the tests read both
                // forms alike through number() and text().
                QXmlStreamAttributes rect;
                rect.append(QStringLiteral("x"), m.captured(1));
                rect.append(QStringLiteral("y"), m.captured(2));
                rect.append(QStringLiteral("width"), m.captured(3));
                rect.append(QStringLiteral("height"), m.captured(4));
                rect.append(QStringLiteral("fill"), fill);
                shapes.push_back({QStringLiteral("rect"), rect});
            }
            // Catches what follows the last square, which the check inside the loop cannot see.
            EXPECT_EQ(matched, d.size()) << "the path holds more than squares";
        } else {
            others->append(name);
        }
    }
    // The loop also ends at a parse error, with the shapes read so far; without this check a
    // broken file could pass for a short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return shapes;
}


// The entries of the menu that a key opens, from where the focus is; and
// whether the menu was the drawing's.
struct KeyMenu {
    QStringList entries;
    // Stays false, with no entries, when the key opens no menu.
    bool ofTheDrawing = false;
};

// Sends the key and reads the menu from a timer armed beforehand: a menu that runs its own event
// loop would hold up keySequence() until it closes, so the reading and the closing have to happen
// from inside that loop.
KeyMenu menuFromKey(QWidget *focus, const QKeySequence &key)
{
    // Under the offscreen platform a closed menu gives the window no focus back.
    focus->window()->activateWindow();
    focus->setFocus();
    processEvents();
    KeyMenu seen;
    QTimer::singleShot(0, [&seen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        // The drawing's menu is told from a text box's own by its parent, which is the Surface.
        seen.ofTheDrawing = qobject_cast<toolkit::Surface *>(menu->parentWidget()) != nullptr;
        for (QAction *action : menu->actions())
            seen.entries << action->text();
        menu->close();
    });
    QTest::keySequence(focus, key);
    // Lets pending events run before returning, since the timer's function writes to the local
    // variable seen.
    processEvents();
    return seen;
}

TEST_F(DrawingExportTest, TheMenuKeyAndShiftF10OpenTheDrawingsMenuButATextBoxKeepsItsOwn)
{
    windows::Form4 &form = open();
    // Both keys are tried from a button, which has no text to edit, and so the drawing's menu is
    // the one expected.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        SCOPED_TRACE(key.toString().toStdString());
        const KeyMenu fromAButton = menuFromKey(form.Command5, key);
        EXPECT_TRUE(fromAButton.ofTheDrawing);
        EXPECT_TRUE(fromAButton.entries.contains(windows::text::kSaveLesson));
        EXPECT_TRUE(fromAButton.entries.contains(windows::text::kShowConstruction));
    }
    form.Text1->setFocus();
    const KeyMenu fromABox = menuFromKey(form.Text1, QKeySequence(Qt::Key_Menu));
    EXPECT_FALSE(fromABox.ofTheDrawing);
    EXPECT_FALSE(fromABox.entries.contains(windows::text::kSaveLesson));
    EXPECT_FALSE(fromABox.entries.isEmpty()); // the box's own editing menu
}

TEST_F(DrawingExportTest, CtrlESavesTheDotsAndAxesAsVectorsAtTheirUserCoordinates)
{
    windows::Form4 &form = open();
    // Given without a suffix, so that the name of the written file shows the chosen filter at
    // work.
    dialog.answerPath = folder.filePath(QStringLiteral("disegno"));
    dialog.answerFilter = windows::text::kSvgFilter;
    dialog.setOptions[QStringLiteral("Legenda nell'immagine")] = false; // the drawing alone
    form.Text2->setFocus(); // Ctrl+E works from an increment box too
    QTest::keyClick(form.Text2, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(dialog.asked.size(), 1U);
    EXPECT_TRUE(dialog.last().filters.contains(QLatin1String("*.png")));
    EXPECT_TRUE(dialog.last().filters.contains(QLatin1String("*.svg")));
    EXPECT_EQ(dialog.last().filters, QStringLiteral("Immagine PNG (*.png);;Disegno vettoriale SVG (*.svg);;"
                                                    "Documento PDF (*.pdf)")); // the picture first
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(filesWritten(), QStringList(QStringLiteral("disegno.svg"))); // the filter's suffix added

    QSize size;
    QStringList others;
    const std::vector<SvgShape> shapes = readSvg(folder.filePath(QStringLiteral("disegno.svg")), &size, &others);
    // Framed on the curves, 1920 wide, at the user coordinates the frame maps.
    EXPECT_EQ(size.width(), 1920);
    const toolkit::UserMapping mapping = framedIn(form.drawing(), size);
    EXPECT_EQ(others, QStringList({QStringLiteral("title"), QStringLiteral("desc")})); // no <image>, no bitmap
    // One shape for the background and one for each item of the drawing. It has to hold before
    // shapes[0] to shapes[2] are read below.
    ASSERT_EQ(shapes.size(), 1 + form.drawing().itemCount());

    // The background (white paper), then the axes at pen width 2, then the dots.
    EXPECT_EQ(shapes[0].kind, QLatin1String("rect"));
    EXPECT_EQ(shapes[0].number("width"), 1920);
    EXPECT_EQ(shapes[0].text("fill"), QLatin1String("#ffffff"));
    const SvgShape &vertical = shapes[1];
    EXPECT_EQ(vertical.kind, QLatin1String("line"));
    EXPECT_DOUBLE_EQ(vertical.number("x1"), mapping.toPixels(260, 0).x());
    // The axis ends at the bottom of the whole field, 275, and not at the frame's edge, so its end
    // may lie outside the picture.
    EXPECT_DOUBLE_EQ(vertical.number("y2"), mapping.toPixels(0, 275).y());
    EXPECT_EQ(vertical.number("stroke-width"), 2);
    EXPECT_EQ(vertical.text("stroke"), QLatin1String("#000000"));
    EXPECT_DOUBLE_EQ(shapes[2].number("y1"), mapping.toPixels(0, 137.5).y());

    int dots = 0;
    int foundPoint1 = 0;
    int foundPointE = 0;
    // Starts after the background and the two axes; whatever follows must be a dot.
    for (std::size_t i = 3; i < shapes.size(); ++i) {
        const SvgShape &dot = shapes[i];
        ASSERT_EQ(dot.kind, QLatin1String("rect"));
        EXPECT_EQ(dot.number("width"), 3);
        EXPECT_EQ(dot.number("height"), 3);
        ++dots;
        // Back to user coordinates from the square's centre.
        const QPointF user = mapping.toUser(QPointF(dot.number("x") + 1.5, dot.number("y") + 1.5));
        const double x = user.x();
        const double y = user.y();
        // The coordinates have been through pixels and back and through decimal text, so they are
        // compared within a thousandth of a unit and not exactly.
        if (std::abs(x - kPoint1X) < 1e-3 && std::abs(y - kPoint1Y) < 1e-3) {
            EXPECT_EQ(dot.text("fill"), onPaper(1).name());
            ++foundPoint1;
        }
        if (std::abs(x - kPointEX) < 1e-3 && std::abs(y - kPointEY) < 1e-3) {
            EXPECT_EQ(dot.text("fill"), onPaper(2).name());
            ++foundPointE;
        }
    }
    // With the background and the two axes this makes 3 + 273 = 276 shapes. The two known points
    // must turn up exactly once: a dot drawn twice fails as a missing one does.
    EXPECT_EQ(dots, 3 * 91);
    EXPECT_EQ(foundPoint1, 1);
    EXPECT_EQ(foundPointE, 1);
}

// The file is compared with two pictures: one drawn here from the same entries by a separate
// Drawing, and the one that copyPicture() puts on the clipboard.
TEST_F(DrawingExportTest, SavedPngIsTheDrawingPixelForPixel)
{
    windows::Form4 &form = open();
    dialog.answerPath = folder.filePath(QStringLiteral("disegno.PNG"));
    dialog.answerFilter = windows::text::kSvgFilter; // the typed suffix wins
    dialog.setOptions[QStringLiteral("Legenda nell'immagine")] = false; // as the clipboard's
    form.savePicture();
    ASSERT_EQ(filesWritten(), QStringList(QStringLiteral("disegno.PNG")));
    const QImage saved(folder.filePath(QStringLiteral("disegno.PNG")), "PNG");
    ASSERT_FALSE(saved.isNull());
    // The window's drawing, rendered at the picture's size in the frame on
    // white paper; and the very picture the clipboard gets.
    toolkit::Drawing alone;
    alone.setColours(toolkit::kPaper, form.drawing().foreground());
    // The frame and the ink for paper have to match the export's, or the dots would differ in
    // place or in colour from the saved ones.
    alone.setLook(document::curvesFrame(form.drawing().model()), toolkit::Ink::OnPaper);
    alone.replaceAll(form.drawing().model().entries());
    alone.setTarget(saved.size(), 1);
    // QImage counts pictures of different formats as unequal, so both sides are brought to RGB32
    // first.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), alone.image().convertToFormat(QImage::Format_RGB32));
    form.copyPicture();
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32));
}

// The path names a folder that does not exist. The message must give the path and the cause, and
// the drawing, the shared colour and the window must be as they were.
TEST_F(DrawingExportTest, AFailedSaveSaysSoAndChangesNothingElse)
{
    windows::Form4 &form = open();
    const std::size_t items = form.drawing().itemCount();
    // A copy with pixels of its own, which later painting on the drawing cannot reach.
    const QImage before = form.drawing().image().copy();
    const std::int16_t colour = program().shared().Miocolor;
    const QString path = folder.filePath(QStringLiteral("manca/disegno.svg"));
    dialog.answerPath = path;
    // Emptied so that the title checked below can only come from this failure.
    messages().lastTitle.clear();
    QTest::keyClick(form.Command3, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("Impossibile salvare l'immagine nel file ") + path
                                            + QStringLiteral(": la cartella non esiste")));
    EXPECT_EQ(messages().lastTitle, QStringLiteral("MORVELTA"));
    EXPECT_TRUE(filesWritten().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(form.drawing().itemCount(), items);
    EXPECT_EQ(form.drawing().image(), before);
    EXPECT_EQ(program().shared().Miocolor, colour);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(DrawingExportTest, ACancelledDialogWritesNothing)
{
    windows::Form4 &form = open();
    dialog.answerPath.clear();
    QTest::keyClick(form.Command3, Qt::Key_E, Qt::ControlModifier);
    // Shows that the key did open the dialog; otherwise the absence of files and messages would
    // prove nothing about cancelling.
    EXPECT_EQ(dialog.asked.size(), 1U);
    EXPECT_TRUE(filesWritten().isEmpty());
    EXPECT_TRUE(messages().texts.isEmpty());
}

} // namespace
