#pragma once

namespace toolkit {

// What the window system does with a request to bring an open window of the
// program to the front and give it the keyboard.
enum class FrontRequest {
    // An X11 window manager has it: it raises and activates the window,
    // perhaps late on a busy machine, or refuses by its own rules. Either way
    // the program leaves it to the window manager.
    HandledByWindowManager,
    // It may be dropped (a Wayland compositor without activation, or one that
    // refuses the program's token) or answered with an activation.
    MayBeDropped,
    // XWayland under a compositor whose window manager publishes no stacking
    // order of its windows (weston's): the window gets the keyboard and stays
    // under the others. A window mapped anew comes to the front there.
    KeyboardOnly,
};

// The answer for the platform the program runs on, found once.
FrontRequest frontRequest();

} // namespace toolkit
