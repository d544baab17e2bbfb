#pragma once

#include "toolkit/window.h"

namespace windows {

// The title window: the program's title page and "AVANTI", which opens the
// calibration window.
class Form1 : public toolkit::Window {
    Q_OBJECT
public:
    Form1();

    toolkit::Button *Command1 = nullptr;

    void Command1_Click();
};

} // namespace windows
