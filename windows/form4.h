#pragma once

#include "document/exploration.h"

#include "document/picturechoices.h"
#include "document/plotdocument.h"
#include "document/sharedvalues.h"
#include "plot/tracing.h"
#include "toolkit/drawing.h"
#include "toolkit/picturechoice.h"
#include "toolkit/window.h"
#include "windows/navigator.h"

#include <QByteArray>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace lesson {
struct Lesson;
}

namespace windows {

class CalibrateScreen;
class Explorer;
class Guide;
class PlotActions;
class Player;
class TracingList;

// The plot window: axes at the scale that the calibration ratio gives, and the
// two-segment curves traced over whatever the surface already shows. It reads
// the ratio at each activation, and the constants and the colour counter at
// each tracing, from the values the windows share; a lesson it opens sets
// them all. Its drawing since the last clear is a document of its own, with
// the history of its changes.
class Form4 : public toolkit::Window, private plot::TracingHost {
    Q_OBJECT
public:
    Form4(Navigator &navigator, document::SharedValues &shared);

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

    // What the plot window offers beyond its designed controls, each an entry
    // of its action table (the drawing's context menu and the keys).
    // The drawing to the clipboard or to a file (Ctrl+C, Ctrl+E).
    void copyPicture();
    void savePicture();
    // The construction of the tracing the player shows, or of the last one,
    // as an animated GIF at the window's size (Ctrl+Shift+A, and in the
    // player's bar): one frame a step, as the player shows it, at its pace.
    void saveAnimation();
    // The drawing on paper, with a line for each tracing under it (Ctrl+P,
    // Ctrl+Shift+P).
    void print();
    void printPreview();
    // The lesson as a document (Ctrl+S, Ctrl+Shift+S, Ctrl+O, the recent
    // lessons): once opened or saved, the drawing belongs to its file, which
    // Ctrl+S rewrites in place; the first time, and "con nome", the dialog
    // asks where. A file that cannot be used is reported and changes nothing.
    void saveLesson();
    void saveLessonAs();
    void openLesson();
    void openRecentLesson(const QString &path);
    // The lesson file the drawing belongs to, empty when none.
    QString lessonPath() const { return m_lessonPath; }
    // Whether the drawing belongs to a lesson file and has changed since it
    // was opened or saved.
    bool hasUnsavedChanges() const;
    // Before work is lost (ESCI, another lesson, the session's end): asks
    // whether to save a changed lesson; false when the user keeps it
    // ("Annulla", or a save that failed). Without a lesson file it asks
    // nothing.
    bool mayLoseChanges();
    // The drawing since the last clear and the values in force, as a lesson.
    lesson::Lesson lesson() const;
    // Puts a checked lesson in place of the drawing and of the values (the
    // constants, the increment boxes, the colour counter and the calibration
    // ratio), all in this one step, without a word; read from a file, the
    // drawing then belongs to it.
    void loadLesson(const lesson::Lesson &opened, const QString &path = {});
    // Undo and redo of the drawing and the colour counter (Ctrl+Z; Ctrl+Shift+Z
    // and Ctrl+Y); an increment box keeps its own undo keys.
    void undo();
    void redo();
    // The list of tracings (Ctrl+L); the numbers of the visible tracings on
    // the clipboard (Ctrl+Shift+C) or in a CSV file (Ctrl+Shift+D).
    void showTracingList();
    void copyData();
    void saveData();
    // The guide (F1, "Guida"): a window beside this one, made when first opened.
    void showGuide();
    Guide *guide() const { return m_guide; }

    // "Esplora…" (F6): the window in which the values are moved and the next
    // tracing follows them over the drawing. It closes the player, and the
    // player closes it.
    void showExplorer();
    // The explored values as the constants window's (shown in its boxes) and
    // the increment boxes' texts, as typing them and "AVANTI" would leave them.
    void useValues(const document::ExploredValues &explored);
    // A family of tracings as one step ("famiglia di 8 tracciati"): before
    // each, the values it takes are put in force.
    void traceFamily(int count, const std::function<document::ExploredValues(int)> &valuesOf);

    // "Calibra lo schermo" (Ctrl+K): the drawing worked out again at the ratio
    // chosen there, as one step, which is kept for this screen.
    void calibrateScreen();
    CalibrateScreen *calibration() const { return m_calibration; }
    // Closes whatever is shown over the drawing, the player and the
    // exploration, so that it is exactly the drawing again: before the window
    // is left. A change of the drawing closes only the player; the
    // exploration follows it.
    void closeOverlays();

    document::PlotDocument &plotDocument() { return m_document; }
    const document::PlotDocument &plotDocument() const { return m_document; }
    const document::History &history() const { return m_document.history(); }
    // The construction player: F5 and the drawing's context menu open it.
    Player *player = nullptr;
    // Made when first opened.
    TracingList *tracingList() const { return m_list; }
    Explorer *explorer() const { return m_explorer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeActions();
    // How the user wants a picture made for a use, as they last chose, and
    // what a picture made so says of itself.
    toolkit::PictureChoice pictureChoice(document::PictureUse use) const;
    toolkit::PictureText picture(const toolkit::PictureChoice &choice);
    // The crossing of the axes in force, as the tracing reads it.
    void followScale();
    void historyChanged();
    void openLessonFile(const QString &path);
    bool writeLesson(const QString &path);
    // The lesson's bytes; nothing, said why, where the reader would refuse them.
    std::optional<QByteArray> lessonBytes();
    void belongTo(const QString &path);
    // Where the file dialogs start (the open lesson's folder), and the name
    // they propose: the open lesson's own, with the suffix.
    QString workingFolder() const;
    QString proposedName(const QString &otherwise, const QString &suffix) const;
    void listRecentLessons();

    double LeggiText1() override;
    double LeggiText2() override;
    void message(plot::Message message) override;

    Navigator &m_navigator;
    document::SharedValues &m_shared;
    plot::SinkTo<toolkit::Drawing> m_dots{drawing()};
    document::PlotDocument m_document{drawing(), m_shared};
    PlotActions *m_actions = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    TracingList *m_list = nullptr;
    Explorer *m_explorer = nullptr;
    CalibrateScreen *m_calibration = nullptr;
    QMenu *m_recentMenu = nullptr;
    Guide *m_guide = nullptr;
    QString m_lessonPath;
    // The increment boxes the tracing under way repaired.
    std::array<bool, 2> m_boxRepaired{};
};

} // namespace windows
