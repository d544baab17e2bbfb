#pragma once

#include "toolkit/drawingmodel.h"

#include <QString>
#include <QUndoStack>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace toolkit {
class Drawing;
}

namespace document {

// The changes of the plot window's drawing, to take back and make again, on
// a QUndoStack: each step is a command named for what it did ("traccia",
// "cancellazione"...), so that the undo and redo entries made from the stack
// say what they take back. A step keeps only the entries it took out of the
// drawing and put in, whose groups it shares with the drawing (a group never
// changes once drawn), and the setting before and after it: memory grows with
// the steps, never by a copy of the drawing. There is no limit within a run.
class History {
public:
    // What a change sets besides the groups: the colour counter, and the
    // ratio of the axes that the next tracing follows (0 before the first).
    struct Setting {
        std::int16_t Miocolor = 0;
        double ratio = 0;
        bool operator==(const Setting &) const = default;
    };

    // Whoever owns the setting.
    class Host {
    public:
        virtual ~Host() = default;
        virtual Setting setting() const = 0;
        virtual void restore(const Setting &setting) = 0;

    protected:
        Host() = default;
        Host(const Host &) = default;
        Host &operator=(const Host &) = default;
    };

    History(toolkit::Drawing &drawing, Host &host);
    ~History();
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    // Runs a change of the drawing and the setting as one step, named by the
    // caption. A change made while another runs is part of it, and one that
    // changed nothing is no step. A step drops whatever could have been made
    // again.
    void record(const QString &caption, const std::function<void()> &change);
    bool isRecording() const { return m_recording; }
    bool canUndo() const { return !m_recording && m_stack.canUndo(); }
    bool canRedo() const { return !m_recording && m_stack.canRedo(); }
    // The drawing and the setting as they were before the last step done,
    // and as that step made them. When the drawing no longer holds what the
    // step put in (it was changed past the history), nothing is put back and
    // the history starts anew.
    void undo();
    void redo();

    // The stack, for its undo and redo actions and its clean state. Its own
    // undo() and redo() are not for callers: use the history's.
    QUndoStack &stack() { return m_stack; }
    const QUndoStack &stack() const { return m_stack; }

    // What the history keeps beyond the drawing: its steps, and the groups
    // that only they hold (those taken out of the drawing, and those undone).
    std::size_t bytes() const;

private:
    using Entries = std::vector<toolkit::DrawingModel::Entry>;
    class Step;

    // Keeps what changed since the drawing held those entries and the
    // setting was that, if anything did, as the next step.
    void keep(const QString &caption, const Entries &before, const Setting &settingBefore);
    // Whether the drawing holds these entries where a step says.
    bool holds(std::size_t first, const Entries &entries) const;
    void exchange(std::size_t first, const Entries &out, const Entries &in);

    toolkit::Drawing &m_drawing;
    Host &m_host;
    QUndoStack m_stack;
    bool m_recording = false;
};

} // namespace document
