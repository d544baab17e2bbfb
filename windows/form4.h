#pragma once

#include "plot/tracing.h"
#include "toolkit/drawing.h"
#include "toolkit/window.h"
#include "windows/history.h"
#include "windows/navigator.h"

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace lesson {
struct Lesson;
}

namespace windows {

class Form2;
class Form3;
class Player;
class TracingList;

// The plot window: axes at the scale that the calibration ratio gives, and the
// two-segment curves traced over whatever the surface already shows. It reads
// the calibration window's ratio at each activation, and the constants
// window's constants and colour counter at each tracing; a lesson it opens
// sets them all.
class Form4 : public toolkit::Window, private plot::TracingHost, private History::Host {
    Q_OBJECT
public:
    Form4(Navigator &navigator, Form2 &calibration, Form3 &constants);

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
    void Form_Deactivate() override;
    void CALCOLA();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    // The drawing to the clipboard or to a file, from the drawing's context
    // menu or from Ctrl+C and Ctrl+S.
    void CopiaImmagine();
    void SalvaImmagine();
    // The drawing on paper, with a line for each tracing under it, from the
    // context menu or from Ctrl+P and Ctrl+Shift+P.
    void Stampa();
    void AnteprimaDiStampa();
    // The lesson to a file and from one, from the drawing's context menu or
    // from Ctrl+Shift+S and Ctrl+O; a file that cannot be used is reported
    // and changes nothing.
    void SalvaLezione();
    void ApriLezione();
    // The drawing since the last clear and the values in force, as a lesson.
    lesson::Lesson Lezione();
    // Puts a checked lesson in place of the drawing and of the values (the
    // constants, the increment boxes, the colour counter and the calibration
    // ratio), all in this one step, without a word.
    void CaricaLezione(const lesson::Lesson &opened);

    // Before the drawing changes or the window is left: closes whatever is
    // shown over the drawing, so that it is exactly the drawing again.
    void PrimaDiCambiare();

    // The construction player: F5 and the drawing's context menu open it.
    Player *player = nullptr;

    // Undo and redo of the drawing and the colour counter (Ctrl+Z; Ctrl+Shift+Z
    // and Ctrl+Y), the list of tracings (Ctrl+L) and the numbers of the visible
    // tracings on the clipboard (Ctrl+Shift+C) or in a CSV file (Ctrl+Shift+D),
    // from the drawing's context menu or their keys. An increment box keeps
    // its own Ctrl+Z.
    void Annulla();
    void Ripeti();
    void ElencoTracciati();
    void CopiaDati();
    void SalvaDati();
    // Runs a change of the drawing and of the colour counter as one step,
    // which Annulla takes back whole: each activation, each press of TRACCIA
    // and of the clear button, each change made in the list of tracings, each
    // lesson opened.
    void asOneChange(const std::function<void()> &change);
    const History &history() const { return m_history; }
    // Made when first opened.
    TracingList *tracingList() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    double LeggiText1() override;
    double LeggiText2() override;
    void message(plot::Message message) override;
    History::Setting setting() const override;
    void restore(const History::Setting &setting) override;
    void historyChanged();

    Navigator &m_navigator;
    Form2 &m_calibration;
    Form3 &m_constants;
    plot::SinkTo<toolkit::Drawing> m_dots{drawing()};
    // The ratio of the axes of the last activation, which the tracings follow.
    double m_ratio = 0;
    History m_history{drawing(), *this};
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    TracingList *m_list = nullptr;
};

} // namespace windows
