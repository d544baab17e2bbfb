// A window switch that the window system delivers while a message box is
// open: the handler that opened the box is suspended there, so no set-up may
// run before it has finished. Found by the random soak.

#include "app/registry.h"

#include "testsupport.h"
#include "toolkit/button.h"
#include "toolkit/messagebox.h"
#include "toolkit/savedialog.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

using testing_support::messages;
using testing_support::processEvents;

class ActivationDuringBoxTest : public testing_support::ProgramTest {
protected:
    static void systemActivates(QWidget &window)
    {
        QWindowSystemInterface::handleWindowActivated(window.windowHandle());
        processEvents();
    }
};

// The real, modal box: Qt lets the activation through while it is open.
TEST_F(ActivationDuringBoxTest, SwitchingWindowsWhileTheRealBoxIsOpenRunsNoSetUp)
{
    app::Registry &program = app::registry();
    program.show(program.form1());
    processEvents();
    program.show(program.form2());
    processEvents();
    program.show(program.form3());
    processEvents();
    program.form2().Incr = 0.99;
    program.form3().Text1->clear();

    toolkit::MessageBox::replace(nullptr);
    const toolkit::Window *currentDuringBox = nullptr;
    double ratioDuringBox = 0;
    QTimer::singleShot(20, [&] {
        systemActivates(program.form2());
        currentDuringBox = program.current();
        ratioDuringBox = program.form2().Incr;
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(program.form3().Command2, Qt::LeftButton); // "AVANTI", with OA empty
    EXPECT_EQ(currentDuringBox, &program.form3());
    EXPECT_EQ(ratioDuringBox, 0.99);
    EXPECT_EQ(program.form2().Incr, 0.99);
    EXPECT_EQ(program.current(), &program.form3());

    // The switch is not lost: it takes effect once the handler is done.
    processEvents();
    EXPECT_EQ(program.current(), &program.form2());
    EXPECT_EQ(program.form2().Incr, 0.51);
}

// A tracing that reports a point outside the field: the user switching to
// the constants window and back while the report is open would otherwise
// start a second tracing inside the first.
TEST_F(ActivationDuringBoxTest, SwitchingBackToThePlotDuringItsMessageStartsNoSecondTracing)
{
    app::Registry &program = app::registry();
    program.form2().Incr = 0.55;
    windows::Form3 &constants = program.form3();
    constants.VALa = 200.0;
    constants.VALb = 180.0;
    constants.VALc = 470.0;
    constants.VALd = 0.0;
    program.show(constants);
    processEvents();
    int switches = 0;
    messages().whileOpen = [&](const QString &) {
        if (switches++ > 0)
            return;
        systemActivates(constants);
        systemActivates(program.form4());
    };
    program.show(program.form4());
    processEvents();
    // One tracing: one colour step, and "fuori campo XE" for ALFA 75 to 78 only.
    EXPECT_EQ(constants.Miocolor, 1);
    EXPECT_EQ(messages().texts.size(), 4);
    EXPECT_EQ(program.current(), &program.form4());
}

} // namespace

namespace {

// The save dialog suspends the plot window's handler just as a message box
// does: a switch made while it is open takes effect once it has closed.
class SwitchingSaveDialog final : public toolkit::SaveDialog {
public:
    QString getSaveFileName(const QString &, const QString &, const QString &, QString *) override
    {
        QWindowSystemInterface::handleWindowActivated(app::registry().form2().windowHandle());
        processEvents();
        ratioWhileOpen = app::registry().form2().Incr;
        return {}; // the user cancels
    }

    double ratioWhileOpen = 0;
};

TEST_F(ActivationDuringBoxTest, ASwitchWhileTheSaveDialogIsOpenTakesEffectOnceItCloses)
{
    app::Registry &program = app::registry();
    program.show(program.form2());
    processEvents();
    testing_support::acceptDefaultConstants();
    program.show(program.form4());
    processEvents();
    program.form2().Incr = 0.99;

    SwitchingSaveDialog dialog;
    toolkit::SaveDialog::replace(&dialog);
    program.form4().SalvaImmagine();
    toolkit::SaveDialog::replace(nullptr);
    EXPECT_EQ(dialog.ratioWhileOpen, 0.99); // no set-up while the dialog was open
    processEvents();
    EXPECT_EQ(program.current(), &program.form2());
    EXPECT_EQ(program.form2().Incr, 0.51); // the calibration's set-up ran afterwards
}

} // namespace
