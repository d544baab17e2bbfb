#pragma once


#include <memory>

namespace toolkit {
class Window;
}

namespace windows {
class Form1;
class Form2;
class Form3;
class Form4;
} // namespace windows

namespace app {

// The one instance of each window, created on first use and kept until the
// program ends, and the rule of when a window's activation set-up runs.
//
// Qt reports a window activation also when the program regains the focus from
// another program, and, under a window manager, when a message box over the
// window closes. Neither is a change of the program's current window, so the
// registry keeps that window and runs Form_Activate only when it changes.
// A switch that the window system makes while a message box is open waits
// until the handler that showed the box is done.
class Registry {
public:
    static Registry &instance();

    windows::Form1 &form1();
    windows::Form2 &form2();
    windows::Form3 &form3();
    windows::Form4 &form4();

    // Which instances exist so far.
    bool hasForm2() const { return m_form2 != nullptr; }
    bool hasForm3() const { return m_form3 != nullptr; }
    bool hasForm4() const { return m_form4 != nullptr; }

    // Show request: shows the window non-modally and makes it active.
    void show(toolkit::Window &window);
    // End request: closes every window at once and ends the program.
    void end();
    bool endRequested() const { return m_ended; }

    // The program's current window, or nullptr when none is.
    toolkit::Window *current() const { return m_current; }

    // Forgets every window, as at the program's start; for the tests.
    void reset();

    ~Registry();

private:
    Registry();
    template <typename Form> Form &get(std::unique_ptr<Form> &slot);
    void activated(toolkit::Window *window);
    void hidden(const toolkit::Window *window);
    void boxesClosed();

    std::unique_ptr<windows::Form1> m_form1;
    std::unique_ptr<windows::Form2> m_form2;
    std::unique_ptr<windows::Form3> m_form3;
    std::unique_ptr<windows::Form4> m_form4;
    toolkit::Window *m_current = nullptr;
    // A window that the window system activated while a message box was
    // open; it becomes current once the handler that showed the box is done.
    toolkit::Window *m_pending = nullptr;
    bool m_ended = false;
};

inline Registry &registry() { return Registry::instance(); }

} // namespace app
