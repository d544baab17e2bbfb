#include "app/registry.h"

#include "testsupport.h"
#include "toolkit/messagebox.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

using testing_support::processEvents;

// The calibration window's set-up puts its ratio back to 0.51: a ratio left at
// 0.99 shows that no set-up ran.
class ActivationTest : public testing_support::ProgramTest {
protected:
    static windows::Form2 &calibration() { return app::registry().form2(); }
    static void showAndSettle(toolkit::Window &window)
    {
        app::registry().show(window);
        processEvents();
    }
    static void systemActivates(QWidget *window)
    {
        QWindowSystemInterface::handleWindowActivated(window != nullptr ? window->windowHandle() : nullptr);
        processEvents();
    }
};

TEST_F(ActivationTest, OnlyTheTitleWindowExistsAtStartAndOthersComeAtTheirFirstShow)
{
    showAndSettle(app::registry().form1());
    EXPECT_FALSE(app::registry().hasForm2());
    EXPECT_FALSE(app::registry().hasForm3());
    EXPECT_FALSE(app::registry().hasForm4());
    EXPECT_EQ(app::registry().current(), &app::registry().form1());

    app::registry().form1().Command1_Click();
    processEvents();
    EXPECT_TRUE(app::registry().hasForm2());
    windows::Form2 *first = &calibration();
    app::registry().form1().Command1_Click();
    processEvents();
    EXPECT_EQ(&calibration(), first);
}

TEST_F(ActivationTest, ShowRequestRunsTheSetUp)
{
    showAndSettle(calibration());
    EXPECT_EQ(app::registry().current(), &calibration());
    EXPECT_EQ(calibration().Incr, 0.51);
}

TEST_F(ActivationTest, UserSwitchingBackToAWindowRunsItsSetUpAgain)
{
    showAndSettle(calibration());
    showAndSettle(app::registry().form3());
    calibration().Incr = 0.99;
    systemActivates(&calibration()); // the user clicks the calibration window
    EXPECT_EQ(app::registry().current(), &calibration());
    EXPECT_EQ(calibration().Incr, 0.51);
}

TEST_F(ActivationTest, ReturningFromAnotherProgramRunsNoSetUp)
{
    showAndSettle(calibration());
    calibration().Incr = 0.99;
    systemActivates(nullptr); // another program takes the focus
    systemActivates(&calibration());
    EXPECT_EQ(calibration().Incr, 0.99);
}

TEST_F(ActivationTest, ClosingAMessageBoxRunsNoSetUp)
{
    showAndSettle(calibration());
    calibration().Incr = 0.99;
    toolkit::MessageBox::replace(nullptr); // the real, modal box
    QString shown;
    QTimer::singleShot(20, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->windowTitle() + QLatin1Char('|') + box->text();
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        box->button(QMessageBox::Ok)->click();
    });
    toolkit::message(QStringLiteral("prova"));
    EXPECT_EQ(shown, QStringLiteral("MORVELTA|prova"));
    // A window manager gives the window under the box the focus back.
    systemActivates(&calibration());
    EXPECT_EQ(calibration().Incr, 0.99);
}

TEST_F(ActivationTest, ClosingThroughTheTitleBarHidesAndKeepsTheInstance)
{
    showAndSettle(app::registry().form1());
    showAndSettle(calibration());
    windows::Form2 *before = &calibration();
    calibration().Incr = 0.77;
    EXPECT_TRUE(calibration().close());
    processEvents();
    EXPECT_FALSE(calibration().isVisible());
    EXPECT_EQ(&calibration(), before);
    EXPECT_EQ(calibration().Incr, 0.77);

    // The program ends with its last window: closing the title window now
    // ends the event loop (a second timer would end it with 1).
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, [] { app::registry().form1().close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    QApplication::setQuitOnLastWindowClosed(false);

    showAndSettle(calibration()); // shown again: a real activation
    EXPECT_EQ(calibration().Incr, 0.51);
}

TEST_F(ActivationTest, EndRequestClosesEveryWindowAtOnce)
{
    showAndSettle(app::registry().form1());
    showAndSettle(calibration());
    showAndSettle(app::registry().form3());
    app::registry().end();
    EXPECT_TRUE(app::registry().endRequested());
    EXPECT_FALSE(app::registry().form1().isVisible());
    EXPECT_FALSE(calibration().isVisible());
    EXPECT_FALSE(app::registry().form3().isVisible());
}

} // namespace
