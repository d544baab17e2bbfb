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

namespace {

template <typename Form, typename... Reads>
Form &made(std::unique_ptr<Form> &slot, toolkit::ActivationTracker &tracker, windows::Navigator &navigator,
           Reads &...reads)
{
    if (!slot) {
        slot = std::make_unique<Form>(navigator, reads...);
        tracker.track(*slot);
    }
    return *slot;
}

} // namespace

TestWindows::TestWindows() = default;

TestWindows::~TestWindows()
{
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
}

windows::Form1 &TestWindows::form1() { return made(m_form1, m_tracker, *this); }
windows::Form2 &TestWindows::form2() { return made(m_form2, m_tracker, *this); }
windows::Form3 &TestWindows::form3() { return made(m_form3, m_tracker, *this); }

windows::Form4 &TestWindows::form4()
{
    windows::Form2 &calibration = form2();
    return made(m_form4, m_tracker, *this, calibration, form3());
}

void TestWindows::show(windows::WindowName window)
{
    showRequests.push_back(window);
    switch (window) {
    case windows::WindowName::Form1:
        form1().showRequest();
        break;
    case windows::WindowName::Form2:
        form2().showRequest();
        break;
    case windows::WindowName::Form3:
        form3().showRequest();
        break;
    case windows::WindowName::Form4:
        form4().showRequest();
        break;
    }
}

void TestWindows::end()
{
    m_ended = true;
    m_tracker.stop();
    for (toolkit::Window *window : {static_cast<toolkit::Window *>(m_form1.get()),
                                    static_cast<toolkit::Window *>(m_form2.get()),
                                    static_cast<toolkit::Window *>(m_form3.get()),
                                    static_cast<toolkit::Window *>(m_form4.get())}) {
        if (window != nullptr)
            window->hide();
    }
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

QString ScriptedSaveDialog::getSaveFileName(const QString &caption, const QString &directory, const QString &filters,
                                            QString *selectedFilter)
{
    ++asked;
    askedCaption = caption;
    askedDirectory = directory;
    offeredFilters = filters;
    if (selectedFilter != nullptr)
        *selectedFilter = answerFilter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : answerFilter;
    return answerPath;
}

void rightClickDrawing(windows::Form4 &form, const std::function<void(QMenu &)> &look, std::optional<QPoint> spot)
{
    const QPoint at = spot.value_or(form.surface().rect().center() + QPoint(300, 0));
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

void acceptDefaultConstants(windows::Form2 &calibration, windows::Form3 &constants)
{
    calibration.Incr = 0.55;
    constants.VALa = 86.0;
    constants.VALb = 55.0;
    constants.VALc = 112.0;
    constants.VALd = -27.0;
}

} // namespace testing_support
