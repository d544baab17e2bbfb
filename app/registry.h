#pragma once

#include "toolkit/activation.h"
#include "windows/navigator.h"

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
// program ends, each built with what it reads from the others; the show and
// end requests the windows make; and the tracker of the program's current
// window, which runs a window's activation set-up when it really changes.
class Registry final : public windows::Navigator {
public:
    Registry();
    ~Registry() override;
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    windows::Form1 &form1();
    windows::Form2 &form2();
    windows::Form3 &form3();
    windows::Form4 &form4();
    toolkit::Window &window(windows::WindowName name);

    // Which instances exist so far.
    bool hasForm2() const { return m_form2 != nullptr; }
    bool hasForm3() const { return m_form3 != nullptr; }
    bool hasForm4() const { return m_form4 != nullptr; }

    void show(windows::WindowName name) override;
    // A show request for a window that is set up already (the plot window
    // with a lesson at the start): it becomes current without its set-up.
    void showSetUp(windows::WindowName name);
    void end() override;
    bool endRequested() const { return m_ended; }

    // The program's current window, or nullptr when none is.
    toolkit::Window *current() const { return m_tracker.current(); }

private:
    template <typename Form, typename... Reads> Form &get(std::unique_ptr<Form> &slot, Reads &...reads);

    toolkit::ActivationTracker m_tracker;
    std::unique_ptr<windows::Form1> m_form1;
    std::unique_ptr<windows::Form2> m_form2;
    std::unique_ptr<windows::Form3> m_form3;
    std::unique_ptr<windows::Form4> m_form4;
    bool m_ended = false;
};

} // namespace app
