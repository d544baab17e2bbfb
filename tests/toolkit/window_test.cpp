#include "toolkit/window.h"

#include "support.h"
#include "toolkit/button.h"

#include <QLabel>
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
