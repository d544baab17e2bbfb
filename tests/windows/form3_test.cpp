/*
 * Tests the window where the lengths and angles of OA and AB are typed, from its first show to the
 * moment "AVANTI" opens the plot window or refuses a box. Text goes from a box through a number
 * check into one of the shared values VALa to VALd, and the tests compare both ends after a press.
 * The helpers kBoxNames, boxes and values keep one index order, so an index means the same
 * constant in each of them. Values, messages and show requests build up within a test, so a second
 * press starts from what the first one left.
 */
#include "windows/form3.h"

#include "toolkit/button.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form4.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::processEvents;
using testing_support::retype;
using toolkit::NumberOrText;
using windows::Form3;
using windows::WindowName;

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

// A box that was never read leaves its value like this, which is not the same as the empty text of
// a refused box.
const NumberOrText kNothing{};
// What a refused box leaves in its value. The table of cases copies both constants, so they have
// to stay above it: objects at namespace scope are initialised in the order of their definitions.
const NumberOrText kEmptyText{QString()};

// Turns a value into text so that a failed comparison shows both its kind and its content. The
// number 0, the empty text and no value give "number 0", "text """ and "nothing", so they can't be
// mistaken for one another. With 17 significant digits two different doubles never print alike.
std::string describe(const NumberOrText &value)
{
    if (const auto *number = std::get_if<double>(&value))
        return "number " + QString::number(*number, 'g', 17).toStdString();
    if (const auto *text = std::get_if<QString>(&value))
        return "text \"" + text->toStdString() + "\"";
    return "nothing";
}

// What each box holds, in the order "AVANTI" reads them.
const std::array<const char *, 4> kBoxNames{"length of OA", "angle of OA", "length of AB", "angle of AB"};

// The order must match kBoxNames and values, because the loops below use one index for all three.
std::array<QLineEdit *, 4> boxes(Form3 &form)
{
    return {form.Text1, form.Text2, form.Text3, form.Text4};
}

std::array<const NumberOrText *, 4> values(const document::SharedValues &shared)
{
    // Pointers into the shared values, so a read through them sees what the last press stored.
    return {&shared.VALa, &shared.VALb, &shared.VALc, &shared.VALd};
}

QColor background(const QLineEdit *box)
{
    // Base is the palette role a line edit paints behind its text, so this is the colour that
    // marks a refused box.
    return box->palette().color(QPalette::Base);
}

class Form3Window : public testing_support::WindowTest {
protected:
    // Shows the constants window as the calibration window does, with the
    // calibration ratio that the plot window scales by.
    Form3 &open()
    {
        // The tests skip the calibration window that would set the ratio, and Incr starts at 0. It
        // is set before the show so that a test can go straight on to the plot window.
        program().shared().Incr = 0.55;
        showAndSettle(WindowName::Form3);
        return program().form3();
    }

    // "RIPRENDI i dati" in the plot window.
    void backFromThePlotWindow() { click(program().form4().Command1); }

    bool plotWindowShown()
    {
        // hasForm4 comes first, so form4 is called only when the window exists. Being visible is
        // not enough: the plot window must also be the current one.
        return program().hasForm4() && program().form4().isVisible() && program().current() == &program().form4();
    }

    // Neither made nor asked for.
    void expectNoPlotWindow()
    {
        EXPECT_FALSE(program().hasForm4());
        // The requests are counted from the start of the test, so this check fits only a test that
        // has not shown the plot window earlier.
        EXPECT_EQ(std::count(program().showRequests.begin(), program().showRequests.end(), WindowName::Form4), 0);
    }
};

TEST_F(Form3Window, FirstShowFillsInTheDefaultsOnWhiteBoxesWithTheFocusInTheLengthOfOA)
{
    Form3 &form = open();

    EXPECT_EQ(program().current(), &form);
    const std::array<const char *, 4> defaults{"86", "55", "112", "-27"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kBoxNames[i]);
        EXPECT_EQ(boxes(form)[i]->text(), QString::fromUtf8(defaults[i]));
        EXPECT_EQ(background(boxes(form)[i]), kWhite);
        // The defaults stand in the boxes alone: showing the window stores none of them, and a
        // value appears only after "AVANTI" has read its box.
        EXPECT_EQ(describe(*values(program().shared())[i]), "nothing");
    }
    EXPECT_EQ(describe(program().shared().Contr), "number 1");
    EXPECT_EQ(QApplication::focusWidget(), form.Text1);
    EXPECT_TRUE(messages().texts.isEmpty());
    expectNoPlotWindow();
}

TEST_F(Form3Window, ControlsStandAtTheirDesignedPlacesInTheMaximizedWindow)
{
    // Taken before the show, because the designed size can be seen only until the window is
    // maximized.
    Form3 &form = program().form3();
    EXPECT_EQ(form.size(), QSize(toolkit::twipsToPixels(10605), toolkit::twipsToPixels(7245)));
    open();
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" "));

    enum class Font { Default, Heading, Caption };
    struct Control {
        QWidget *widget;
        const char *text;
        // Left, top, width and height in twips. At 96 dpi 15 twips make a pixel, so {3720, 2040,
        // 735, 495} is a box of 49 by 33 pixels at 248, 136.
        toolkit::Twips place;
        Font font;
    };
    const Control controls[] = {
        {form.Label1, "IMPOSTARE I VALORI DELLE COSTANTI", {1800, 360, 6135, 375}, Font::Heading},
        {form.Label2, "Valore  di OA", {720, 2040, 2175, 375}, Font::Caption},
        {form.Text1, "86", {3720, 2040, 735, 495}, Font::Default},
        {form.Label3, "Angolo di OA con l'asse X", {600, 2880, 2775, 375}, Font::Caption},
        {form.Text2, "55", {3720, 2880, 735, 495}, Font::Default},
        {form.Label4, "Valore di AB", {5160, 1920, 2415, 495}, Font::Caption},
        {form.Text3, "112", {8160, 1920, 735, 495}, Font::Default},
        {form.Label5, "Angolo di AB con l'asse X", {5160, 3000, 2775, 375}, Font::Caption},
        {form.Text4, "-27", {8160, 2880, 735, 495}, Font::Default},
        {form.Command2, "AVANTI", {5160, 5640, 1935, 735}, Font::Default},
        {form.Command1, "ESCI", {1080, 5640, 1935, 735}, Font::Default},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(c.widget, nullptr);
        QString text;
        // The three widget classes have no common text method, so each is tried in turn. A widget
        // of another class leaves the text empty and fails the comparison, since no row expects an
        // empty text.
        if (const auto *label = qobject_cast<QLabel *>(c.widget))
            text = label->text();
        else if (const auto *box = qobject_cast<QLineEdit *>(c.widget))
            text = box->text();
        else if (const auto *button = qobject_cast<QPushButton *>(c.widget))
            text = button->text();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(c.widget->geometry(), toolkit::twipsToPixels(c.place));
        EXPECT_TRUE(c.widget->isVisible());

        const QFont font = c.widget->font();
        switch (c.font) {
        case Font::Default:
            // Boxes and buttons carry no font of their own choice here: they must match the font
            // of the window.
            EXPECT_EQ(font, form.font());
            break;
        case Font::Heading:
            EXPECT_EQ(font.family(), QStringLiteral("MS Sans Serif"));
            EXPECT_EQ(font.pointSizeF(), 13.5);
            EXPECT_EQ(font.weight(), QFont::Bold);
            break;
        case Font::Caption:
            EXPECT_EQ(font.family(), QStringLiteral("MS Sans Serif"));
            EXPECT_EQ(font.pointSizeF(), 12.0);
            EXPECT_EQ(font.weight(), QFont::Normal);
            break;
        }
        // The colour check is for the labels; boxes and buttons, the rows with the default font,
        // end here.
        if (c.font == Font::Default)
            continue;
        const QColor textColour = c.widget->palette().color(QPalette::WindowText);
        if (c.widget == form.Label1)
            EXPECT_EQ(textColour, kRed);
        else
            EXPECT_EQ(textColour, form.palette().color(QPalette::WindowText));
    }
}

// One press of "AVANTI" after typing into some boxes.
struct AvantiCase {
    const char *name;
    // False switches to the C locale once the window is open; true keeps the locale the test
    // started with.
    bool italian;
    std::array<const char *, 4> typed; // nullptr: the box keeps its default
    const char *message;               // nullptr: no message
    // A refused box is emptied, while a bad box after it keeps what was typed.
    std::array<const char *, 4> textsAfter;
    std::array<bool, 4> redAfter;
    // In the order VALa to VALd. Since the case makes a single press on a new window, the values
    // after a refused box are still kNothing.
    std::array<NumberOrText, 4> valuesAfter;
    bool plotShown;
};

// gtest finds this overload through the type of its argument and prints the name instead of the
// bytes of the struct.
void PrintTo(const AvantiCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds GetParam to a fixture that already is a gtest test, so the helpers of
// Form3Window stay available.
class Form3Avanti : public Form3Window, public ::testing::WithParamInterface<AvantiCase> {};

TEST_P(Form3Avanti, ReadsTheBoxesInOrderUpToTheFirstThatIsNotANumber)
{
    const AvantiCase &c = GetParam();
    Form3 &form = open();
    // Changed after the show, so the defaults were filled in under the starting locale and only
    // the reading of the boxes meets the new one.
    if (!c.italian)
        testing_support::useLocale(QLocale::c());
    for (std::size_t i = 0; i < 4; ++i) {
        // An empty string is not the same as nullptr: it empties the box, as in
        // "EmptiedLengthOfOA".
        if (c.typed[i] != nullptr)
            retype(boxes(form)[i], QString::fromUtf8(c.typed[i]));
    }

    // With the title cleared, one found after the press comes from that press, and a press without
    // a message must leave it empty.
    messages().lastTitle.clear();
    click(form.Command2);

    QStringList expectedMessages;
    if (c.message != nullptr)
        expectedMessages.append(QString::fromUtf8(c.message));
    EXPECT_EQ(messages().texts, expectedMessages);
    EXPECT_EQ(messages().lastTitle, c.message != nullptr ? QStringLiteral("MORVELTA") : QString());
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kBoxNames[i]);
        EXPECT_EQ(boxes(form)[i]->text(), QString::fromUtf8(c.textsAfter[i]));
        EXPECT_EQ(background(boxes(form)[i]), c.redAfter[i] ? kRed : kWhite);
        EXPECT_EQ(describe(*values(program().shared())[i]), describe(c.valuesAfter[i]));
    }
    EXPECT_EQ(plotWindowShown(), c.plotShown);
    if (!c.plotShown) {
        expectNoPlotWindow();
        EXPECT_EQ(program().current(), &form);
    }
}

// In "BadAngleOfAB" the numbers 86, 55 and 112 are stored before "gradi" is refused, so only VALd
// ends as empty text. In "OnlyTheFirstOfTwoBadBoxesIsReported" the reading stops at "abc", so
// "xyz" stays in its box, white and unreported.
const AvantiCase kAvantiCases[] = {
    {.name = "Defaults",
     .italian = true,
     .typed = {nullptr, nullptr, nullptr, nullptr},
     .message = nullptr,
     .textsAfter = {"86", "55", "112", "-27"},
     .redAfter = {false, false, false, false},
     .valuesAfter = {NumberOrText{86.0}, NumberOrText{55.0}, NumberOrText{112.0}, NumberOrText{-27.0}},
     .plotShown = true},
    {.name = "EmptiedLengthOfOA",
     .italian = true,
     .typed = {"", nullptr, nullptr, nullptr},
     .message = "VALa non è un numero",
     .textsAfter = {"", "55", "112", "-27"},
     .redAfter = {true, false, false, false},
     .valuesAfter = {kEmptyText, kNothing, kNothing, kNothing},
     .plotShown = false},
    {.name = "OnlyTheFirstOfTwoBadBoxesIsReported",
     .italian = true,
     .typed = {"abc", nullptr, "xyz", nullptr},
     .message = "VALa non è un numero",
     .textsAfter = {"", "55", "xyz", "-27"},
     .redAfter = {true, false, false, false},
     .valuesAfter = {kEmptyText, kNothing, kNothing, kNothing},
     .plotShown = false},
    {.name = "BadAngleOfAB",
     .italian = true,
     .typed = {nullptr, nullptr, nullptr, "gradi"},
     .message = "VALd non è un numero",
     .textsAfter = {"86", "55", "112", ""},
     .redAfter = {false, false, false, true},
     .valuesAfter = {NumberOrText{86.0}, NumberOrText{55.0}, NumberOrText{112.0}, kEmptyText},
     .plotShown = false},
    {.name = "ZeroIsANumber",
     .italian = true,
     .typed = {"0", "0", nullptr, nullptr},
     .message = nullptr,
     .textsAfter = {"0", "0", "112", "-27"},
     .redAfter = {false, false, false, false},
     .valuesAfter = {NumberOrText{0.0}, NumberOrText{0.0}, NumberOrText{112.0}, NumberOrText{-27.0}},
     .plotShown = true},
    {.name = "DecimalCommaUnderItalianSettings",
     .italian = true,
     .typed = {"1,5", nullptr, nullptr, "-0,25"},
     .message = nullptr,
     .textsAfter = {"1,5", "55", "112", "-0,25"},
     .redAfter = {false, false, false, false},
     .valuesAfter = {NumberOrText{1.5}, NumberOrText{55.0}, NumberOrText{112.0}, NumberOrText{-0.25}},
     .plotShown = true},
    {.name = "DecimalCommaRefusedUnderCSettings",
     .italian = false,
     .typed = {nullptr, nullptr, "1,5", nullptr},
     .message = "VALc non è un numero",
     .textsAfter = {"86", "55", "", "-27"},
     .redAfter = {false, false, true, false},
     .valuesAfter = {NumberOrText{86.0}, NumberOrText{55.0}, kEmptyText, kNothing},
     .plotShown = false},
};

// The name of the row becomes the end of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Presses, Form3Avanti, ::testing::ValuesIn(kAvantiCases),
                         [](const ::testing::TestParamInfo<AvantiCase> &row) { return std::string(row.param.name); });

TEST_F(Form3Window, AnAcceptedBoxIsStoredBeforeTheNextOneIsReported)
{
    Form3 &form = open();
    // This press stores the defaults 86, 55, 112 and -27, so the second press has older values to
    // replace or to leave alone.
    click(form.Command2);
    ASSERT_TRUE(plotWindowShown());
    backFromThePlotWindow();
    ASSERT_EQ(program().current(), &form);

    retype(form.Text1, QStringLiteral("40"));
    retype(form.Text2, QStringLiteral("abc"));
    retype(form.Text3, QStringLiteral("7"));
    // Counts the calls, because the checks inside the callback would pass unnoticed if no message
    // ever opened.
    int seen = 0;
    messages().whileOpen = [&form, &seen, this](const QString &) {
        ++seen;
        // While the message is open the box is still as the user left it.
        EXPECT_EQ(describe(program().shared().VALa), "number 40");
        // Still the value of the first press: the empty text replaces it only after the message is
        // closed.
        EXPECT_EQ(describe(program().shared().VALb), "number 55");
        EXPECT_EQ(form.Text2->text(), QStringLiteral("abc"));
        EXPECT_EQ(background(form.Text2), kWhite);
    };
    click(form.Command2);

    EXPECT_EQ(seen, 1);
    EXPECT_EQ(messages().texts, QStringList{QStringLiteral("VALb non è un numero")});
    EXPECT_EQ(form.Text2->text(), QString());
    EXPECT_EQ(background(form.Text2), kRed);
    EXPECT_EQ(describe(program().shared().VALb), "text \"\"");
    // The boxes after the rejected one are not read: their values are those of
    // the earlier press.
    EXPECT_EQ(describe(program().shared().VALc), "number 112");
    EXPECT_EQ(describe(program().shared().VALd), "number -27");
    // The typed 7 stays in the box although VALc is still 112, so box and value may differ after a
    // refusal.
    EXPECT_EQ(form.Text3->text(), QStringLiteral("7"));
    EXPECT_EQ(program().current(), &form);
}

TEST_F(Form3Window, ARejectedBoxThatNowHoldsANumberIsAcceptedAndStaysRed)
{
    Form3 &form = open();
    retype(form.Text1, QString());
    click(form.Command2);
    // Makes sure the box is red beforehand; otherwise the red found after the second press would
    // prove nothing.
    ASSERT_EQ(background(form.Text1), kRed);

    retype(form.Text1, QStringLiteral("40"));
    retype(form.Text2, QStringLiteral("abc"));
    click(form.Command2);

    // The list keeps the messages of both presses. The second names VALb, which shows that the 40
    // in the first box was accepted.
    EXPECT_EQ(messages().texts,
              (QStringList{QStringLiteral("VALa non è un numero"), QStringLiteral("VALb non è un numero")}));
    EXPECT_EQ(describe(program().shared().VALa), "number 40");
    EXPECT_EQ(form.Text1->text(), QStringLiteral("40"));
    // Accepting a box does not whiten it; that happens when the window is shown again.
    EXPECT_EQ(background(form.Text1), kRed);
    EXPECT_EQ(background(form.Text2), kRed);
    EXPECT_EQ(background(form.Text3), kWhite);
    EXPECT_EQ(background(form.Text4), kWhite);
    expectNoPlotWindow();
}

TEST_F(Form3Window, ReturningFromThePlotWindowWhitensTheBoxesAndKeepsTheTexts)
{
    Form3 &form = open();
    // Differs from the default 112, so a return that filled in the defaults again would be
    // noticed.
    retype(form.Text3, QStringLiteral("100"));
    click(form.Command2);
    ASSERT_TRUE(plotWindowShown());

    backFromThePlotWindow();
    EXPECT_EQ(program().current(), &form);
    EXPECT_EQ(form.Text3->text(), QStringLiteral("100"));

    // A rejected box, then the plot window brought to the front by the
    // window switcher and left again: the box comes back empty and white.
    retype(form.Text2, QString());
    click(form.Command2);
    ASSERT_EQ(background(form.Text2), kRed);
    // Shown directly, because "AVANTI" would refuse the empty box and never get there.
    showAndSettle(WindowName::Form4);
    ASSERT_EQ(program().current(), &program().form4());
    backFromThePlotWindow();

    EXPECT_EQ(program().current(), &form);
    // The empty second box shows that a return does not put the default 55 back.
    const std::array<const char *, 4> left{"86", "", "100", "-27"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kBoxNames[i]);
        EXPECT_EQ(boxes(form)[i]->text(), QString::fromUtf8(left[i]));
        EXPECT_EQ(background(boxes(form)[i]), kWhite);
    }
    EXPECT_EQ(describe(program().shared().Contr), "number 1");
}

TEST_F(Form3Window, FocusFollowsTheDesignedTabOrderAndEnterInABoxDoesNothing)
{
    Form3 &form = open();
    ASSERT_EQ(QApplication::focusWidget(), form.Text1);

    // The angle of AB comes after both buttons, not after the length of AB. The sixth Tab closes
    // the circle at the first box.
    const QWidget *const order[] = {form.Text2, form.Text3, form.Command2, form.Command1, form.Text4, form.Text1};
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[step]) << "after Tab " << step + 1;
    }

    QTest::keyClick(form.Text1, Qt::Key_Return);
    QTest::keyClick(form.Text1, Qt::Key_Escape);
    processEvents();
    expectNoPlotWindow();
    EXPECT_TRUE(messages().texts.isEmpty());
    // A press of "AVANTI" would have stored 86 here, so an untouched value shows that Enter did
    // not trigger it.
    EXPECT_EQ(describe(program().shared().VALa), "nothing");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Form3Window, EsciEndsTheProgram)
{
    Form3 &form = open();
    click(form.Command1);

    EXPECT_TRUE(program().endRequested());
    EXPECT_FALSE(form.isVisible());
    expectNoPlotWindow();
}

} // namespace
