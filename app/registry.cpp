/*
 * Forwards show and end requests to the window set and the activation tracker.
 */
#include "app/registry.h"

#include "toolkit/window.h"

#include <QCoreApplication>

namespace app {

Registry::Registry() = default;

Registry::~Registry() = default;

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
    // The tracker stops before the windows hide, so hiding them sets off no activation set-up.
    m_tracker.stop();
    m_windows.hideAll();
    QCoreApplication::exit(0);
}

} // namespace app
