#pragma once

#include "toolkit/activation.h"
#include "windows/navigator.h"
#include "windows/windowset.h"

namespace app {

// The one instance of each window, created on first use and kept until the
// program ends, with the values they share; the show and end requests the
// windows make; and the tracker of the program's current window, which runs
// a window's activation set-up when it really changes.
class Registry final : public windows::Navigator {
public:
    Registry();
    ~Registry() override;
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    windows::Form1 &form1() { return m_windows.form1(); }
    windows::Form2 &form2() { return m_windows.form2(); }
    windows::Form3 &form3() { return m_windows.form3(); }
    windows::Form4 &form4() { return m_windows.form4(); }
    toolkit::Window &window(windows::WindowName name) { return m_windows.window(name); }
    document::SharedValues &shared() { return m_windows.shared(); }

    // Which instances exist so far.
    bool hasForm2() const { return m_windows.hasForm2(); }
    bool hasForm3() const { return m_windows.hasForm3(); }
    bool hasForm4() const { return m_windows.hasForm4(); }

    void show(windows::WindowName name) override;
    // A show request for a window that is set up already (the plot window
    // with a lesson at the start): it becomes current without its set-up.
    void showSetUp(windows::WindowName name);
    void end() override;
    bool endRequested() const { return m_ended; }

    // The program's current window, or nullptr when none is.
    toolkit::Window *current() const { return m_tracker.current(); }

private:
    toolkit::ActivationTracker m_tracker;
    windows::WindowSet m_windows{*this, m_tracker};
    bool m_ended = false;
};

} // namespace app
