#pragma once

#include "toolkit/value.h"
#include "toolkit/window.h"

#include <cstdint>

namespace windows {

// The constants window: the lengths and angles of OA and AB.
class Form3 : public toolkit::Window {
    Q_OBJECT
public:
    Form3();

    toolkit::NumberOrText VALa;
    toolkit::NumberOrText VALb;
    toolkit::NumberOrText VALc;
    toolkit::NumberOrText VALd;
    // The colour counter of the tracings; only the plot window changes it.
    std::int16_t Miocolor = 0;
};

} // namespace windows
