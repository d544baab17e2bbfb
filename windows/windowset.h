#pragma once

#include "document/sharedvalues.h"
#include "windows/navigator.h"

#include <memory>

namespace toolkit {
class ActivationTracker;
class Window;
} // namespace toolkit

namespace windows {

class Form1;
class Form2;
class Form3;
class Form4;

// The one instance of each window, created on first use and kept until the
// set goes, each built with the values the windows share and handed to the
// tracker of the program's current window. The program's registry and the
// tests of the windows keep their windows in one of these.
class WindowSet final {
public:
    WindowSet(Navigator &navigator, toolkit::ActivationTracker &tracker);
    ~WindowSet();
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;

    Form1 &form1();
    Form2 &form2();
    Form3 &form3();
    Form4 &form4();
    toolkit::Window &window(WindowName name);

    // Which instances exist so far.
    bool hasForm2() const { return m_form2 != nullptr; }
    bool hasForm3() const { return m_form3 != nullptr; }
    bool hasForm4() const { return m_form4 != nullptr; }

    // The values the windows share: the ratio, the constants, the colour counter.
    document::SharedValues &shared() { return m_shared; }

    // Hides every window made, for the program's end.
    void hideAll();

private:
    template <typename Form> Form &get(std::unique_ptr<Form> &slot);

    Navigator &m_navigator;
    toolkit::ActivationTracker &m_tracker;
    document::SharedValues m_shared;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form2> m_form2;
    std::unique_ptr<Form3> m_form3;
    std::unique_ptr<Form4> m_form4;
};

} // namespace windows
