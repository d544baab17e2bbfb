// The calibration window, driven as the user drives it: keys on the focused
// scroll bar, clicks on its arrows and track, a dragged thumb and clicks on
// the buttons; the drawing is checked on the surface's pixels.

#include "plot/calibration.h"
#include "plot/precision.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "toolkit/rasterizer.h"
#include "toolkit/surface.h"
#include "toolkit/window.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "document/records.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::pixelAt;
using testing_support::processEvents;
using windows::Form2;
using windows::WindowName;

const QString kRefusal = QStringLiteral("Impostare la risoluzione SCHERMO");
const QColor kRed = QColor::fromRgb(0x800000);
// Two axes and the circle's points.
constexpr std::size_t kItemsPerPass = plot::kCalibrationPoints + 2;

// Where a point of the circle at the given angle lies on the surface's pixels,
// under the user size that the last pass set.
QPointF circlePixel(Form2 &form, double degrees)
{
    const double angle = static_cast<double>(form.values.P1) * degrees;
    const float x = plot::toSingle(static_cast<double>(form.values.CX) + std::cos(angle) * plot::kCalibrationRadius);
    const float y = plot::toSingle(static_cast<double>(form.values.CY) + std::sin(angle) * plot::kCalibrationRadius);
    return form.drawing().toPixels(x, y);
}

// The ratio of each pass the window's drawing keeps, in order.
std::vector<double> ratiosOf(Form2 &form)
{
    std::vector<double> ratios;
    for (const toolkit::DrawingModel::Entry &entry : form.drawing().model().entries()) {
        const auto *pass = dynamic_cast<const document::CalibrationRecord *>(entry.group->record());
        ratios.push_back(pass != nullptr ? pass->ratio : -1);
    }
    return ratios;
}

QColor pixelOf(Form2 &form, QPointF pixel) { return pixelAt(form.drawing().image(), pixel); }

QColor background(Form2 &form)
{
    const toolkit::Surface &s = form.surface();
    return s.palette().color(s.backgroundRole());
}

QPoint centreOf(const QScrollBar &bar, QStyle::SubControl part)
{
    return testing_support::scrollBarPart(bar, part).center();
}

class Form2Window : public testing_support::WindowTest {
protected:
    // The calibration window as the title window opens it.
    Form2 &openForm2()
    {
        showAndSettle(WindowName::Form2);
        return program().form2();
    }

    // Whether the constants window was asked for, not only made.
    bool constantsWindowAsked()
    {
        return std::find(program().showRequests.begin(), program().showRequests.end(), WindowName::Form3)
               != program().showRequests.end();
    }

    // "OK - continua" refused the ratio: the message, in the program's box,
    // and no constants window.
    void expectRefused()
    {
        EXPECT_EQ(messages().texts, QStringList{kRefusal});
        EXPECT_EQ(messages().lastTitle, QStringLiteral("MORVELTA"));
        EXPECT_FALSE(program().hasForm3());
        EXPECT_FALSE(constantsWindowAsked());
    }
};

TEST_F(Form2Window, OpensMaximizedWithTheBarFocusedAndTheDesignedTabOrder)
{
    Form2 &form = program().form2();
    EXPECT_EQ(form.Text1->text(), QStringLiteral("Text1"));
    EXPECT_EQ(program().shared().Incr, 0.0);

    showAndSettle(WindowName::Form2);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form2"));
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.normalGeometry().size(), QSize(toolkit::twipsToPixels(9855), toolkit::twipsToPixels(6840)));
    EXPECT_EQ(program().current(), &form);

    const QWidget *const order[] = {form.HScroll1, form.Text1, form.Command1, form.Command2, form.Command3,
                                    form.HScroll1};
    for (const QWidget *expected : order) {
        ASSERT_EQ(QApplication::focusWidget(), expected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(Form2Window, FirstActivationSetsTheLowestRatioAndRefusesToGoOn)
{
    Form2 &form = openForm2();
    EXPECT_EQ(program().shared().Incr, 0.51);
    EXPECT_EQ(form.Text1->text(), QStringLiteral("0,51"));
    EXPECT_EQ(form.HScroll1->value(), 1);
    EXPECT_EQ(form.values.P1, 0.01745329238474369F);
    EXPECT_EQ(form.drawing().itemCount(), kItemsPerPass);

    // The instruction button only takes the focus.
    click(form.Command2);
    EXPECT_EQ(QApplication::focusWidget(), form.Command2);
    EXPECT_EQ(program().shared().Incr, 0.51);
    EXPECT_EQ(form.drawing().itemCount(), kItemsPerPass);
    EXPECT_TRUE(messages().texts.isEmpty());

    messages().lastTitle.clear();
    click(form.Command1);
    expectRefused();
    EXPECT_EQ(program().shared().Incr, 0.51);
    EXPECT_EQ(form.drawing().itemCount(), kItemsPerPass);
}

// One change of the bar, by the keyboard or the mouse, from a start position
// reached with the Right arrow key.
enum class Input { RightKey, LeftKey, EndKey, RightArrowClick, LeftArrowClick, TroughClick };

struct BarCase {
    const char *name;
    int start;
    Input input;
    int position;
    const char *shown;
    bool cleared;
    bool accepted;
};

// gtest names a case by its row.
void PrintTo(const BarCase &c, std::ostream *out) { *out << c.name; }

class Form2BarChange : public Form2Window, public ::testing::WithParamInterface<BarCase> {};

void give(Form2 &form, Input input)
{
    QScrollBar &bar = *form.HScroll1;
    switch (input) {
    case Input::RightKey:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        break;
    case Input::LeftKey:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        break;
    case Input::EndKey:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        break;
    case Input::RightArrowClick:
        QTest::mouseClick(&bar, Qt::LeftButton, {}, centreOf(bar, QStyle::SC_ScrollBarAddLine));
        break;
    case Input::LeftArrowClick:
        QTest::mouseClick(&bar, Qt::LeftButton, {}, centreOf(bar, QStyle::SC_ScrollBarSubLine));
        break;
    case Input::TroughClick:
        QTest::mouseClick(&bar, Qt::LeftButton, {}, centreOf(bar, QStyle::SC_ScrollBarAddPage));
        break;
    }
    processEvents();
}

TEST_P(Form2BarChange, SetsTheRatioAndRedrawsClearingOnlyWhenItFalls)
{
    const BarCase &c = GetParam();
    Form2 &form = openForm2();
    ASSERT_EQ(QApplication::focusWidget(), form.HScroll1);
    for (int position = 1; position < c.start; ++position)
        give(form, Input::RightKey);
    ASSERT_EQ(form.HScroll1->value(), c.start);

    // A point of the figure now shown that lies on neither axis nor on the
    // figure about to be drawn.
    const QPointF earlier = circlePixel(form, 300);
    ASSERT_EQ(pixelOf(form, earlier), kRed);
    const std::size_t itemsBefore = form.drawing().itemCount();
    const std::size_t passesBefore = form.drawing().model().groupCount();

    give(form, c.input);
    EXPECT_EQ(form.HScroll1->value(), c.position);
    EXPECT_EQ(program().shared().Incr, plot::ratioForPosition(c.position));
    EXPECT_EQ(form.Text1->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(form.drawing().itemCount(), c.cleared ? kItemsPerPass : itemsBefore + kItemsPerPass);
    EXPECT_EQ(pixelOf(form, earlier), c.cleared ? background(form) : kRed);
    EXPECT_EQ(pixelOf(form, circlePixel(form, 300)), kRed);
    // Each pass is one group of the drawing, which notes the ratio it was drawn at.
    const toolkit::DrawingModel &model = form.drawing().model();
    EXPECT_EQ(model.groupCount(), c.cleared ? 1U : passesBefore + 1);
    const auto *pass = model.isEmpty() ? nullptr
                                       : dynamic_cast<const document::CalibrationRecord *>(
                                             model.entries().back().group->record());
    EXPECT_NE(pass, nullptr);
    if (pass != nullptr) {
        EXPECT_EQ(pass->ratio, program().shared().Incr);
    }

    messages().lastTitle.clear();
    click(form.Command1);
    if (c.accepted) {
        EXPECT_TRUE(messages().texts.isEmpty());
        ASSERT_TRUE(program().hasForm3());
        EXPECT_TRUE(program().form3().isVisible());
        EXPECT_EQ(program().current(), &program().form3());
    } else {
        expectRefused();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Form2BarChange,
    ::testing::Values(BarCase{"RightKeyFrom1", 1, Input::RightKey, 2, "0,55", false, true},
                      BarCase{"RightArrowClickFrom1", 1, Input::RightArrowClick, 2, "0,55", false, true},
                      BarCase{"TroughClickFrom1", 1, Input::TroughClick, 2, "0,55", false, true},
                      BarCase{"EndKeyFrom1", 1, Input::EndKey, 30, "1,11", false, true},
                      BarCase{"LeftKeyFrom2", 2, Input::LeftKey, 1, "0,53", true, false},
                      BarCase{"LeftArrowClickFrom3", 3, Input::LeftArrowClick, 2, "0,55", true, true}),
    [](const ::testing::TestParamInfo<BarCase> &row) { return std::string(row.param.name); });

struct ScaleCase {
    const char *name;
    bool toTheEnd;
    float height;
    float centreY;
};

void PrintTo(const ScaleCase &c, std::ostream *out) { *out << c.name; }

class Form2Scale : public Form2Window, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(Form2Scale, DrawsAxesAndCircleWhereTheUserCoordinatesPutThem)
{
    const ScaleCase &c = GetParam();
    Form2 &form = openForm2();
    std::size_t itemsBefore = 0;
    if (c.toTheEnd) {
        itemsBefore = form.drawing().itemCount();
        give(form, Input::EndKey);
    }
    const toolkit::Drawing &d = form.drawing();
    EXPECT_EQ(d.userWidth(), 146367.359375F);
    EXPECT_EQ(d.userHeight(), c.height);
    EXPECT_EQ(form.values.CX, 93183.6796875F);
    EXPECT_EQ(form.values.CY, c.centreY);
    EXPECT_EQ(d.itemCount(), itemsBefore + kItemsPerPass);

    // The points come after the axes: the rightmost one lies on the
    // horizontal axis and the top one on the vertical axis.
    const float radius = static_cast<float>(plot::kCalibrationRadius);
    const float cx = form.values.CX;
    const float cy = form.values.CY;
    EXPECT_EQ(pixelOf(form, d.toPixels(cx + radius, cy)), kRed);
    EXPECT_EQ(pixelOf(form, d.toPixels(cx, cy - radius)), kRed);
    EXPECT_EQ(pixelOf(form, d.toPixels(cx - radius, cy)), kRed);

    const QColor foreground = form.surface().palette().color(QPalette::WindowText);
    EXPECT_EQ(pixelOf(form, d.toPixels(cx, c.height * 0.999F)), foreground);
    EXPECT_EQ(pixelOf(form, d.toPixels(d.userWidth() * 0.001F, cy)), foreground);
    // Inside the circle, off the axes, nothing is drawn.
    EXPECT_EQ(pixelOf(form, d.toPixels(cx + radius / 2, cy + radius / 2)), background(form));
}

INSTANTIATE_TEST_SUITE_P(Ratios, Form2Scale,
                         ::testing::Values(ScaleCase{"Activation", false, 74647.3515625F, 37323.67578125F},
                                           ScaleCase{"Position30", true, 162467.765625F, 81233.8828125F}),
                         [](const ::testing::TestParamInfo<ScaleCase> &row) { return std::string(row.param.name); });

TEST_F(Form2Window, DraggedThumbRedrawsOnceAtTheRelease)
{
    Form2 &form = openForm2();
    QScrollBar &bar = *form.HScroll1;
    const std::size_t itemsBefore = form.drawing().itemCount();
    QSignalSpy changes(&bar, &QScrollBar::valueChanged);

    const QPoint thumb = centreOf(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(&bar, thumb + QPoint(step * bar.width() / 4, 0));
    processEvents();
    EXPECT_EQ(program().shared().Incr, 0.51);
    EXPECT_EQ(form.drawing().itemCount(), itemsBefore);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb + QPoint(bar.width(), 0));
    processEvents();

    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(bar.value(), 30);
    EXPECT_EQ(form.Text1->text(), QStringLiteral("1,11"));
    EXPECT_EQ(form.drawing().itemCount(), itemsBefore + kItemsPerPass);
}

TEST_F(Form2Window, ReturningSetsTheRatioBackAndLeavesTheBarWhereItWas)
{
    Form2 &form = openForm2();
    for (int press = 0; press < 3; ++press)
        give(form, Input::RightKey);
    ASSERT_EQ(program().shared().Incr, plot::ratioForPosition(4));
    click(form.Command1);
    ASSERT_EQ(program().current(), &program().form3());
    const std::size_t itemsBefore = form.drawing().itemCount();

    showAndSettle(WindowName::Form2);
    EXPECT_EQ(program().current(), &form);
    EXPECT_EQ(program().shared().Incr, 0.51);
    EXPECT_EQ(form.Text1->text(), QStringLiteral("0,51"));
    EXPECT_EQ(form.HScroll1->value(), 4);
    // Drawn over what the surface showed: the passes at the bar's ratios
    // stay, and the new pass at 0,51 takes the place of the first one, which
    // it covers pixel for pixel.
    EXPECT_EQ(form.drawing().itemCount(), itemsBefore);
    EXPECT_EQ(ratiosOf(form), (std::vector<double>{plot::ratioForPosition(2), plot::ratioForPosition(3),
                                                   plot::ratioForPosition(4), 0.51}));

    click(form.Command1);
    EXPECT_EQ(messages().texts, QStringList{kRefusal});
    EXPECT_EQ(program().current(), &form);
}

TEST_F(Form2Window, ActivationsAtOneRatioKeepOnePassAndTheSamePixels)
{
    Form2 &form = openForm2();
    give(form, Input::RightKey);
    const auto visit = [this, &form] {
        showAndSettle(WindowName::Form3);
        ASSERT_EQ(program().current(), &program().form3());
        showAndSettle(WindowName::Form2);
        ASSERT_EQ(program().current(), &form);
    };
    visit();
    const QImage once = form.drawing().image().copy();
    const std::size_t bytes = form.drawing().model().bytes();
    for (int again = 0; again < 5; ++again)
        visit();
    // The pass at the bar's ratio, then one pass at 0,51: the first one and
    // each later one gave way to the next.
    EXPECT_EQ(ratiosOf(form), (std::vector<double>{plot::ratioForPosition(2), 0.51}));
    EXPECT_EQ(form.drawing().itemCount(), 2 * kItemsPerPass);
    EXPECT_EQ(form.drawing().model().bytes(), bytes);
    EXPECT_EQ(form.drawing().image(), once);

    // The image is what the passes kept draw, the one at 0,51 over the other.
    toolkit::Rasterizer fresh;
    fresh.reset(form.drawing().image().size(), form.drawing().pixelRatio(), form.drawing().background());
    fresh.draw(form.drawing().model());
    EXPECT_EQ(form.drawing().image(), fresh.image());
}

TEST_F(Form2Window, PlotWindowScalesByTheRatioLastSet)
{
    Form2 &form = openForm2();
    for (int press = 0; press < 5; ++press)
        give(form, Input::RightKey);
    click(form.Command1);
    windows::Form4 &plot = program().form4();
    showAndSettle(WindowName::Form4);
    ASSERT_EQ(program().current(), &plot);
    EXPECT_EQ(plot.drawing().userHeight(), plot::userHeight(plot::ratioForPosition(6), 500));

    showAndSettle(WindowName::Form2);
    showAndSettle(WindowName::Form4);
    ASSERT_EQ(program().current(), &plot);
    EXPECT_EQ(plot.drawing().userHeight(), plot::userHeight(0.51, 500));
}

TEST_F(Form2Window, EsciEndsTheProgram)
{
    Form2 &form = openForm2();
    click(form.Command3);
    EXPECT_TRUE(program().endRequested());
    EXPECT_FALSE(form.isVisible());
}

} // namespace
