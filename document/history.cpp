/*
 * Takes changes back and makes them again by the difference they made to the drawing's entries.
 * record() copies the entry list and the setting, runs the change, and keep() cuts the two lists
 * down to the stretch that differs and pushes it as a Step. undo() and redo() first check through
 * holds() that this stretch is still in place, then let the stack call the Step, which swaps it by
 * exchange() and restores the setting through the host. While m_recording is set, neither does
 * anything.
 */
#include "document/history.h"

#include "toolkit/drawing.h"

#include <QUndoCommand>

#include <algorithm>
#include <numeric>
#include <utility>
#include <unordered_set>

namespace document {

namespace {

bool same(const toolkit::DrawingModel::Entry &a, const toolkit::DrawingModel::Entry &b)
{
    return a.group == b.group && a.hidden == b.hidden && a.shownDots == b.shownDots;
}

} // namespace

// One step: what it took out of the drawing and put in at one place, and the
// setting before and after. It is pushed once made, so its first redo has
// nothing left to do.
class History::Step final : public QUndoCommand {
public:
    Step(History &history, const QString &caption, std::size_t where, Entries out, Entries in, Setting was,
         Setting is)
        : QUndoCommand(caption), m_history(history), first(where), removed(std::move(out)), added(std::move(in)),
          before(was), after(is)
    {
    }

    void undo() override
    {
        m_history.exchange(first, added, removed);
        m_history.m_host.restore(before);
    }

    void redo() override
    {
        // QUndoStack::push() calls redo() at once. Without the flag, a step that only added a
        // group would insert it a second time.
        if (m_made) {
            m_made = false;
            return;
        }
        m_history.exchange(first, removed, added);
        m_history.m_host.restore(after);
    }

    std::size_t bytes(std::unordered_set<const toolkit::Group *> &counted) const
    {
        // A group once, and not if the drawing holds it.
        const auto group = [&counted](std::size_t sum, const toolkit::DrawingModel::Entry &entry) {
            // insert() tells whether the group is new to the set, so one found in several steps
            // adds its bytes at its first meeting only.
            return counted.insert(entry.group.get()).second ? sum + entry.group->bytes() : sum;
        };
        const std::size_t sum =
            sizeof(*this) + (removed.capacity() + added.capacity()) * sizeof(toolkit::DrawingModel::Entry);
        return std::accumulate(added.begin(), added.end(), std::accumulate(removed.begin(), removed.end(), sum, group),
                               group);
    }

private:
    History &m_history;
    bool m_made = true;

public:
    const std::size_t first; // where in the drawing's entries
    const Entries removed;
    const Entries added;
    const Setting before;
    const Setting after;
};

History::History(toolkit::Drawing &drawing, Host &host) : m_drawing(drawing), m_host(host) {}

History::~History() = default;

void History::record(const QString &caption, const std::function<void()> &change)
{
    // The outer record() sees the inner change in its own comparison; a step pushed here as well
    // would take it back twice.
    if (m_recording) {
        change();
        return;
    }
    // A copy, not a reference, since change() alters the model's own list.
    const Entries before = m_drawing.model().entries();
    const Setting settingBefore = m_host.setting();
    m_recording = true;
    change();
    m_recording = false;
    keep(caption, before, settingBefore);
}

void History::keep(const QString &caption, const Entries &before, const Setting &settingBefore)
{
    const Entries &after = m_drawing.model().entries();
    const Setting settingAfter = m_host.setting();
    // The change is what lies between the entries that stayed in front and
    // those that stayed behind.
    const auto front = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.end(), after.begin(), after.end(), same).first - before.begin());
    // The backward search stops where the front match ended, so the two never overlap. From [A, A]
    // to [A], front is 1 and most is 0, so back is 0 and one A is taken out; without the limit
    // both would claim the same A.
    const auto most = static_cast<std::ptrdiff_t>(std::min(before.size(), after.size()) - front);
    const auto back = static_cast<std::size_t>(
        std::mismatch(before.rbegin(), before.rbegin() + most, after.rbegin(), after.rbegin() + most, same).first
        - before.rbegin());
    if (front + back == before.size() && front + back == after.size() && settingBefore == settingAfter)
        return;

    // From [A, B, C] to [A, D, C], front and back are both 1: the step takes out [B] and puts in
    // [D]. When only the setting changed, both slices are empty.
    const auto slice = [front, back](const Entries &entries) {
        return Entries(entries.begin() + static_cast<std::ptrdiff_t>(front),
                       entries.end() - static_cast<std::ptrdiff_t>(back));
    };
    // The stack owns the step from here, and deletes any undone steps it replaces.
    m_stack.push(new Step(*this, caption, front, slice(before), slice(after), settingBefore, settingAfter));
}

void History::undo()
{
    if (!canUndo())
        return;
    // index() is the place of the next step to redo, so the last one done lies just before it. The
    // cast relies on the stack holding nothing but Steps.
    const auto *step = static_cast<const Step *>(m_stack.command(m_stack.index() - 1));
    if (!holds(step->first, step->added)) {
        m_stack.clear();
        return;
    }
    m_stack.undo();
}

void History::redo()
{
    if (!canRedo())
        return;
    const auto *step = static_cast<const Step *>(m_stack.command(m_stack.index()));
    if (!holds(step->first, step->removed)) {
        m_stack.clear();
        return;
    }
    m_stack.redo();
}

bool History::holds(std::size_t first, const Entries &entries) const
{
    const Entries &now = m_drawing.model().entries();
    // The size is tested first, so that std::equal never reads past the end of the drawing's
    // entries.
    return first + entries.size() <= now.size()
           && std::equal(entries.begin(), entries.end(), now.begin() + static_cast<std::ptrdiff_t>(first), same);
}

void History::exchange(std::size_t first, const Entries &out, const Entries &in)
{
    // Only the number of entries in out counts here, not which they are; hence the check by
    // holds() beforehand.
    m_drawing.replace(first, out.size(), in);
}

std::size_t History::bytes() const
{
    // Starting with the drawing's own groups makes them count as nothing in the steps.
    std::unordered_set<const toolkit::Group *> counted;
    for (const toolkit::DrawingModel::Entry &entry : m_drawing.model().entries())
        counted.insert(entry.group.get());
    std::size_t sum = sizeof(*this);
    for (int i = 0; i < m_stack.count(); ++i)
        sum += static_cast<const Step *>(m_stack.command(i))->bytes(counted);
    return sum;
}

} // namespace document
