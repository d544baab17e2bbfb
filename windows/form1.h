#pragma once

#include "toolkit/window.h"
#include "windows/navigator.h"

class QTextEdit;

namespace windows {

// The title window: the program's title page and "AVANTI", which opens the
// calibration window. It computes nothing and holds no values.
class Form1 : public toolkit::Window {
    Q_OBJECT
public:
    explicit Form1(Navigator &navigator);

    // The title page, a read-only rich-text document. It takes no keyboard
    // focus: there is nothing to do in it, so the focus starts on "AVANTI".
    QTextEdit *OLE1 = nullptr;
    toolkit::Button *Command1 = nullptr; // "AVANTI"

    void Command1_Click();

private:
    Navigator &m_navigator;
};

} // namespace windows
