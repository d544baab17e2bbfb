#pragma once

#include "toolkit/value.h"
#include "toolkit/window.h"
#include "windows/navigator.h"

#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

namespace windows {

// The constants window: the lengths of OA and AB and their angles with the x
// axis, in degrees. "AVANTI" reads the four boxes in order, stops at the first
// one that is not a number and otherwise opens the plot window.
class Form3 : public toolkit::Window {
    Q_OBJECT
public:
    explicit Form3(Navigator &navigator);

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

    // What the boxes held at the last "AVANTI": a number, or the empty text
    // when the box was not a number. The plot window reads them at every tracing.
    toolkit::NumberOrText VALa;
    toolkit::NumberOrText VALb;
    toolkit::NumberOrText VALc;
    toolkit::NumberOrText VALd;
    // The colour counter of the tracings; only the plot window changes it.
    std::int16_t Miocolor = 0;
    // Holds 1 once the default texts have been loaded, so that they are loaded
    // once per run.
    toolkit::NumberOrText Contr;

    void Form_Activate() override;
    void Command2_Click();
    void Command1_Click();
    // The constants of a lesson the plot window opens, VALa to VALd: each a
    // number, or none where the lesson's window held none. The boxes show
    // them (empty for none), and the defaults are no longer to be loaded.
    void ImpostaCostanti(const std::array<std::optional<double>, 4> &constants);

private:
    Navigator &m_navigator;

    void LeggiText1();
    void LeggiText2();
    void LeggiText3();
    void LeggiText4();
};

} // namespace windows
