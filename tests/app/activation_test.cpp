// When a window's activation set-up runs, with the program's real windows:
// at a show request and at a real change of the current window only, never
// when the program regains the focus or a message box closes; and a switch
// that the window system delivers while a modal dialog is open waits until
// the handler that opened the dialog has finished (found by the random soak).

#include "app/registry.h"

#include "programtest.h"
#include "toolkit/button.h"
#include "toolkit/messagebox.h"
#include "toolkit/savedialog.h"
#include "toolkit/window.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/player.h"
#include "windows/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using testing_support::messages;
using testing_support::processEvents;
using windows::WindowName;

void systemActivates(QWidget *window)
{
    QWindowSystemInterface::handleWindowActivated(window != nullptr ? window->windowHandle() : nullptr);
    processEvents();
}

// The window system minimizes or restores a window, as the task bar does.
void systemSetsState(QWidget *window, Qt::WindowStates state)
{
    QWindowSystemInterface::handleWindowStateChanged(window->windowHandle(), state);
    processEvents();
}

// The calibration window's set-up puts its ratio back to 0.51: a ratio left at
// 0.99 shows that no set-up ran.
class Activation : public testing_support::ProgramTest {
protected:
    void TearDown() override
    {
        toolkit::Window::replaceActivationRequest(nullptr);
        ProgramTest::TearDown();
    }
    windows::Form2 &calibration() { return registry().form2(); }
};

TEST_F(Activation, OnlyTheTitleWindowExistsAtStartAndOthersComeAtTheirFirstShow)
{
    showAndSettle(WindowName::Form1);
    EXPECT_FALSE(registry().hasForm2());
    EXPECT_FALSE(registry().hasForm3());
    EXPECT_FALSE(registry().hasForm4());
    EXPECT_EQ(registry().current(), &registry().form1());

    registry().form1().Command1_Click();
    processEvents();
    EXPECT_TRUE(registry().hasForm2());
    windows::Form2 *first = &calibration();
    registry().form1().Command1_Click();
    processEvents();
    EXPECT_EQ(&calibration(), first);
}

TEST_F(Activation, ShowRequestRunsTheSetUp)
{
    showAndSettle(WindowName::Form2);
    EXPECT_EQ(registry().current(), &calibration());
    EXPECT_EQ(registry().shared().Incr, 0.51);
}

TEST_F(Activation, UserSwitchingBackToAWindowRunsItsSetUpAgain)
{
    showAndSettle(WindowName::Form2);
    showAndSettle(WindowName::Form3);
    registry().shared().Incr = 0.99;
    systemActivates(&calibration()); // the user clicks the calibration window
    EXPECT_EQ(registry().current(), &calibration());
    EXPECT_EQ(registry().shared().Incr, 0.51);
}

TEST_F(Activation, ReturningFromAnotherProgramRunsNoSetUp)
{
    showAndSettle(WindowName::Form2);
    registry().shared().Incr = 0.99;
    systemActivates(nullptr); // another program takes the focus
    systemActivates(&calibration());
    EXPECT_EQ(registry().shared().Incr, 0.99);
}

TEST_F(Activation, ClosingAMessageBoxRunsNoSetUp)
{
    showAndSettle(WindowName::Form2);
    registry().shared().Incr = 0.99;
    toolkit::MessageBox::replace(nullptr); // the real, modal box
    QString shown;
    // Tied to the window: the answer cannot outlive the test.
    QTimer::singleShot(20, &calibration(), [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->windowTitle() + QLatin1Char('|') + box->text();
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        box->button(QMessageBox::Ok)->click();
    });
    // As the windows show their messages: under the program's title.
    windows::tell(QStringLiteral("prova"));
    EXPECT_EQ(shown, QStringLiteral("MORVELTA|prova"));
    // A window manager gives the window under the box the focus back.
    systemActivates(&calibration());
    EXPECT_EQ(registry().shared().Incr, 0.99);
}

TEST_F(Activation, ClosingThroughTheTitleBarHidesAndKeepsTheInstance)
{
    showAndSettle(WindowName::Form1);
    showAndSettle(WindowName::Form2);
    windows::Form2 *before = &calibration();
    registry().shared().Incr = 0.77;
    EXPECT_TRUE(calibration().close());
    processEvents();
    EXPECT_FALSE(calibration().isVisible());
    EXPECT_EQ(&calibration(), before);
    EXPECT_EQ(registry().shared().Incr, 0.77);

    // The program ends with its last window: closing the title window now
    // ends the event loop (a second timer would end it with 1).
    QApplication::setQuitOnLastWindowClosed(true);
    windows::Form1 &title = registry().form1();
    QTimer::singleShot(0, [&title] { title.close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    QApplication::setQuitOnLastWindowClosed(false);

    showAndSettle(WindowName::Form2); // shown again: a real activation
    EXPECT_EQ(registry().shared().Incr, 0.51);
}

TEST_F(Activation, EndRequestClosesEveryWindowAtOnce)
{
    showAndSettle(WindowName::Form1);
    showAndSettle(WindowName::Form2);
    showAndSettle(WindowName::Form3);
    // Made from a handler, as a button makes it: the event loop ends with 0
    // (the guard would end it with 1). Made outside a running loop, it would
    // stay pending and end the next modal dialog's loop at once.
    QTimer::singleShot(0, &registry().form3(), [this] { registry().end(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(registry().endRequested());
    EXPECT_FALSE(registry().form1().isVisible());
    EXPECT_FALSE(calibration().isVisible());
    EXPECT_FALSE(registry().form3().isVisible());
}

// The real, modal box: Qt lets the activation through while it is open.
TEST_F(Activation, SwitchingWindowsWhileTheRealBoxIsOpenRunsNoSetUp)
{
    app::Registry &program = registry();
    showAndSettle(WindowName::Form1);
    showAndSettle(WindowName::Form2);
    showAndSettle(WindowName::Form3);
    program.shared().Incr = 0.99;
    program.form3().Text1->clear();

    toolkit::MessageBox::replace(nullptr);
    const toolkit::Window *currentDuringBox = nullptr;
    double ratioDuringBox = 0;
    QTimer::singleShot(20, &program.form3(), [&] {
        systemActivates(&program.form2());
        currentDuringBox = program.current();
        ratioDuringBox = program.shared().Incr;
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(program.form3().Command2, Qt::LeftButton); // "AVANTI", with OA empty
    EXPECT_EQ(currentDuringBox, &program.form3());
    EXPECT_EQ(ratioDuringBox, 0.99);
    EXPECT_EQ(program.shared().Incr, 0.99);
    EXPECT_EQ(program.current(), &program.form3());

    // The switch is not lost: it takes effect once the handler is done.
    processEvents();
    EXPECT_EQ(program.current(), &program.form2());
    EXPECT_EQ(program.shared().Incr, 0.51);
}

// A tracing that reports a point outside the field: the user switching to
// the constants window and back while the report is open would otherwise
// start a second tracing inside the first.
TEST_F(Activation, SwitchingBackToThePlotDuringItsMessageStartsNoSecondTracing)
{
    app::Registry &program = registry();
    program.shared().Incr = 0.55;
    windows::Form3 &constants = program.form3();
    registry().shared().VALa = 200.0;
    registry().shared().VALb = 180.0;
    registry().shared().VALc = 470.0;
    registry().shared().VALd = 0.0;
    showAndSettle(WindowName::Form3);
    int switches = 0;
    messages().whileOpen = [&](const QString &) {
        if (switches++ > 0)
            return;
        systemActivates(&constants);
        systemActivates(&program.form4());
    };
    showAndSettle(WindowName::Form4);
    // One tracing: one colour step, and "fuori campo XE" for ALFA 75 to 78 only.
    EXPECT_EQ(registry().shared().Miocolor, 1);
    EXPECT_EQ(messages().texts.size(), 4);
    EXPECT_EQ(program.current(), &program.form4());
}

// The file dialog, the print dialog and the preview suspend the plot
// window's handler just as a message box does: a switch made while one is
// open takes effect once it has closed.
// Dialogs during which the window system switches to the calibration
// window: the ratio seen while one is open tells whether a set-up ran.
struct SwitchingDialogs {
    explicit SwitchingDialogs(app::Registry &program)
    {
        dialogs.whileOpen = [this, &program](const testing_support::ScriptedDialogs::Asked &) {
            QWindowSystemInterface::handleWindowActivated(program.form2().windowHandle());
            processEvents();
            ratioWhileOpen = program.shared().Incr;
        };
    }

    testing_support::ScriptedDialogs dialogs; // each cancelled
    double ratioWhileOpen = 0;
};

TEST_F(Activation, ASwitchWhileAFileOrPrintDialogIsOpenTakesEffectOnceItCloses)
{
    const struct {
        const char *what;
        void (windows::Form4::*handler)();
    } dialogs[] = {
        {"the save dialog", &windows::Form4::savePicture},
        {"the print dialog", &windows::Form4::print},
        {"the print preview", &windows::Form4::printPreview},
    };
    app::Registry &program = registry();
    showAndSettle(WindowName::Form2);
    testing_support::acceptDefaultConstants(program);
    for (const auto &dialog : dialogs) {
        SCOPED_TRACE(dialog.what);
        showAndSettle(WindowName::Form4);
        program.shared().Incr = 0.99;

        SwitchingDialogs switching(program);
        toolkit::SaveDialog::replace(&switching.dialogs);
        (program.form4().*dialog.handler)();
        toolkit::SaveDialog::replace(nullptr);
        EXPECT_EQ(switching.ratioWhileOpen, 0.99); // no set-up while the dialog was open
        processEvents();
        EXPECT_EQ(program.current(), &program.form2());
        EXPECT_EQ(program.shared().Incr, 0.51); // the calibration's set-up ran afterwards
    }
}

// The same for the dialog that opens a lesson.
TEST_F(Activation, ASwitchWhileTheOpenDialogIsOpenTakesEffectOnceItCloses)
{
    app::Registry &program = registry();
    showAndSettle(WindowName::Form2);
    testing_support::acceptDefaultConstants(program);
    showAndSettle(WindowName::Form4);
    program.shared().Incr = 0.99;

    SwitchingDialogs switching(program);
    toolkit::SaveDialog::replace(&switching.dialogs);
    program.form4().openLesson();
    toolkit::SaveDialog::replace(nullptr);
    EXPECT_EQ(switching.ratioWhileOpen, 0.99);
    processEvents();
    EXPECT_EQ(program.current(), &program.form2());
    EXPECT_EQ(program.shared().Incr, 0.51);
}

// The plot window's set-up draws its axes and a tracing: the count of what
// it has drawn tells whether it ran.
TEST_F(Activation, MinimizingAWindowAndRestoringItIsNotLeavingIt)
{
    testing_support::acceptDefaultConstants(registry());
    windows::Form4 &plot = registry().form4();
    showAndSettle(WindowName::Form4);
    const std::size_t drawn = plot.drawing().itemCount();
    ASSERT_EQ(drawn, 2U + 3 * 91);
    const std::int16_t colour = registry().shared().Miocolor;

    systemActivates(nullptr); // another program takes the focus
    systemSetsState(&plot, Qt::WindowMinimized);
    EXPECT_TRUE(plot.isMinimized());
    EXPECT_EQ(registry().current(), &plot);
    systemSetsState(&plot, Qt::WindowMaximized);
    systemActivates(&plot);
    EXPECT_EQ(registry().current(), &plot);
    EXPECT_EQ(plot.drawing().itemCount(), drawn);
    EXPECT_EQ(registry().shared().Miocolor, colour);

    // The calibration window keeps its ratio and its figure the same way.
    showAndSettle(WindowName::Form2);
    QTest::keyClick(calibration().HScroll1, Qt::Key_Right);
    ASSERT_EQ(registry().shared().Incr, 0.55);
    const std::size_t figure = calibration().drawing().itemCount();
    systemSetsState(&calibration(), Qt::WindowMinimized);
    systemActivates(nullptr);
    systemSetsState(&calibration(), Qt::WindowMaximized);
    systemActivates(&calibration());
    EXPECT_EQ(registry().shared().Incr, 0.55);
    EXPECT_EQ(calibration().drawing().itemCount(), figure);
}

// Minimizing the plot window lets the window manager give the keyboard to the
// window beneath it: as long as the user does not use that one, restoring the
// plot window runs no set-up, and nothing else changes either.
TEST_F(Activation, TheWindowActivatedBecauseTheCurrentOneWasMinimizedIsNoSwitch)
{
    testing_support::acceptDefaultConstants(registry());
    windows::Form4 &plot = registry().form4();
    windows::Form3 &constants = registry().form3();
    showAndSettle(WindowName::Form3);
    showAndSettle(WindowName::Form4);
    constants.Text1->setText(QString());
    constants.Command2->click(); // turns the box red
    registry().shared().VALa = 86.0;
    showAndSettle(WindowName::Form4);
    const std::size_t drawn = plot.drawing().itemCount();
    const std::int16_t colour = registry().shared().Miocolor;
    ASSERT_TRUE(plot.player->openLast());

    systemSetsState(&plot, Qt::WindowMinimized);
    systemActivates(&constants); // the window manager's hand-off
    EXPECT_EQ(registry().current(), &plot);
    EXPECT_NE(constants.Text1->palette().color(QPalette::Base), QColor(255, 255, 255));
    systemSetsState(&plot, Qt::WindowMaximized);
    systemActivates(&plot);
    EXPECT_EQ(registry().current(), &plot);
    EXPECT_EQ(plot.drawing().itemCount(), drawn);
    EXPECT_EQ(registry().shared().Miocolor, colour);
    EXPECT_TRUE(plot.player->isOpen());
    EXPECT_NE(constants.Text1->palette().color(QPalette::Base), QColor(255, 255, 255));

    // The same twice over: nothing is kept from the first hand-off.
    systemSetsState(&plot, Qt::WindowMinimized);
    systemActivates(&constants);
    systemSetsState(&plot, Qt::WindowMaximized);
    systemActivates(&plot);
    EXPECT_EQ(plot.drawing().itemCount(), drawn);
    EXPECT_EQ(registry().current(), &plot);
}

// A real switch between the minimize and the restore still counts: the user
// clicks or types in the window that got the keyboard, or chooses a window in
// the switcher, or a show request asks for it.
TEST_F(Activation, ARealSwitchWhileTheCurrentWindowLiesMinimizedCounts)
{
    const struct {
        const char *what;
        WindowName chosen;
        std::function<void(app::Registry &)> act;
    } switches[] = {
        {"a click in it", WindowName::Form3,
         [](app::Registry &program) { QTest::mouseClick(program.form3().Text2, Qt::LeftButton); }},
        {"a key in it", WindowName::Form3,
         [](app::Registry &program) { QTest::keyClick(program.form3().Text2, Qt::Key_End); }},
        {"a show request for it", WindowName::Form3,
         [](app::Registry &program) { program.show(WindowName::Form3); }},
        {"the switcher choosing it again", WindowName::Form3,
         [](app::Registry &program) {
             systemActivates(nullptr);
             systemActivates(&program.form3());
             QTest::keyClick(program.form3().Text2, Qt::Key_End);
         }},
        {"the switcher choosing another window", WindowName::Form2,
         [](app::Registry &program) { systemActivates(&program.form2()); }},
    };
    app::Registry &program = registry();
    testing_support::acceptDefaultConstants(program);
    windows::Form4 &plot = program.form4();
    windows::Form3 &constants = program.form3();
    showAndSettle(WindowName::Form2);
    showAndSettle(WindowName::Form3);
    for (const auto &real : switches) {
        SCOPED_TRACE(real.what);
        showAndSettle(WindowName::Form4);
        constants.Text1->setText(QString());
        constants.Command2->click(); // turns the box red
        registry().shared().VALa = 86.0;
        program.shared().Incr = 0.99;
        showAndSettle(WindowName::Form4);
        const std::size_t drawn = plot.drawing().itemCount();

        systemSetsState(&plot, Qt::WindowMinimized);
        systemActivates(&constants);
        real.act(program);
        processEvents();
        EXPECT_EQ(program.current(), &program.window(real.chosen));
        if (real.chosen == WindowName::Form3)
            EXPECT_EQ(constants.Text1->palette().color(QPalette::Base), QColor(255, 255, 255));
        else
            EXPECT_EQ(program.shared().Incr, 0.51);
        systemSetsState(&plot, Qt::WindowMaximized);
        systemActivates(&plot);
        EXPECT_EQ(program.current(), &plot);
        EXPECT_GT(plot.drawing().itemCount(), drawn); // its set-up ran again
    }
}

// A tracing that reports four points outside the field, one box after the
// other, with the real box: each belongs to the plot window and stands over
// it, though no window is active between two of them. The plot window is
// made smaller and put aside, so that over it is not the middle of the screen.
TEST_F(Activation, EveryMessageBoxOfATracingBelongsToThePlotWindowAndStandsOverIt)
{
    app::Registry &program = registry();
    testing_support::acceptDefaultConstants(program);
    showAndSettle(WindowName::Form4);
    windows::Form4 &plot = program.form4();
    plot.showNormal();
    plot.setGeometry(40, 60, 700, 500);
    showAndSettle(WindowName::Form3);
    registry().shared().VALa = 200.0;
    registry().shared().VALb = 180.0;
    registry().shared().VALc = 470.0;
    registry().shared().VALd = 0.0;
    toolkit::MessageBox::replace(nullptr);
    struct Seen {
        QWidget *parent;
        QWindow *transientParent;
        QPoint offset; // of the box's centre from the plot window's
    };
    std::vector<Seen> seen;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, &plot, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        seen.push_back({box->parentWidget(), box->windowHandle()->transientParent(),
                        box->frameGeometry().center() - plot.frameGeometry().center()});
        box->button(QMessageBox::Ok)->click();
    });
    answer.start();
    showAndSettle(WindowName::Form4);
    answer.stop();
    ASSERT_EQ(seen.size(), 4U);
    ASSERT_FALSE(plot.isMaximized());
    for (const Seen &box : seen) {
        EXPECT_EQ(box.parent, &plot);
        EXPECT_EQ(box.transientParent, plot.windowHandle());
        // Its middle within the middle sixth of the window (where the box
        // settles once laid out, a few pixels from where it was placed).
        EXPECT_LE(std::abs(box.offset.x()), plot.width() / 12) << box.offset.x();
        EXPECT_LE(std::abs(box.offset.y()), plot.height() / 12) << box.offset.y();
    }
}

TEST_F(Activation, AShowRequestKeepsTheStateTheUserGaveTheWindow)
{
    testing_support::acceptDefaultConstants(registry());
    showAndSettle(WindowName::Form3);
    windows::Form3 &constants = registry().form3();
    ASSERT_TRUE(constants.isMaximized()); // the first show opens it maximized
    constants.showNormal(); // the user makes it smaller
    processEvents();
    testing_support::click(constants.Command2); // "AVANTI"
    ASSERT_EQ(registry().current(), &registry().form4());
    testing_support::click(registry().form4().Command1); // "RIPRENDI i dati"
    EXPECT_EQ(registry().current(), &constants);
    EXPECT_FALSE(constants.isMaximized());
    EXPECT_TRUE(registry().form4().isMaximized());

    // A minimized window is brought back by a show request, in its state.
    systemSetsState(&registry().form4(), Qt::WindowMinimized);
    testing_support::click(constants.Command2);
    EXPECT_FALSE(registry().form4().isMinimized());
    EXPECT_TRUE(registry().form4().isMaximized());
}

// Leaving the plot window closes its construction player; another program
// taking the focus, or a minimized window, is not leaving it.
TEST_F(Activation, OnlyARealSwitchOrACloseLeavesTheWindow)
{
    showAndSettle(WindowName::Form3);
    testing_support::acceptDefaultConstants(registry());
    windows::Form4 &plot = registry().form4();
    showAndSettle(WindowName::Form4);
    windows::Player &player = *plot.player;
    ASSERT_TRUE(player.openLast());

    systemActivates(nullptr); // another program takes the focus
    systemActivates(&plot);
    EXPECT_TRUE(player.isOpen());
    systemSetsState(&plot, Qt::WindowMinimized);
    systemSetsState(&plot, Qt::WindowMaximized);
    systemActivates(&plot);
    EXPECT_TRUE(player.isOpen());

    systemActivates(&registry().form3()); // the user switches to another window
    EXPECT_FALSE(player.isOpen());
    systemActivates(&plot);
    ASSERT_TRUE(player.openLast());
    plot.close(); // through the title bar
    processEvents();
    EXPECT_FALSE(player.isOpen());
}

// A window system that drops the activation of a window already open, as a
// Wayland compositor without activation does: the program shows the window
// anew, and "RIPRENDI i dati" and "AVANTI" still go back and forth with one
// set-up each.
void dropRequest(QWidget &) {}

TEST_F(Activation, GoingBackAndForthWhereTheWindowSystemDropsActivation)
{
    testing_support::acceptDefaultConstants(registry());
    windows::Form3 &constants = registry().form3();
    windows::Form4 &plot = registry().form4();
    showAndSettle(WindowName::Form3);
    constants.Text1->setText(QString());
    constants.Command2->click(); // turns the box red
    registry().shared().VALa = 86.0;
    showAndSettle(WindowName::Form4);
    const std::size_t drawn = plot.drawing().itemCount();
    ASSERT_EQ(drawn, 2U + 3 * 91);
    const std::int16_t colour = registry().shared().Miocolor;
    toolkit::Window::replaceActivationRequest(dropRequest);
    const auto settled = [] { processEvents(static_cast<int>(3 * toolkit::Window::activationWait.count())); };

    testing_support::click(plot.Command1); // "RIPRENDI i dati"
    settled();
    EXPECT_EQ(registry().current(), &constants);
    EXPECT_TRUE(constants.isActiveWindow());
    EXPECT_TRUE(constants.isMaximized());
    EXPECT_EQ(constants.Text1->palette().color(QPalette::Base), QColor(255, 255, 255)); // its set-up ran
    EXPECT_EQ(constants.Text2->text(), QStringLiteral("55"));

    testing_support::retype(constants.Text1, QStringLiteral("70"));
    testing_support::click(constants.Command2); // "AVANTI"
    settled();
    EXPECT_EQ(registry().current(), &plot);
    EXPECT_TRUE(plot.isMaximized());
    // Its axes and one tracing more, over the first.
    EXPECT_EQ(plot.drawing().itemCount(), 2 * drawn);
    EXPECT_EQ(registry().shared().Miocolor, colour + 1);
}

} // namespace
