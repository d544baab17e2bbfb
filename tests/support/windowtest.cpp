/*
 * Gives window tests a set of windows of their own. A show request is noted first and then passed
 * to the window set. The fixture builds a new TestWindows after the base settings are in place and
 * destroys it before they are put back.
 */
#include "windowtest.h"

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "toolkit/surface.h"
#include "windows/form4.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

namespace testing_support {

TestWindows::TestWindows() = default;

TestWindows::~TestWindows() = default;

void TestWindows::show(windows::WindowName window)
{
    showRequests.push_back(window);
    m_windows.window(window).showRequest();
}

void TestWindows::end()
{
    m_ended = true;
    // The tracker stops before the windows hide, so activation changes caused by the hiding find
    // it already stopped.
    m_tracker.stop();
    m_windows.hideAll();
}

void WindowTest::SetUp()
{
    WidgetTest::SetUp();
    m_program.emplace();
}

void WindowTest::TearDown()
{
    m_program.reset();
    WidgetTest::TearDown();
}

void WindowTest::showAndSettle(windows::WindowName window)
{
    program().show(window);
    processEvents();
}

void rightClickDrawing(windows::Form4 &form, const std::function<void(QMenu &)> &look, std::optional<QPoint> spot)
{
    const QPoint at = spot.value_or(form.surface().rect().center() + QPoint(300, 0));
    // Queued before the event is sent, because a menu that runs its own event loop keeps sendEvent
    // from returning until it closes.
    QTimer::singleShot(0, [&look] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            ADD_FAILURE() << "no context menu opened";
            return;
        }
        look(*menu);
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.surface().mapToGlobal(at));
    QApplication::sendEvent(&form.surface(), &event);
    processEvents();
}

void acceptDefaultConstants(document::SharedValues &shared)
{
    shared.Incr = 0.55;
    shared.VALa = 86.0;
    shared.VALb = 55.0;
    shared.VALc = 112.0;
    shared.VALd = -27.0;
}

} // namespace testing_support
