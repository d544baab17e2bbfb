#pragma once

#include "document/sharedvalues.h"
#include "toolkit/window.h"
#include "windows/navigator.h"


class QLabel;
class QLineEdit;

namespace windows {

// The constants window: the lengths of OA and AB and their angles with the x
// axis, in degrees. "AVANTI" reads the four boxes in order, stops at the first
// one that is not a number and otherwise opens the plot window.
class Form3 : public toolkit::Window {
    Q_OBJECT
public:
    Form3(Navigator &navigator, document::SharedValues &shared);

    QLabel *Label1 = nullptr; // the heading
    QLabel *Label2 = nullptr;
    QLineEdit *Text1 = nullptr; // length of OA
    QLabel *Label3 = nullptr;
    QLineEdit *Text2 = nullptr; // angle of OA
    QLabel *Label4 = nullptr;
    QLineEdit *Text3 = nullptr; // length of AB
    QLabel *Label5 = nullptr;
    QLineEdit *Text4 = nullptr; // angle of AB
    toolkit::Button *Command2 = nullptr; // "AVANTI"
    toolkit::Button *Command1 = nullptr; // "ESCI"

    void Form_Activate() override;
    void Command2_Click();
    void Command1_Click();
private:
    // The constants set from outside (a lesson opened), VALa to VALd: the
    // boxes show them, empty where a value holds no number.
    void showConstants();

    Navigator &m_navigator;
    // VALa to VALd, which the plot window reads at every tracing, the colour
    // counter that it moves, and Contr.
    document::SharedValues &m_shared;

    void LeggiText1();
    void LeggiText2();
    void LeggiText3();
    void LeggiText4();
};

} // namespace windows
