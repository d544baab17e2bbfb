#include "toolkit/window.h"

#include "support.h"
#include "toolkit/button.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSignalSpy>
#include <QTest>

namespace {

class SampleWindow : public toolkit::Window {
public:
    SampleWindow() : Window(QStringLiteral("Prova"), QSize(6000, 3000), Opening::Normal)
    {
        shortLabel = addLabel(QStringLiteral("Breve"), {150, 150, 3000, 375});
        longLabel = addLabel(QStringLiteral("Una didascalia lunga che non sta su una riga sola"), {150, 900, 1500, 375});
        longLabel->setFont(toolkit::designedFont(QStringLiteral("MS Sans Serif"), 12, QFont::Normal, QFont::SansSerif));
        button = addButton(QStringLiteral("AVANTI"), {3000, 2000, 1500, 600});
    }

    QLabel *shortLabel = nullptr;
    QLabel *longLabel = nullptr;
    toolkit::Button *button = nullptr;
};

TEST(WindowLayout, TwipsBecomePixelsAtTheLogicalResolution)
{
    EXPECT_EQ(toolkit::twipsToPixels(1440), 96);
    EXPECT_EQ(toolkit::twipsToPixels(15), 1);
    EXPECT_EQ(toolkit::twipsToPixels(toolkit::Twips{3600, 5640, 2895, 855}), QRect(240, 376, 193, 57));
    SampleWindow window;
    EXPECT_EQ(window.size(), QSize(400, 200));
    EXPECT_EQ(window.button->geometry(), QRect(200, 133, 100, 40));
}

TEST(WindowLayout, ALabelKeepsItsPlaceAndGrowsDownOnlyWhenItsCaptionWraps)
{
    SampleWindow window;
    EXPECT_EQ(window.shortLabel->geometry(), QRect(10, 10, 200, 25));
    const QRect grown = window.longLabel->geometry();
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
    QTest::keyClick(window.button, Qt::Key_Return);
    QTest::keyClick(window.button, Qt::Key_Enter);
    QTest::keyClick(window.button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_FALSE(window.button->isDefault());
    EXPECT_FALSE(window.button->autoDefault());
}

} // namespace

namespace {

class BarWindow : public toolkit::Window {
public:
    BarWindow() : Window(QStringLiteral("Prova"), QSize(6000, 3000), Opening::Normal)
    {
        bar = addHScroll(1, 30, 1, {480, 1080, 5895, 255});
    }
    QScrollBar *bar = nullptr;
};

// Where on the bar a part of it lies.
QRect partOf(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

TEST(ScrollBar, EveryClickOnTheTrackStepsByOneWhicheverTheButton)
{
    BarWindow window;
    window.show();
    testing_support::processEvents();
    QScrollBar *bar = window.bar;
    int expected = 1;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton, Qt::MiddleButton}) {
        // Far to the right of the thumb, where a jump would land near the end.
        const QRect track = partOf(bar, QStyle::SC_ScrollBarAddPage);
        ASSERT_FALSE(track.isEmpty());
        QTest::mouseClick(bar, button, Qt::NoModifier, QPoint(track.right() - 2, track.center().y()));
        testing_support::processEvents();
        EXPECT_EQ(bar->value(), ++expected) << "button " << button;
    }
    // And back towards the start.
    const QRect before = partOf(bar, QStyle::SC_ScrollBarSubPage);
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
    const QPoint from = partOf(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint to(bar->width() - 5, from.y());
    QTest::mousePress(bar, Qt::MiddleButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(bar, from + (to - from) * step / 4);
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseRelease(bar, Qt::MiddleButton, Qt::NoModifier, to);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_GT(bar->value(), 20);
}

} // namespace
