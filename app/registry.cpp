#include "app/registry.h"

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <QCoreApplication>

namespace app {

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

Registry::~Registry() = default;

template <typename Form> Form &Registry::get(std::unique_ptr<Form> &slot)
{
    if (!slot) {
        slot = std::make_unique<Form>();
        toolkit::Window *window = slot.get();
        QObject::connect(window, &toolkit::Window::activatedByToolkit, window,
                         [this, window] { activated(window); });
        QObject::connect(window, &toolkit::Window::hiddenByToolkit, window, [this, window] { hidden(window); });
    }
    return *slot;
}

windows::Form1 &Registry::form1() { return get(m_form1); }
windows::Form2 &Registry::form2() { return get(m_form2); }
windows::Form3 &Registry::form3() { return get(m_form3); }
windows::Form4 &Registry::form4() { return get(m_form4); }

void Registry::show(toolkit::Window &window)
{
    window.showRequest();
}

void Registry::activated(toolkit::Window *window)
{
    if (m_ended || window == m_current)
        return;
    m_current = window;
    window->Form_Activate();
}

void Registry::hidden(toolkit::Window *window)
{
    // A window closed through its title bar is no longer current: showing it
    // again is a real activation.
    if (window == m_current)
        m_current = nullptr;
}

void Registry::end()
{
    m_ended = true;
    toolkit::Window *const windows[] = {m_form1.get(), m_form2.get(), m_form3.get(), m_form4.get()};
    for (toolkit::Window *window : windows) {
        if (window != nullptr)
            window->hide();
    }
    QCoreApplication::exit(0);
}

void Registry::reset()
{
    m_current = nullptr;
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
    m_ended = false;
}

} // namespace app
