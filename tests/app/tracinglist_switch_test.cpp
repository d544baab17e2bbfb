// The list of tracings with the program's real windows: the window system
// switching to it and back to the plot window is no change of the program's
// window, so no set-up runs and no tracing is added; a real switch through
// another of the four windows still runs it.

#include "programtest.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/tracinglist.h"

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <qpa/qwindowsysteminterface.h>

namespace {

using testing_support::processEvents;
using windows::WindowName;

void systemActivates(QWidget *window)
{
    QWindowSystemInterface::handleWindowActivated(window != nullptr ? window->windowHandle() : nullptr);
    processEvents();
}

class TracingListSwitch : public testing_support::ProgramTest {};

TEST_F(TracingListSwitch, SwitchingToTheListAndBackRunsNoSetUp)
{
    testing_support::acceptDefaultConstants(registry());
    showAndSettle(WindowName::Form3);
    showAndSettle(WindowName::Form4);
    windows::Form4 &plot = registry().form4();
    QTest::keyClick(plot.Command3, Qt::Key_L, Qt::ControlModifier);
    processEvents();
    windows::TracingList *list = plot.tracingList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(QApplication::activeWindow(), list);
    const std::size_t drawn = plot.drawing().itemCount();
    const std::int16_t colour = registry().shared().Miocolor;

    const struct {
        const char *tag;
        std::vector<QWidget *> switches;
    } cases[] = {
        {"to the plot window and back to the list", {&plot, list, &plot}},
        {"away to another program and back to the list", {nullptr, list}},
        {"back and forth a few times", {list, &plot, list, &plot, list}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        for (QWidget *window : c.switches)
            systemActivates(window);
        EXPECT_EQ(registry().current(), &plot);
        EXPECT_EQ(plot.drawing().itemCount(), drawn);
        EXPECT_EQ(registry().shared().Miocolor, colour);
        EXPECT_TRUE(list->isVisible());
    }
    EXPECT_EQ(list->rows->model()->rowCount(), 1);

    // Through the constants window it is a real switch: a new activation.
    systemActivates(&registry().form3());
    systemActivates(list);
    systemActivates(&plot);
    EXPECT_EQ(plot.drawing().itemCount(), drawn + 2 + 3 * 91);
    EXPECT_EQ(list->rows->model()->rowCount(), 2); // the list followed
}

TEST_F(TracingListSwitch, TheListGoesWithTheProgramsEnd)
{
    testing_support::acceptDefaultConstants(registry());
    showAndSettle(WindowName::Form4);
    registry().form4().showTracingList();
    processEvents();
    windows::TracingList *list = registry().form4().tracingList();
    ASSERT_TRUE(list->isVisible());
    registry().end();
    processEvents();
    EXPECT_FALSE(list->isVisible());
}

} // namespace
