#pragma once

#include "toolkit/drawingmodel.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QSlider;
class QSpinBox;
class QTimer;
class QWidget;

namespace toolkit {
class Button;
class Overlay;
class Surface;
} // namespace toolkit

namespace document {
class ConstructionShow;
enum class PlayerLook;
struct TracingDot;
} // namespace document

namespace windows {

// The construction player of the plot window: it shows, step by step, how
// one tracing of the drawing was made. Over the drawing, never into it: the
// segments OA and AB, the chain of two links that makes point E, the step's
// points on OA and AB marked, and a label with ALFA and E. The tracing's dots
// of the later steps are hidden and come back as the chain reaches them.
// A small bar over the lower left of the drawing plays, pauses, steps and
// closes it; it is there only while the player is open.
//
// It reads the tracing's record and nothing else: every step comes from the
// step function with the recorded increments, no box is read, no message
// shown, no value of any window changed. Closing it shows the drawing
// exactly as it was.
class Player final : public QObject {
    Q_OBJECT
public:
    Player(toolkit::Surface &surface, QWidget &window);
    ~Player() override;

    // "Mostra la costruzione" (F5): the last tracing shown, played from its
    // first step; nothing when the drawing shows none. "Mostra la costruzione
    // da qui" (Shift+F5): the tracing and step of the dot at a logical pixel,
    // paused; nothing off the dots. The drawing's context menu greys the first
    // and leaves out the second where they would do nothing.
    bool canOpenLast() const;
    bool canOpenAt(QPoint logical) const;
    bool openLast();
    bool openAt(QPoint logical);
    // The drawing whole again, the overlay and the bar gone; the keyboard
    // focus, when it was in the bar, back on the control that had it before.
    void close();

    bool isOpen() const { return m_open; }
    bool isPlaying() const { return m_playing; }
    int step() const { return m_step; }
    int lastStep() const { return m_last; }
    int speed() const;
    // "Grande": links, rings and label large, for the back of the room.
    document::PlayerLook look() const;
    // The model's place of the tracing shown, while the player is open.
    std::optional<std::size_t> shownIndex() const;

    void togglePlay();
    void stepBy(int steps);
    void goTo(int ALFA);

    // The clock that the pace follows, in milliseconds.
    void setClock(std::function<qint64()> clock);
    // One beat of the pace: shows the step that is due by the clock, skipping
    // those a slow machine had no time for; at the last step it pauses.
    void beat();

signals:
    // As it opens, before it shows anything over the drawing.
    void opened();

public:
    // The bar and its controls, made when the player first opens.
    QFrame *bar = nullptr;
    QLabel *tracingCaption = nullptr;         // "Tracciato N"
    toolkit::Button *playButton = nullptr;    // "Riproduci" / "Pausa"
    toolkit::Button *backButton = nullptr;    // "Passo indietro"
    toolkit::Button *forwardButton = nullptr; // "Passo avanti"
    QSlider *stepSlider = nullptr;            // ALFA
    QSpinBox *stepBox = nullptr;              // ALFA, typed
    QSpinBox *speedBox = nullptr;             // "Velocità", steps per second
    QCheckBox *largeBox = nullptr;            // "Grande", remembered
    QCheckBox *formulaBox = nullptr;          // "Formula", remembered
    toolkit::Button *saveButton = nullptr;    // "Salva animazione…"
    toolkit::Button *moveButton = nullptr;    // "Sposta la barra": to the next corner
    toolkit::Button *closeButton = nullptr;   // "Chiudi"
    // How E of the step shown is worked out, with its numbers; shown with "Formula".
    QLabel *formulaPanel = nullptr;

signals:
    // "Salva animazione…" in the bar.
    void animationWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Start { Playing, Paused };

    void open(const document::TracingDot &tracing, int ALFA, Start start);
    void makeBar();
    void show(int ALFA);
    // The bar in its corner of the window, at its present size.
    void place();
    void play();
    void pause();
    void restartPace();
    bool keyInBar(QEvent *event);

    toolkit::Surface &m_surface;
    QWidget &m_window;
    QTimer *m_timer = nullptr;
    std::vector<QWidget *> m_controls; // the bar's, in the order Tab visits them
    std::function<qint64()> m_clock;

    bool m_open = false;
    bool m_playing = false;
    // The tracing shown, its group kept alive while it is.
    std::unique_ptr<document::ConstructionShow> m_show;
    int m_step = 0;
    int m_last = 0;
    int m_corner = 0; // 0 lower left, then clockwise

    // Where the pace started: the step and the clock's time.
    int m_paceStep = 0;
    qint64 m_paceStart = 0;
    QPointer<QWidget> m_focusBefore;
};

} // namespace windows
