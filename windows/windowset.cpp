#include "windows/windowset.h"

#include "toolkit/activation.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <type_traits>

namespace windows {

namespace {

// The title window reads no shared value; the others each get them.
template <typename Form> std::unique_ptr<Form> make(Navigator &navigator, document::SharedValues &shared)
{
    if constexpr (std::is_constructible_v<Form, Navigator &, document::SharedValues &>)
        return std::make_unique<Form>(navigator, shared);
    else
        return std::make_unique<Form>(navigator);
}

} // namespace

WindowSet::WindowSet(Navigator &navigator, toolkit::ActivationTracker &tracker)
    : m_navigator(navigator), m_tracker(tracker)
{
}

// The plot window may still have dialogs of its own open over the others: it goes first.
WindowSet::~WindowSet()
{
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
}

template <typename Form> Form &WindowSet::get(std::unique_ptr<Form> &slot)
{
    if (!slot) {
        slot = make<Form>(m_navigator, m_shared);
        m_tracker.track(*slot);
    }
    return *slot;
}

Form1 &WindowSet::form1() { return get(m_form1); }
Form2 &WindowSet::form2() { return get(m_form2); }
Form3 &WindowSet::form3() { return get(m_form3); }
Form4 &WindowSet::form4()
{
    // A lesson the plot window opens sets what the calibration and the
    // constants windows show, so the two exist before it; on the program's
    // road they always do.
    form2();
    form3();
    return get(m_form4);
}

toolkit::Window &WindowSet::window(WindowName name)
{
    switch (name) {
    case WindowName::Form1:
        return form1();
    case WindowName::Form2:
        return form2();
    case WindowName::Form3:
        return form3();
    case WindowName::Form4:
        break;
    }
    return form4();
}

void WindowSet::hideAll()
{
    // Not const: hiding changes the windows (cppcheck cannot see Qt's headers).
    // cppcheck-suppress constVariable
    toolkit::Window *const windows[] = {m_form1.get(), m_form2.get(), m_form3.get(), m_form4.get()};
    for (toolkit::Window *open : windows) {
        if (open != nullptr)
            open->hide();
    }
}

} // namespace windows
