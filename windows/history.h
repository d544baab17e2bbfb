#pragma once

#include "toolkit/drawingmodel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace toolkit {
class Drawing;
}

namespace windows {

// The changes of the plot window's drawing, to take back and make again. A
// change keeps only the entries it took out of the drawing and put in, whose
// groups it shares with the drawing (a group never changes once drawn), and
// the window's setting before and after it: memory grows with the changes,
// never by a copy of the drawing. There is no limit within a run.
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

    // Runs a change of the drawing and the setting as one step. A change made
    // while another runs is part of it, and one that changed nothing is no
    // step. A step drops whatever could have been made again.
    void record(const std::function<void()> &change);
    bool isRecording() const { return m_recording; }
    bool canUndo() const { return !m_recording && m_done > 0; }
    bool canRedo() const { return !m_recording && m_done < m_changes.size(); }
    // The drawing and the setting as they were before the last step done,
    // and as that step made them.
    void undo();
    void redo();
    // Called after every step, undo and redo.
    void setOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }
    // What the history keeps beyond the drawing: its steps, and the groups
    // that only they hold (those taken out of the drawing, and those undone).
    std::size_t bytes() const;

private:
    using Entries = std::vector<toolkit::DrawingModel::Entry>;
    struct Change {
        std::size_t first = 0; // where in the drawing's entries
        Entries removed;
        Entries added;
        Setting before;
        Setting after;
    };

    // Keeps what changed since the drawing held those entries and the
    // setting was that, if anything did, as the next step.
    void keep(const Entries &before, const Setting &settingBefore);
    // Puts one list of entries in place of the other, when the drawing holds
    // that one where the change says.
    bool exchange(std::size_t first, const Entries &out, const Entries &in);
    void changed();

    toolkit::Drawing &m_drawing;
    Host &m_host;
    std::vector<Change> m_changes;
    std::size_t m_done = 0; // the changes before this are done, the rest undone
    bool m_recording = false;
    std::function<void()> m_onChange;
};

} // namespace windows
