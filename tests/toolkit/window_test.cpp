/*
 * Checks how the toolkit's window lays out its controls, takes keys and mouse clicks, and comes to
 * the front when it is asked to show. Small window classes add a few controls and keep pointers to
 * them, so that a test can send events straight to a control and read its state. The activation
 * tests follow several windows with a tracker and can replace the request to the window system by
 * one that does nothing. That replacement is shared by all windows, so their fixture takes it back
 * after each test. Events have to be processed between the steps, since activation arrives through
 * the event loop.
 */
#include "toolkit/window.h"

#include "support.h"
#include "toolkit/activation.h"
#include "toolkit/button.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace {

// Positions and sizes are given in twips, 15 to a pixel, as left, top, width and height: the 6000
// by 3000 of the window become 400 by 200 pixels.
class SampleWindow : public toolkit::Window {
public:
    SampleWindow() : Window(QStringLiteral("Prova"), QSize(6000, 3000), Opening::Normal)
    {
        shortLabel = addLabel(QStringLiteral("Breve"), {150, 150, 3000, 375});
        longLabel = addLabel(QStringLiteral("Una didascalia lunga che non sta su una riga sola"), {150, 900, 1500, 375});
        // The font is set after the label has been placed, so the height checked later has to
        // follow a change of font and not only the first placing.
        longLabel->setFont(toolkit::designedFont(QStringLiteral("MS Sans Serif"), 12, QFont::Normal, QFont::SansSerif));
        button = addButton(QStringLiteral("AVANTI"), {3000, 2000, 1500, 600});
    }

    QLabel *shortLabel = nullptr;
    QLabel *longLabel = nullptr;
    toolkit::Button *button = nullptr;
};

TEST(WindowLayout, TwipsBecomePixelsAtTheLogicalResolution)
{
    // 1440 twips are an inch, and an inch is 96 pixels here: 1440 / 96 = 15 twips a pixel.
    EXPECT_EQ(toolkit::twipsToPixels(1440), 96);
    EXPECT_EQ(toolkit::twipsToPixels(15), 1);
    // Each of the four numbers is divided by 15: 3600 gives 240, 5640 gives 376, 2895 gives 193
    // and 855 gives 57.
    EXPECT_EQ(toolkit::twipsToPixels(toolkit::Twips{3600, 5640, 2895, 855}), QRect(240, 376, 193, 57));
    SampleWindow window;
    EXPECT_EQ(window.size(), QSize(400, 200));
    // The top shows the rounding: 2000 / 15 is 133.33, and 133 is kept.
    EXPECT_EQ(window.button->geometry(), QRect(200, 133, 100, 40));
}

TEST(WindowLayout, ALabelKeepsItsPlaceAndGrowsDownOnlyWhenItsCaptionWraps)
{
    SampleWindow window;
    // "Breve" fits on one line, so the designed height stays: 375 / 15 = 25 pixels.
    EXPECT_EQ(window.shortLabel->geometry(), QRect(10, 10, 200, 25));
    const QRect grown = window.longLabel->geometry();
    // Left, top and width are as designed, 150 / 15 = 10, 900 / 15 = 60 and 1500 / 15 = 100; only
    // the height may exceed its 25.
    EXPECT_EQ(grown.topLeft(), QPoint(10, 60));
    EXPECT_EQ(grown.width(), 100);
    EXPECT_GT(grown.height(), 25);
    EXPECT_GE(grown.height(), window.longLabel->heightForWidth(100));
}

TEST(WindowLayout, EnterClicksTheFocusedButtonAndNoButtonIsADefault)
{
    SampleWindow window;
    window.show();
    window.button->setFocus();
    QSignalSpy clicks(window.button, &QPushButton::clicked);
    // Return and the keypad's Enter are two different keys, and with Space they make the three
    // clicks counted. The two checks at the end exclude the default states, to which QPushButton
    // ties its own handling of Return and Enter.
    QTest::keyClick(window.button, Qt::Key_Return);
    QTest::keyClick(window.button, Qt::Key_Enter);
    QTest::keyClick(window.button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_FALSE(window.button->isDefault());
    EXPECT_FALSE(window.button->autoDefault());
}

} // namespace

namespace {

// One scroll bar in a window, starting at the value 1, from which the tests count.
class BarWindow : public toolkit::Window {
public:
    BarWindow() : Window(QStringLiteral("Prova"), QSize(6000, 3000), Opening::Normal)
    {
        bar = addHScroll(1, 30, 1, {480, 1080, 5895, 255});
    }
    QScrollBar *bar = nullptr;
};


TEST(ScrollBar, EveryClickOnTheTrackStepsByOneWhicheverTheButton)
{
    BarWindow window;
    window.show();
    testing_support::processEvents();
    QScrollBar *bar = window.bar;
    int expected = 1;
    // The middle button comes twice, so that it is tried at two positions of the thumb. The values
    // expected after the four clicks are 2, 3, 4 and 5.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton, Qt::MiddleButton}) {
        // Far to the right of the thumb, where a jump would land near the end.
        const QRect track = testing_support::scrollBarPart(*bar, QStyle::SC_ScrollBarAddPage);
        ASSERT_FALSE(track.isEmpty());
        // The track was measured anew for this click, because the thumb moves after each one. Two
        // pixels in from its end the point is still on the track.
        QTest::mouseClick(bar, button, Qt::NoModifier, QPoint(track.right() - 2, track.center().y()));
        testing_support::processEvents();
        EXPECT_EQ(bar->value(), ++expected) << "button " << button;
    }
    // And back towards the start.
    const QRect before = testing_support::scrollBarPart(*bar, QStyle::SC_ScrollBarSubPage);
    // The part before the thumb exists only because the clicks above moved it. The value goes from
    // 5 to 4.
    QTest::mouseClick(bar, Qt::MiddleButton, Qt::NoModifier, QPoint(before.left() + 2, before.center().y()));
    EXPECT_EQ(bar->value(), expected - 1);
}

TEST(ScrollBar, AMiddleDragOfTheThumbCountsOnceAtItsRelease)
{
    BarWindow window;
    window.show();
    testing_support::processEvents();
    QScrollBar *bar = window.bar;
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    const QPoint from = testing_support::scrollBarPart(*bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint to(bar->width() - 5, from.y());
    QTest::mousePress(bar, Qt::MiddleButton, Qt::NoModifier, from);
    // Four moves of a quarter of the way each, the last one ending exactly at the release point.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(bar, from + (to - from) * step / 4);
    // While the button is held the value must not change, or whatever follows valueChanged would
    // run once for each move.
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseRelease(bar, Qt::MiddleButton, Qt::NoModifier, to);
    EXPECT_EQ(changes.count(), 1);
    // A click on the track would have left the value at 2; above 20 shows that the thumb really
    // went with the mouse.
    EXPECT_GT(bar->value(), 20);
}

} // namespace

namespace {

// A window whose set-up counts its runs, with a value that a user typed.
class CountingWindow : public toolkit::Window {
public:
    explicit CountingWindow(Opening opening) : Window(QStringLiteral("Prova"), QSize(6000, 3000), opening)
    {
        value = addTextBox(QStringLiteral("70"), {150, 150, 1500, 375});
        // The window filters its own events, which lets it count each Hide without overriding an
        // event handler of the class under test.
        installEventFilter(this);
    }
    void Form_Activate() override { ++setUps; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A close and a hiding before showing anew both arrive as Hide, so hides counts the two
        // alike. Returning false lets the event go on to the window.
        if (watched == this && event->type() == QEvent::Hide)
            ++hides;
        return false;
    }

    QLineEdit *value = nullptr;
    int setUps = 0;
    int hides = 0;
};

// A compositor without activation: a window already open stays where it is.
void dropRequest(QWidget &) {}

// What the user does after the request to show the plot window and before the wait for its
// activation is over.
enum class Meanwhile { Nothing, UserActivatesAThird, UserGoesBack, UserClosesIt };

struct ShowAnewCase {
    // Also the name of the test case, so it must be unique and hold only letters and digits.
    const char *what;
    bool dropped; // the window system ignores the activation request
    Meanwhile meanwhile;
    int hides; // of the window asked for: one is a closing or showing anew
    // Whether the plot window ends both as the tracker's current window and as the active one.
    bool endsCurrent;
    // Set-ups of the plot window from its first opening on: 1 means that the request brought no
    // further one, 2 that it brought one.
    int setUps;
};

class DroppingWindowSystem : public testing_support::WidgetTest {
protected:
    void TearDown() override
    {
        // Done here and not at the end of a test, so that a failed assertion cannot leave the
        // dropped requests in force for the next test.
        toolkit::Window::replaceActivationRequest(nullptr);
        WidgetTest::TearDown();
    }
};

class ShowAnew : public DroppingWindowSystem, public ::testing::WithParamInterface<ShowAnewCase> {};

// The plot window is open under the constants window; the constants window
// asks for it to be shown, as "AVANTI" does.
TEST_P(ShowAnew, AnOpenWindowThatIsNotActivatedInTimeIsShownAnewOnce)
{
    const ShowAnewCase &c = GetParam();
    // Declared before the windows, so destroyed after them: it outlives everything it tracks.
    toolkit::ActivationTracker tracker;
    CountingWindow plot(toolkit::Window::Opening::Maximized);
    CountingWindow constants(toolkit::Window::Opening::Normal);
    CountingWindow title(toolkit::Window::Opening::Normal);
    tracker.track(plot);
    tracker.track(constants);
    tracker.track(title);
    title.showRequest();
    plot.showRequest();
    testing_support::processEvents();
    // Opened last, so that it becomes current in front of the plot window. By now the plot window
    // and this one have each been set up once.
    constants.showRequest();
    testing_support::processEvents();
    ASSERT_EQ(tracker.current(), &constants);
    // Differs from the "70" of the constructor, so a window filled in again would show.
    plot.value->setText(QStringLiteral("86,5"));
    const QRect placed = plot.geometry();
    // Counting starts here, so that only what follows the second request is compared with the
    // case.
    plot.hides = 0;

    // Only now, as the openings above needed real activation.
    if (c.dropped)
        toolkit::Window::replaceActivationRequest(dropRequest);
    plot.showRequest();
    testing_support::processEvents();
    // Without a drop, activation has arrived in the pass above and the user acts afterwards; with
    // one, the window is still waiting for it.
    if (c.meanwhile == Meanwhile::UserActivatesAThird)
        title.activateWindow();
    else if (c.meanwhile == Meanwhile::UserGoesBack)
        constants.activateWindow();
    else if (c.meanwhile == Meanwhile::UserClosesIt)
        plot.close();
    // Long enough for a second showing anew, if one were to come.
    testing_support::processEvents(static_cast<int>(3 * toolkit::Window::activationWait.count()));

    EXPECT_EQ(plot.hides, c.hides);
    EXPECT_EQ(tracker.current() == &plot, c.endsCurrent);
    EXPECT_EQ(plot.isActiveWindow(), c.endsCurrent);
    EXPECT_EQ(plot.setUps, c.setUps);
    // Only going back activates the constants window again after another window was current, which
    // sets it up a second time.
    EXPECT_EQ(constants.setUps, c.meanwhile == Meanwhile::UserGoesBack ? 2 : 1);
    EXPECT_TRUE(plot.isMaximized());
    // Hiding and showing anew must not lose the maximized state, the place or the typed value.
    EXPECT_EQ(plot.geometry(), placed);
    EXPECT_EQ(plot.value->text(), QStringLiteral("86,5"));
}

// In the case of the closed window the one hide is the close itself. In the case of going back the
// plot window became current for a moment, hence its second set-up with no hide.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowAnew,
    ::testing::Values(
        ShowAnewCase{.what = "ActivatedInTimeNothingIsShownAnew", .dropped = false, .meanwhile = Meanwhile::Nothing,
                     .hides = 0, .endsCurrent = true, .setUps = 2},
        ShowAnewCase{.what = "RequestDroppedShownAnewOnceAndSetUpOnce", .dropped = true,
                     .meanwhile = Meanwhile::Nothing, .hides = 1, .endsCurrent = true, .setUps = 2},
        ShowAnewCase{.what = "TheUserActivatedAnotherMeanwhileThatOneStaysInFront", .dropped = true,
                     .meanwhile = Meanwhile::UserActivatesAThird, .hides = 0, .endsCurrent = false, .setUps = 1},
        ShowAnewCase{.what = "ActivatedInTimeThenTheUserWentBackNothingIsShownAnew", .dropped = false,
                     .meanwhile = Meanwhile::UserGoesBack, .hides = 0, .endsCurrent = false, .setUps = 2},
        ShowAnewCase{.what = "ClosedMeanwhileItStaysClosed", .dropped = true, .meanwhile = Meanwhile::UserClosesIt,
                     .hides = 1, .endsCurrent = false, .setUps = 1}),
    [](const ::testing::TestParamInfo<ShowAnewCase> &row) { return std::string(row.param.what); });

// Hiding a window to show it anew is no close: the current window, shown
// anew, stays current and runs no set-up.
TEST_F(DroppingWindowSystem, ShowingTheCurrentWindowAnewRunsNoSetUp)
{
    toolkit::ActivationTracker tracker;
    CountingWindow plot(toolkit::Window::Opening::Maximized);
    tracker.track(plot);
    plot.showRequest();
    testing_support::processEvents();
    ASSERT_EQ(plot.setUps, 1);
    // Put in place after the first opening, which had to reach the window in the normal way.
    toolkit::Window::replaceActivationRequest(dropRequest);
    // A window that the tracker does not follow, as another program's, has
    // the keyboard: the request finds the window inactive.
    CountingWindow other(toolkit::Window::Opening::Normal);
    other.show();
    other.activateWindow();
    testing_support::processEvents();
    // The tracker still holds the plot window as current although another has the keyboard, the
    // state in which the request below is made.
    ASSERT_EQ(tracker.current(), &plot);
    plot.hides = 0;
    plot.showRequest();
    testing_support::processEvents(static_cast<int>(3 * toolkit::Window::activationWait.count()));
    // One hide shows that the window was shown anew, so the unchanged count of set-ups at the end
    // is not simply a request that did nothing.
    EXPECT_EQ(plot.hides, 1);
    EXPECT_TRUE(plot.isActiveWindow());
    EXPECT_EQ(tracker.current(), &plot);
    EXPECT_EQ(plot.setUps, 1);
}

} // namespace
