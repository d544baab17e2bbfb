// The guide: F1 and "Guida" open it beside the plot window, without a set-up
// or a change; it names every key of the plot window, fits a small screen and
// closes with Escape.

#include "document/guidetext.h"
#include "toolkit/button.h"
#include "windowtest.h"
#include "windows/form4.h"
#include "windows/guide.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

using testing_support::processEvents;

class GuideTest : public testing_support::PlotWindowTest {};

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

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every key of the plot window's actions is in the guide and in both manual
// pages, as a user reads it (Shift is "Maiusc" on an Italian keyboard).
TEST_F(GuideTest, TheGuideAndTheManualPagesNameEveryKeyOfThePlotWindow)
{
    windows::Form4 &form = open();
    QTextDocument read;
    read.setHtml(document::text::guide());
    const struct {
        const char *what;
        QString text;
        bool italian;
    } readers[] = {
        {"the guide", read.toPlainText(), true},
        {"the manual page", fileText(QStringLiteral(MORVELTA_DATA_DIR "/morvelta.1")), false},
        {"the Italian manual page", fileText(QStringLiteral(MORVELTA_DATA_DIR "/morvelta.it.1")), true},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.what);
        ASSERT_FALSE(reader.text.isEmpty());
        int keys = 0;
        for (const QAction *action : form.actions()) {
            for (const QKeySequence &key : action->shortcuts()) {
                QString named = key.toString();
                if (reader.italian)
                    named.replace(QStringLiteral("Shift"), QStringLiteral("Maiusc"));
                EXPECT_TRUE(reader.text.contains(named)) << named.toStdString();
                ++keys;
            }
        }
        EXPECT_GE(keys, 15);
    }
}

} // namespace
