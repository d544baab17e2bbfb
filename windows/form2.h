#pragma once

#include "document/sharedvalues.h"
#include "plot/calibration.h"
#include "toolkit/drawing.h"
#include "toolkit/window.h"
#include "windows/navigator.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace windows {

// The calibration window: the user stretches a figure into a circle, which
// fixes the vertical-to-horizontal ratio Incr of every later drawing. Every
// activation sets the ratio back to 0.51 and draws over what the surface
// shows; every change of the scroll bar sets the ratio from its position and
// draws again, clearing first only when the ratio goes down.
class Form2 : public toolkit::Window {
    Q_OBJECT
public:
    Form2(Navigator &navigator, document::SharedValues &shared);

    QLabel *Label1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    toolkit::Button *Command2 = nullptr; // the instructions; a click only takes the focus
    QLineEdit *Text1 = nullptr;          // shows Incr; its text is never read
    toolkit::Button *Command1 = nullptr; // "OK - continua"
    toolkit::Button *Command3 = nullptr; // "ESCI"

    // P1, the centre CX, CY and the offsets XR, YR of the last point plotted.
    plot::CircleState values;

    void Form_Activate() override;
    void HScroll1_Change();
    void Command1_Click();
    void Command3_Click();
    void COORDINATE();
    void TRACCIA();

private:
    // The ratio set from outside (a lesson opened): shown as a move of the
    // bar would show it, nothing drawn. The next activation sets 0.51 again.
    void showRatio();

    Navigator &m_navigator;
    // Incr: the plot window reads it at each of its activations.
    document::SharedValues &m_shared;
    plot::SinkTo<toolkit::Drawing> m_dots{drawing()};
};

} // namespace windows
