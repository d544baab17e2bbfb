// The guide: F1 and "Guida" open it beside the plot window, without a set-up
// or a change; it names every key of the plot window, fits a small screen and
// closes with Escape.

#include "document/guidetext.h"
#include "toolkit/button.h"
#include "windowtest.h"
#include "windows/form4.h"
#include "windows/guide.h"

#include <QAction>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

using testing_support::processEvents;

class GuideTest : public testing_support::PlotWindowTest<testing_support::ScriptedSaveDialog> {};

TEST_F(GuideTest, F1OpensTheGuideWithoutASetUpAndEscapeClosesIt)
{
    windows::Form4 &form = open();
    const std::size_t items = form.drawing().itemCount();
    const auto colour = program().shared().Miocolor;
    QTest::keyClick(form.Command3, Qt::Key_F1);
    processEvents();
    windows::Guide *guide = form.guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->windowTitle(), QStringLiteral("Guida di MORVELTA"));
    EXPECT_FALSE(guide->isModal());
    EXPECT_LE(guide->width(), 1024);
    EXPECT_LE(guide->height(), 768);
    EXPECT_EQ(program().current(), &form); // not one of the four windows

    QTest::keyClick(guide->Text, Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(form.drawing().itemCount(), items);
    EXPECT_EQ(program().shared().Miocolor, colour);
    EXPECT_EQ(program().current(), &form);
}

// Every key of the plot window's actions is in the guide, as a user reads it.
TEST_F(GuideTest, TheGuideNamesEveryKeyOfThePlotWindow)
{
    windows::Form4 &form = open();
    QTextDocument read;
    read.setHtml(document::text::guide());
    const QString guide = read.toPlainText();
    int keys = 0;
    for (const QAction *action : form.actions()) {
        for (const QKeySequence &key : action->shortcuts()) {
            const QString named = key.toString().replace(QStringLiteral("Shift"), QStringLiteral("Maiusc"));
            EXPECT_TRUE(guide.contains(named)) << named.toStdString();
            ++keys;
        }
    }
    EXPECT_GE(keys, 15);
}

} // namespace
