#include "app/registry.h"

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <QCoreApplication>

namespace app {

Registry::Registry() = default;

// The plot window reads the other two: it goes first.
Registry::~Registry()
{
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
}

template <typename Form, typename... Reads> Form &Registry::get(std::unique_ptr<Form> &slot, Reads &...reads)
{
    if (!slot) {
        slot = std::make_unique<Form>(*this, reads...);
        m_tracker.track(*slot);
    }
    return *slot;
}

windows::Form1 &Registry::form1() { return get(m_form1); }
windows::Form2 &Registry::form2() { return get(m_form2); }
windows::Form3 &Registry::form3() { return get(m_form3); }

windows::Form4 &Registry::form4()
{
    // The plot window reads the calibration ratio and the constants (and a
    // lesson it opens writes them), so the two windows exist before it; on
    // the program's road they always do.
    windows::Form2 &calibration = form2();
    windows::Form3 &constants = form3();
    return get(m_form4, calibration, constants);
}

toolkit::Window &Registry::window(windows::WindowName name)
{
    switch (name) {
    case windows::WindowName::Form1:
        return form1();
    case windows::WindowName::Form2:
        return form2();
    case windows::WindowName::Form3:
        return form3();
    case windows::WindowName::Form4:
        break;
    }
    return form4();
}

void Registry::show(windows::WindowName name)
{
    window(name).showRequest();
}

void Registry::showSetUp(windows::WindowName name)
{
    toolkit::Window &shown = window(name);
    m_tracker.adopt(shown);
    shown.showRequest();
}

void Registry::end()
{
    m_ended = true;
    m_tracker.stop();
    // Not const: hiding changes the windows (cppcheck cannot see Qt's headers).
    // cppcheck-suppress constVariable
    toolkit::Window *const windows[] = {m_form1.get(), m_form2.get(), m_form3.get(), m_form4.get()};
    for (toolkit::Window *open : windows) {
        if (open != nullptr)
            open->hide();
    }
    QCoreApplication::exit(0);
}

} // namespace app
