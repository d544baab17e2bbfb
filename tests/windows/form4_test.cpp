/*
 * Drives the plot window through its buttons, text boxes and keyboard, then checks what it drew in
 * three ways: the number of items, the kind of each group, and the colour of single pixels. The
 * fixture stores the default constants before the window opens, because the first activation draws
 * the axes and traces with them. Further tracings add to the same drawing and move the shared
 * counter Miocolor on, so the colour found at a fixed point tells which tracing painted it last.
 */
#include "windows/form4.h"

#include "plot/tracing.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "toolkit/palette.h"
#include "toolkit/surface.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "document/records.h"

#include <QLineEdit>
#include <QTest>

#include <ostream>
#include <vector>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::pixelAt;
using testing_support::processEvents;
using testing_support::retype;
using windows::WindowName;

// What made each group of the drawing, in order.
enum class Made { Axes, Tracing, Other };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Made;
// a failed comparison of groups then prints words instead of raw values.
void PrintTo(Made made, std::ostream *out)
{
    *out << (made == Made::Axes ? "axes" : made == Made::Tracing ? "tracing" : "other");
}

// Classifies groups by the dynamic type of their record and keeps the drawing's order, so one
// comparison checks both the kinds and their sequence.
std::vector<Made> groupsOf(windows::Form4 &form)
{
    std::vector<Made> made;
    for (const toolkit::DrawingModel::Entry &entry : form.drawing().model().entries()) {
        const toolkit::GroupRecord *record = entry.group->record();
        // A dynamic_cast of a null pointer gives null, so a group without a record falls through
        // to Other.
        if (dynamic_cast<const document::AxesRecord *>(record) != nullptr)
            made.push_back(Made::Axes);
        else if (dynamic_cast<const document::TracingGroupRecord *>(record) != nullptr)
            made.push_back(Made::Tracing);
        else
            made.push_back(Made::Other);
    }
    return made;
}

// Tests that change the shared constants must do so before open(), since activation already traces
// with them.
class Form4Test : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        testing_support::acceptDefaultConstants(program());
    }

    windows::Form4 &open()
    {
        showAndSettle(WindowName::Form4);
        return program().form4();
    }

    // Takes user units, 500 by 275 over the whole drawing, so the same coordinates hold at
    // whatever size the image has.
    QColor at(windows::Form4 &form, float x, float y)
    {
        toolkit::Drawing &drawing = form.drawing();
        return pixelAt(drawing.image(), drawing.toPixels(x, y));
    }

    std::int16_t colour() { return program().shared().Miocolor; }
    // Two axes plus three points (1, 2 and E) for each of 91 steps: 2 + 273 = 275 items.
    static std::size_t axesAndOneTracing() { return 2 + 3 * 91; }
};

TEST_F(Form4Test, FirstActivationDrawsTheAxesAndTheTriangleInTheFirstColours)
{
    windows::Form4 &form = open();
    EXPECT_TRUE(form.isMaximized());
    // The origin in user units: 52 % of 500 is 260, and half of 275 is 137.5.
    EXPECT_EQ(form.values.CX, 260.0F);
    EXPECT_EQ(form.values.CY, 137.5F);
    EXPECT_EQ(form.drawing().userWidth(), 500.0F);
    EXPECT_EQ(form.drawing().userHeight(), 275.0F);
    EXPECT_EQ(colour(), 1);
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(form.drawing().itemCount(), axesAndOneTracing());
    EXPECT_EQ(groupsOf(form), (std::vector<Made>{Made::Axes, Made::Tracing}));
    EXPECT_EQ(form.drawing().refusedCount(), 0U);

    // The drawing lands on the maximized client area, not the size at activation.
    EXPECT_EQ(form.drawing().image().size(), QSize(1920, 1080));
    // Read from the surface's palette rather than fixed, so the check follows the colours in
    // force.
    const QColor ink = form.surface().palette().color(QPalette::WindowText);
    EXPECT_EQ(at(form, 260, 20), ink);   // vertical axis, 52 % across
    EXPECT_EQ(at(form, 480, 137.5F), ink); // horizontal axis, halfway down

    // ALFA 30: point 1 and point 2 in palette 1, point E in palette 2.
    EXPECT_EQ(at(form, 284.6638F, 102.2765F), toolkit::paletteColor(1));
    // The sampled points are midpoints of the triangle's sides. Half of 86 at 55 degrees is
    // (24.66, 35.22), which gives point 1 at (284.66, 102.28): y is subtracted because it grows
    // downwards. Point 2 lies halfway along AB, and E halfway from the origin to B.
    EXPECT_EQ(at(form, 260 + 99.2239F, 137.5F - 45.0236F), toolkit::paletteColor(1));
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(2));
    EXPECT_EQ(form.focusWidget(), form.Command3);
}

// With the increments unchanged the second curve covers the first exactly, so the same pixels must
// show colours one step further on.
TEST_F(Form4Test, TraceAgainDrawsOverTheOldPointsInTheNextColours)
{
    windows::Form4 &form = open();
    click(form.Command5);
    EXPECT_EQ(colour(), 2);
    EXPECT_EQ(form.drawing().itemCount(), axesAndOneTracing() + 3 * 91); // no new axes
    EXPECT_EQ(groupsOf(form), (std::vector<Made>{Made::Axes, Made::Tracing, Made::Tracing}));
    EXPECT_EQ(at(form, 284.6638F, 102.2765F), toolkit::paletteColor(2));
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(3));
}

// Covers both unreadable inputs, letters and an empty box. Each gets its own message, OA before
// AB, and its box is rewritten as 0.
TEST_F(Form4Test, AnIncrementThatIsNotANumberIsReportedOnceAndReadAsZero)
{
    windows::Form4 &form = open();
    retype(form.Text1, QStringLiteral("abc"));
    form.Text2->setText(QString());
    messages().lastTitle.clear();
    click(form.Command5);
    EXPECT_EQ(messages().texts, QStringList({QStringLiteral("Incremento OA non è un numero"),
                                             QStringLiteral("Incremento AB non è un numero")}));
    EXPECT_EQ(messages().lastTitle, QStringLiteral("MORVELTA"));
    EXPECT_EQ(form.Text1->text(), QStringLiteral("0"));
    EXPECT_EQ(form.Text2->text(), QStringLiteral("0"));
    EXPECT_EQ(form.values.V1e, 0.0);
    // The first tracing left palette 2 here; palette 3 shows that the second one ran in spite of
    // the messages and passed through the same point.
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(3)); // the zero-increment curve
}

// The comma is the decimal separator here, and a readable entry stays in its box as typed.
TEST_F(Form4Test, IncrementsFollowTheRegionalSettings)
{
    windows::Form4 &form = open();
    retype(form.Text1, QStringLiteral("1,5"));
    form.Text2->setText(QStringLiteral("2"));
    click(form.Command5);
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(form.values.V1e, 1.5);
    EXPECT_EQ(form.values.V2e, 2.0);
    EXPECT_EQ(form.Text1->text(), QStringLiteral("1,5"));
}

// Clearing empties the drawing but not the colour counter: the tracings take 1, 2 and, after the
// clearing, 3, with E in 4.
TEST_F(Form4Test, ClearButtonEmptiesTheDrawingAndDrawsItOnceMore)
{
    windows::Form4 &form = open();
    click(form.Command5);
    click(form.Command2);
    EXPECT_EQ(colour(), 3);
    EXPECT_EQ(form.drawing().itemCount(), axesAndOneTracing());
    EXPECT_EQ(groupsOf(form), (std::vector<Made>{Made::Axes, Made::Tracing}));
    EXPECT_EQ(at(form, 284.6638F, 102.2765F), toolkit::paletteColor(3));
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(4));
}

TEST_F(Form4Test, RestoredWindowShowsItsWholeDrawingAtTheRestoredSize)
{
    windows::Form4 &form = open();
    form.showNormal();
    // Lets the resize take effect before the image's size is read.
    processEvents();
    EXPECT_NE(form.drawing().image().size(), QSize(1920, 1080));
    EXPECT_EQ(form.drawing().image().size(), form.size());
    EXPECT_EQ(at(form, 284.6638F, 102.2765F), toolkit::paletteColor(1));
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(2));
}

TEST_F(Form4Test, RiprendiBringsTheConstantsWindowBackAndEsciEnds)
{
    windows::Form4 &form = open();
    click(form.Command1);
    EXPECT_EQ(program().showRequests.back(), WindowName::Form3);
    EXPECT_TRUE(program().form3().isVisible());
    EXPECT_EQ(program().current(), &program().form3());
    EXPECT_TRUE(form.isVisible()); // still loaded behind

    // Showing the window again makes it current, which the key press below relies on.
    showAndSettle(WindowName::Form4);
    ASSERT_EQ(program().current(), &form);
    QTest::keyClick(form.Command3, Qt::Key_Space);
    EXPECT_TRUE(program().endRequested());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Form4Test, ActivationWithAMissingConstantDrawsOnlyTheAxesAndSaysWhich)
{
    // Has to come before open(), whose activation reads the constants.
    program().shared().VALc = QString();
    messages().lastTitle.clear();
    windows::Form4 &form = open();
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("VALc non è un numero")));
    EXPECT_EQ(messages().lastTitle, QStringLiteral("MORVELTA"));
    EXPECT_EQ(form.drawing().itemCount(), 2U);
    // The tracing that drew nothing leaves no group behind.
    EXPECT_EQ(groupsOf(form), std::vector<Made>{Made::Axes});
    // The counter moves on only once the constants have been read, so this failed tracing uses up
    // no colour.
    EXPECT_EQ(colour(), 0);
}

// The other box stays at 0, so the one message concerns OA. The last product that fits is 400 × 81
// = 32400, below the limit of 32767.
TEST_F(Form4Test, AnIncrementBeyondTheSixteenBitRangeStopsTheTracingWithAMessage)
{
    windows::Form4 &form = open();
    const std::size_t before = form.drawing().itemCount();
    form.Text1->setText(QStringLiteral("400"));
    click(form.Command5);
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("Incremento OA troppo grande")));
    // 400 × 82 = 32800 is the first product out of range: steps 0 to 81 drew
    // their points 1 and 2, and whichever points E stayed in the field.
    const std::size_t added = form.drawing().itemCount() - before;
    // Between 164 and 246 items: two points for each of the 82 completed steps, or three if no
    // point E was left out.
    EXPECT_GE(added, 2U * 82);
    EXPECT_LE(added, 3U * 82);
    // Unlike a missing constant, an overflow comes after the counter has moved on, so the colour
    // is spent.
    EXPECT_EQ(colour(), 2);
    // The tracing cut short is still one group, described like a whole one.
    EXPECT_EQ(groupsOf(form), (std::vector<Made>{Made::Axes, Made::Tracing, Made::Tracing}));
}

TEST_F(Form4Test, KeyboardFocusMovesInTheDesignedOrder)
{
    windows::Form4 &form = open();
    form.Command3->setFocus();
    // Ends with the starting button, so the loop also proves that the tab order closes on itself.
    const QWidget *expected[] = {form.Command2, form.Command1, form.Text1, form.Text2, form.Command5, form.Command3};
    for (const QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(Form4Test, CaptionsAreTheDesignedOnes)
{
    windows::Form4 &form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form4"));
    // The comparison is exact, so the runs of spaces are part of the caption.
    EXPECT_EQ(form.Command2->text(), QStringLiteral("         Cancella             gli ultimi dati  "));
    EXPECT_EQ(form.Command1->text(), QStringLiteral("RIPRENDI i dati"));
    EXPECT_EQ(form.Command5->text(), QStringLiteral("TRACCIA"));
    EXPECT_FALSE(form.Command1->isDefault());
    EXPECT_FALSE(form.Command5->autoDefault());
}

} // namespace
