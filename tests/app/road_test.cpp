// A whole run of the program, driven as a user drives it: from the title
// window through the calibration and the constants to the plot, back to the
// constants for new values, a clear, and the end. The plot is checked on the
// pixels that the window shows.

#include "app/registry.h"
#include "programtest.h"
#include "toolkit/button.h"
#include "toolkit/palette.h"
#include "toolkit/surface.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::retype;

// The two segments, lengths and angles in degrees, with both angle
// increments 0: point 1 runs from O to A, point 2 from A to B, and point E
// along the straight line from O to B.
struct Segments {
    double OA;
    double angleOA;
    double AB;
    double angleAB;

    static double radians(double degrees) { return degrees * std::numbers::pi / 180; }
    double fraction(int alfa) const { return std::sin(radians(alfa)); }
    QPointF a() const { return {OA * std::cos(radians(angleOA)), OA * std::sin(radians(angleOA))}; }
    QPointF ab() const { return {AB * std::cos(radians(angleAB)), AB * std::sin(radians(angleAB))}; }
    QPointF point1(int alfa) const { return a() * fraction(alfa); }
    QPointF point2(int alfa) const { return a() + ab() * fraction(alfa); }
    QPointF pointE(int alfa) const { return (a() + ab()) * fraction(alfa); }
};

const Segments kDefaults{86, 55, 112, -27};
// Up and to the left of the origin, well apart from the default curves.
const Segments kTyped{120.5, 150, 60, 30};

// The colour that the plot window shows at a curve point, in the user
// coordinates of a ratio of 0.55: the axes cross at (260, 137.5) and the
// curves' y axis points up. Colours as names, "#000080", for readable failures.
QString shownAt(windows::Form4 &form, QPointF curve)
{
    const QImage shown = form.grab().toImage();
    const QPointF pixel = form.drawing().toPixels(static_cast<float>(260 + curve.x()),
                                                  static_cast<float>(137.5 - curve.y()));
    return testing_support::pixelAt(shown, pixel).name();
}

QString palette(int index) { return toolkit::paletteColor(index).name(); }

class RoadTest : public testing_support::ProgramTest {};

TEST_F(RoadTest, TitleCalibrationConstantsPlotNewConstantsClearAndEnd)
{
    app::Registry &program = registry();
    showAndSettle(windows::WindowName::Form1);
    ASSERT_EQ(program.current(), &program.form1());
    EXPECT_FALSE(program.form1().isMaximized());

    click(program.form1().Command1); // "AVANTI"
    ASSERT_TRUE(program.hasForm2());
    windows::Form2 &calibration = program.form2();
    ASSERT_EQ(program.current(), &calibration);
    EXPECT_TRUE(calibration.isMaximized());
    EXPECT_TRUE(program.form1().isVisible()); // stays open underneath

    // The bar has the focus: one Right key sets the lowest accepted ratio.
    ASSERT_EQ(QApplication::focusWidget(), calibration.HScroll1);
    QTest::keyClick(calibration.HScroll1, Qt::Key_Right);
    EXPECT_EQ(calibration.HScroll1->value(), 2);
    EXPECT_EQ(registry().shared().Incr, 0.55);
    EXPECT_EQ(calibration.Text1->text(), QStringLiteral("0,55"));

    click(calibration.Command1); // "OK - continua"
    ASSERT_TRUE(program.hasForm3());
    windows::Form3 &constants = program.form3();
    ASSERT_EQ(program.current(), &constants);
    EXPECT_TRUE(constants.isMaximized());
    EXPECT_EQ(constants.Text1->text(), QStringLiteral("86"));
    EXPECT_EQ(constants.Text2->text(), QStringLiteral("55"));
    EXPECT_EQ(constants.Text3->text(), QStringLiteral("112"));
    EXPECT_EQ(constants.Text4->text(), QStringLiteral("-27"));

    click(constants.Command2); // "AVANTI"
    ASSERT_TRUE(program.hasForm4());
    windows::Form4 &plot = program.form4();
    ASSERT_EQ(program.current(), &plot);
    ASSERT_TRUE(plot.isMaximized());
    // The first tracing: points 1 and 2 in palette 1, point E in palette 2.
    EXPECT_EQ(shownAt(plot, kDefaults.point1(30)), palette(1));
    EXPECT_EQ(shownAt(plot, kDefaults.point2(30)), palette(1));
    EXPECT_EQ(shownAt(plot, kDefaults.pointE(30)), palette(2));

    click(plot.Command1); // "RIPRENDI i dati"
    ASSERT_EQ(program.current(), &constants);
    EXPECT_EQ(constants.Text1->text(), QStringLiteral("86")); // not loaded again
    retype(constants.Text1, QStringLiteral("120,5"));
    retype(constants.Text2, QStringLiteral("150"));
    retype(constants.Text3, QStringLiteral("60"));
    retype(constants.Text4, QStringLiteral("30"));

    click(constants.Command2); // "AVANTI"
    ASSERT_EQ(program.current(), &plot);
    EXPECT_EQ(registry().shared().VALa, toolkit::NumberOrText(120.5));
    // The new curves in the next colours, over the old ones, which stay.
    EXPECT_EQ(shownAt(plot, kTyped.point1(30)), palette(2));
    EXPECT_EQ(shownAt(plot, kTyped.point2(30)), palette(2));
    EXPECT_EQ(shownAt(plot, kTyped.pointE(60)), palette(3));
    EXPECT_EQ(shownAt(plot, kDefaults.point1(30)), palette(1));
    EXPECT_EQ(shownAt(plot, kDefaults.pointE(30)), palette(2));

    click(plot.Command2); // clear, and draw the present constants anew
    const QString empty = plot.surface().palette().color(plot.surface().backgroundRole()).name();
    EXPECT_EQ(shownAt(plot, kDefaults.point1(30)), empty);
    EXPECT_EQ(shownAt(plot, kDefaults.pointE(30)), empty);
    EXPECT_EQ(shownAt(plot, kTyped.point1(30)), palette(3));
    EXPECT_EQ(shownAt(plot, kTyped.pointE(60)), palette(4));

    EXPECT_TRUE(messages().texts.isEmpty()) << messages().texts.join(QLatin1Char('|')).toStdString();

    click(plot.Command3); // "ESCI"
    EXPECT_TRUE(program.endRequested());
    for (const QWidget *window : {static_cast<QWidget *>(&program.form1()), static_cast<QWidget *>(&calibration),
                                  static_cast<QWidget *>(&constants), static_cast<QWidget *>(&plot)})
        EXPECT_FALSE(window->isVisible());
}

} // namespace
