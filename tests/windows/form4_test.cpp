#include "windows/form4.h"

#include "app/registry.h"
#include "plot/tracing.h"
#include "testsupport.h"
#include "toolkit/button.h"
#include "toolkit/palette.h"
#include "toolkit/surface.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include <QLineEdit>
#include <QTest>

namespace {

using testing_support::messages;
using testing_support::pixelAt;
using testing_support::processEvents;

class Form4Test : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        testing_support::acceptDefaultConstants();
    }

    windows::Form4 &open()
    {
        windows::Form4 &form = app::registry().form4();
        app::registry().show(form);
        processEvents();
        return form;
    }

    QColor at(windows::Form4 &form, float x, float y)
    {
        const QImage &image = form.surface().image();
        return pixelAt(image, form.surface().toPixels(x, y));
    }

    static std::int16_t colour() { return app::registry().form3().Miocolor; }
    static std::size_t axesAndOneTracing() { return 2 + 3 * 91; }
};

TEST_F(Form4Test, FirstActivationDrawsTheAxesAndTheTriangleInTheFirstColours)
{
    windows::Form4 &form = open();
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.values.CX, 260.0F);
    EXPECT_EQ(form.values.CY, 137.5F);
    EXPECT_EQ(form.surface().userWidth(), 500.0F);
    EXPECT_EQ(form.surface().userHeight(), 275.0F);
    EXPECT_EQ(colour(), 1);
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(form.surface().itemCount(), axesAndOneTracing());

    // The drawing lands on the maximized client area, not the size at activation.
    EXPECT_EQ(form.surface().image().size(), QSize(1920, 1080));
    const QColor ink = form.surface().palette().color(QPalette::WindowText);
    EXPECT_EQ(at(form, 260, 20), ink);   // vertical axis, 52 % across
    EXPECT_EQ(at(form, 480, 137.5F), ink); // horizontal axis, halfway down

    // ALFA 30: point 1 and point 2 in palette 1, point E in palette 2.
    EXPECT_EQ(at(form, 284.6638F, 102.2765F), toolkit::paletteColor(1));
    EXPECT_EQ(at(form, 260 + 99.2239F, 137.5F - 45.0236F), toolkit::paletteColor(1));
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(2));
    EXPECT_EQ(form.focusWidget(), form.Command3);
}

TEST_F(Form4Test, TraceAgainDrawsOverTheOldPointsInTheNextColours)
{
    windows::Form4 &form = open();
    QTest::mouseClick(form.Command5, Qt::LeftButton);
    EXPECT_EQ(colour(), 2);
    EXPECT_EQ(form.surface().itemCount(), axesAndOneTracing() + 3 * 91); // no new axes
    EXPECT_EQ(at(form, 284.6638F, 102.2765F), toolkit::paletteColor(2));
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(3));
}

TEST_F(Form4Test, AnIncrementThatIsNotANumberIsReportedOnceAndReadAsZero)
{
    windows::Form4 &form = open();
    form.Text1->clear();
    QTest::keyClicks(form.Text1, QStringLiteral("abc"));
    form.Text2->setText(QString());
    QTest::mouseClick(form.Command5, Qt::LeftButton);
    EXPECT_EQ(messages().texts, QStringList({QStringLiteral("Incremento OA non è un numero"),
                                             QStringLiteral("Incremento AB non è un numero")}));
    EXPECT_EQ(form.Text1->text(), QStringLiteral("0"));
    EXPECT_EQ(form.Text2->text(), QStringLiteral("0"));
    EXPECT_EQ(form.values.V1e, 0.0);
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(3)); // the zero-increment curve
}

TEST_F(Form4Test, IncrementsFollowTheRegionalSettings)
{
    windows::Form4 &form = open();
    form.Text1->clear();
    QTest::keyClicks(form.Text1, QStringLiteral("1,5"));
    form.Text2->setText(QStringLiteral("2"));
    QTest::mouseClick(form.Command5, Qt::LeftButton);
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(form.values.V1e, 1.5);
    EXPECT_EQ(form.values.V2e, 2.0);
    EXPECT_EQ(form.Text1->text(), QStringLiteral("1,5"));
}

TEST_F(Form4Test, ClearButtonEmptiesTheDrawingAndDrawsItOnceMore)
{
    windows::Form4 &form = open();
    QTest::mouseClick(form.Command5, Qt::LeftButton);
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    EXPECT_EQ(colour(), 3);
    EXPECT_EQ(form.surface().itemCount(), axesAndOneTracing());
    EXPECT_EQ(at(form, 284.6638F, 102.2765F), toolkit::paletteColor(3));
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(4));
}

TEST_F(Form4Test, RestoredWindowShowsItsWholeDrawingAtTheRestoredSize)
{
    windows::Form4 &form = open();
    form.showNormal();
    processEvents();
    EXPECT_NE(form.surface().image().size(), QSize(1920, 1080));
    EXPECT_EQ(form.surface().image().size(), form.size());
    EXPECT_EQ(at(form, 284.6638F, 102.2765F), toolkit::paletteColor(1));
    EXPECT_EQ(at(form, 334.5602F, 127.6999F), toolkit::paletteColor(2));
}

TEST_F(Form4Test, RiprendiBringsTheConstantsWindowBackAndEsciEnds)
{
    windows::Form4 &form = open();
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(app::registry().form3().isVisible());
    EXPECT_EQ(app::registry().current(), &app::registry().form3());
    EXPECT_TRUE(form.isVisible()); // still loaded behind

    app::registry().show(form);
    processEvents();
    QTest::keyClick(form.Command3, Qt::Key_Space);
    EXPECT_TRUE(app::registry().endRequested());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Form4Test, ActivationWithAMissingConstantDrawsOnlyTheAxesAndSaysWhich)
{
    app::registry().form3().VALc = QString();
    windows::Form4 &form = open();
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("VALc non è un numero")));
    EXPECT_EQ(form.surface().itemCount(), 2U);
    EXPECT_EQ(colour(), 0);
}

TEST_F(Form4Test, AnIncrementBeyondTheSixteenBitRangeStopsTheTracingWithAMessage)
{
    windows::Form4 &form = open();
    const std::size_t before = form.surface().itemCount();
    form.Text1->setText(QStringLiteral("400"));
    QTest::mouseClick(form.Command5, Qt::LeftButton);
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("Incremento OA troppo grande")));
    // 400 × 82 = 32800 is the first product out of range: steps 0 to 81 drew
    // their points 1 and 2, and whichever points E stayed in the field.
    const std::size_t added = form.surface().itemCount() - before;
    EXPECT_GE(added, 2U * 82);
    EXPECT_LE(added, 3U * 82);
    EXPECT_EQ(colour(), 2);
}

TEST_F(Form4Test, KeyboardFocusMovesInTheDesignedOrder)
{
    windows::Form4 &form = open();
    form.Command3->setFocus();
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
    EXPECT_EQ(form.Command2->text(), QStringLiteral("         Cancella             gli ultimi dati  "));
    EXPECT_EQ(form.Command1->text(), QStringLiteral("RIPRENDI i dati"));
    EXPECT_EQ(form.Command5->text(), QStringLiteral("TRACCIA"));
    EXPECT_FALSE(form.Command1->isDefault());
    EXPECT_FALSE(form.Command5->autoDefault());
}

} // namespace
