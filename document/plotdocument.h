#pragma once

#include "document/axes.h"
#include "document/history.h"
#include "document/sharedvalues.h"
#include "lesson/lesson.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace toolkit {
class Drawing;
}

namespace document {

// The plot window's drawing since its last clear, as a document with no
// widget: the drawing's groups with their records, the scale that the next
// tracing follows, the history of its changes, and the lesson it makes and
// opens. It reads and writes the values the windows share (the colour
// counter at every step; the ratio and the constants when a lesson opens).
class PlotDocument final : private History::Host {
public:
    // What a step of the history did, which its undo and redo entries name.
    enum class Step { Activation, Tracing, Clear, Lesson, Calibration };

    PlotDocument(toolkit::Drawing &drawing, SharedValues &shared);

    toolkit::Drawing &drawing() { return m_drawing; }
    const toolkit::Drawing &drawing() const { return m_drawing; }
    History &history() { return m_history; }
    const History &history() const { return m_history; }

    // Runs before every change of the drawing, undo and redo included: whoever
    // shows something over the drawing takes it away, so that each step holds
    // the drawing itself.
    void setBeforeChange(std::function<void()> callback) { m_beforeChange = std::move(callback); }

    // Runs a change of the drawing and of the colour counter as one step. A
    // change made while another runs is part of it.
    void change(Step step, const std::function<void()> &change);
    // The same, for a step that names itself ("famiglia di 8 tracciati").
    void change(const QString &caption, const std::function<void()> &change);
    void undo();
    void redo();

    // An activation's axes at the ratio, one group described by its record;
    // the tracings after them follow their scale.
    void drawAxes(double ratio);
    double ratio() const { return m_ratio; }
    // The crossing of the axes at the scale in force.
    Crossing crossing() const { return m_crossing; }

    // A tracing of the drawing shown or hidden, or deleted, each one step
    // named with the tracing's number. An entry that is no longer there is
    // left alone.
    void setVisible(std::size_t entry, bool visible);
    void remove(std::size_t entry);

    // The drawing and the values in force as a lesson, with the increment
    // boxes' numbers.
    lesson::Lesson lesson(const std::array<std::optional<double>, 2> &increments) const;
    // Puts a checked lesson in place of the drawing and of the shared values
    // (the constants, the colour counter and the calibration ratio), as one
    // step, and has the windows show the values; the increments are the
    // caller's to show.
    void open(const lesson::Lesson &opened);
    // The same lesson drawn at another ratio: every axes and tracing worked out
    // again from its record as it would be drawn at that ratio.
    void open(const lesson::Lesson &opened, double ratio);

    // The whole drawing worked out again at another ratio, as one step
    // ("calibrazione"): every axes and tracing from its record, exactly as a
    // tracing at that ratio would draw it; the ratio is then the one in force,
    // which later activations draw with too.
    void recalibrate(double ratio);

private:
    History::Setting setting() const override;
    void restore(const History::Setting &setting) override;

    toolkit::Drawing &m_drawing;
    SharedValues &m_shared;
    // The ratio of the last axes, which the tracings follow, and their crossing.
    double m_ratio = 0;
    Crossing m_crossing{0, 0};
    std::function<void()> m_beforeChange;
    History m_history{m_drawing, *this};
};

} // namespace document
