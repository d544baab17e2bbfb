#pragma once

#include "toolkit/window.h"

namespace windows {

// The calibration window: the user stretches a figure into a circle, which
// fixes the vertical-to-horizontal ratio Incr of every later drawing.
class Form2 : public toolkit::Window {
    Q_OBJECT
public:
    Form2();

    double Incr = 0;

    void Form_Activate() override;
};

} // namespace windows
