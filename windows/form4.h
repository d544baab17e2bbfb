#pragma once

#include "plot/tracing.h"
#include "toolkit/window.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace windows {

// The plot window: axes at the scale that the calibration ratio gives, and the
// two-segment curves traced over whatever the surface already shows.
class Form4 : public toolkit::Window, private plot::TracingHost {
    Q_OBJECT
public:
    Form4();

    toolkit::Button *Command3 = nullptr; // "ESCI"
    toolkit::Button *Command2 = nullptr; // clears and draws anew
    toolkit::Button *Command1 = nullptr; // "RIPRENDI i dati"
    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr; // angle increment of OA
    toolkit::Button *Command5 = nullptr; // "TRACCIA"
    QLabel *Label2 = nullptr;
    QLineEdit *Text2 = nullptr; // angle increment of AB

    // P1, CX, CY, V1e, V2e and the tracing's values.
    plot::TracingState values;

    void Form_Activate() override;
    void CALCOLA();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    // The drawing to the clipboard or to a file, from the drawing's context
    // menu or from Ctrl+C and Ctrl+S.
    void CopiaImmagine();
    void SalvaImmagine();

private:
    double LeggiText1() override;
    double LeggiText2() override;
    void message(plot::Message message) override;
    void setPenWidth(int pixels) override;
    void point(float x, float y, int paletteIndex) override;
};

} // namespace windows
