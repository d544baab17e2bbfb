#include "app/registry.h"

#include "toolkit/messagebox.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <QApplication>

#include <utility>

namespace app {

Registry &Registry::instance()
{
    static Registry theRegistry;
    return theRegistry;
}

Registry::Registry()
{
    toolkit::MessageBox::setOnClosed([] { instance().boxesClosed(); });
}

Registry::~Registry()
{
    toolkit::MessageBox::setOnClosed(nullptr);
}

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
    if (m_ended)
        return;
    // The window system may still switch windows while a message box is open.
    // The handler that opened the box is suspended there, not finished, so the
    // switch waits until it is.
    if (toolkit::MessageBox::isOpen() || QApplication::activeModalWidget() != nullptr) {
        m_pending = window == m_current ? nullptr : window;
        return;
    }
    if (window == m_current)
        return;
    m_current = window;
    window->Form_Activate();
}

void Registry::hidden(const toolkit::Window *window)
{
    // A window closed through its title bar is no longer current: showing it
    // again is a real activation.
    if (window == m_current)
        m_current = nullptr;
    if (window == m_pending)
        m_pending = nullptr;
}

void Registry::boxesClosed()
{
    toolkit::Window *const window = std::exchange(m_pending, nullptr);
    // Queued: it runs once the event loop has the control again, after the
    // handler that showed the box, or is put off again by its next box.
    if (window != nullptr)
        QMetaObject::invokeMethod(window, [this, window] { activated(window); }, Qt::QueuedConnection);
}

void Registry::end()
{
    m_ended = true;
    // Not const: hiding changes the windows (cppcheck cannot see Qt's headers).
    // cppcheck-suppress constVariable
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
    m_pending = nullptr;
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
    m_ended = false;
}

} // namespace app
