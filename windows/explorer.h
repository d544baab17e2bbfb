#pragma once

#include "document/exploration.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class QTimer;

namespace toolkit {
class Button;
class NumberBox;
} // namespace toolkit

namespace windows {

class Form4;

// "Esplora": a small window beside the plot window's controls in which the
// constants and the increments are moved with sliders and boxes, and the
// plot window shows, over its drawing and never in it, the dots that the
// next tracing of those values would draw, in its colours. "Traccia" makes
// that tracing, "Anima" sweeps one value in time, "Famiglia…" traces a whole
// family of them as one step. It is not one of the program's four windows:
// opening it, closing it and switching to it run no set-up. While it is open
// nothing of the drawing or of any window's values changes until "Traccia"
// or "Famiglia…"; closing it leaves the drawing as it was.
class Explorer final : public QWidget {
    Q_OBJECT
public:
    Explorer(Form4 &plotWindow, document::SharedValues &shared);

    // Opens it beside the plot window's controls with the values in force,
    // or brings it forward with its own.
    void showRequest();
    bool isOpen() const { return m_open; }
    // Takes the overlay away and hides the window; nothing else changes.
    void leave();
    // The drawing, the colour counter or the scale changed: the overlay
    // follows, in the colours of the next tracing.
    void follow();

    const document::ExploredValues &values() const { return m_values; }
    void setValue(document::Explored value, double number);

    void trace();
    void traceFamily();
    // Starts the sweep, or stops it where it is.
    void toggleAnimation();
    // Space while it sweeps.
    void togglePause();
    bool isAnimating() const { return m_animating; }
    bool isPaused() const { return m_paused; }
    // The clock that the sweep follows, in milliseconds; and one beat of it,
    // which shows the value due by the clock, whatever frames came late.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void beat();
    // "Salva animazione…": the sweep as set, as a GIF, at the plot window's
    // size; nothing of the drawing or of any value changes.
    void saveAnimation();

    std::array<QSlider *, document::kExploredCount> sliders{};
    std::array<toolkit::NumberBox *, document::kExploredCount> boxes{};
    QLabel *status = nullptr;
    QComboBox *sweptValue = nullptr;
    toolkit::NumberBox *sweepFrom = nullptr;
    toolkit::NumberBox *sweepTo = nullptr;
    QSpinBox *sweepSeconds = nullptr;
    QCheckBox *backAndForth = nullptr;
    toolkit::Button *animateButton = nullptr;
    toolkit::Button *saveAnimationButton = nullptr;
    QSpinBox *familyCount = nullptr;
    toolkit::Button *familyButton = nullptr;
    toolkit::Button *traceButton = nullptr;
    toolkit::Button *closeButton = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    document::Explored swept() const;
    void sweptChosen();
    void stopAnimation();
    void showValue(document::Explored value);
    void place();
    document::PlotScale plotScale() const;
    document::Sweep sweepAsSet() const;

    Form4 &m_plot;
    document::SharedValues &m_shared;
    document::ExploredValues m_values{};
    bool m_open = false;
    bool m_animating = false;
    bool m_paused = false;
    qint64 m_sweepStart = 0;
    qint64 m_pausedAt = 0;
    document::Sweep m_sweep;
    QTimer *m_timer = nullptr;
    std::function<qint64()> m_clock;
};

} // namespace windows
