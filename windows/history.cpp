/*
 * Turns changes of the drawing into steps that can be undone and redone, by comparing its entries
 * before and after a change runs. record() runs the change and keep() stores only the stretch that
 * differs; undo() and redo() swap that stretch through exchange() and then have the host restore
 * the matching setting. Steps hold positions in the entry list, so they are valid only in
 * sequence, with m_done marking how far that sequence is applied.
 */
#include "windows/history.h"

#include "toolkit/drawing.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace windows {

namespace {

// Groups are compared by pointer, so a group drawn anew with equal content still counts as a
// change.
bool same(const toolkit::DrawingModel::Entry &a, const toolkit::DrawingModel::Entry &b)
{
    return a.group == b.group && a.hidden == b.hidden && a.shownDots == b.shownDots;
}

} // namespace

History::History(toolkit::Drawing &drawing, Host &host) : m_drawing(drawing), m_host(host) {}

void History::record(const std::function<void()> &change)
{
    if (m_recording) {
        change();
        return;
    }
    // This must be a copy, since the change alters the model's own entries.
    const Entries before = m_drawing.model().entries();
    const Setting settingBefore = m_host.setting();
    m_recording = true;
    change();
    m_recording = false;
    keep(before, settingBefore);
}

void History::keep(const Entries &before, const Setting &settingBefore)
{
    const Entries &after = m_drawing.model().entries();
    const Setting settingAfter = m_host.setting();
    // The change is what lies between the entries that stayed in front and
    // those that stayed behind.
    const auto front = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.end(), after.begin(), after.end(), same).first - before.begin());
    // The backward search may cover only what the front match left, or equal entries would be
    // counted twice: from [A, A] to [A, A, A], front is 2, most and back are 0, and one A is
    // stored as added at 2.
    const auto most = static_cast<std::ptrdiff_t>(std::min(before.size(), after.size()) - front);
    const auto back = static_cast<std::size_t>(
        std::mismatch(before.rbegin(), before.rbegin() + most, after.rbegin(), after.rbegin() + most, same).first
        - before.rbegin());
    if (front + back == before.size() && front + back == after.size() && settingBefore == settingAfter)
        return;

    const auto slice = [front, back](const Entries &entries) {
        return Entries(entries.begin() + static_cast<std::ptrdiff_t>(front),
                       entries.end() - static_cast<std::ptrdiff_t>(back));
    };
    // With five changes of which three are done, the two undone ones go and the new one becomes
    // the fourth.
    m_changes.resize(m_done);
    m_changes.push_back({front, slice(before), slice(after), settingBefore, settingAfter});
    ++m_done;
    changed();
}

void History::undo()
{
    if (!canUndo())
        return;
    const Change &change = m_changes[m_done - 1];
    if (!exchange(change.first, change.added, change.removed))
        return;
    // The callback comes last, so that canUndo() and canRedo() already answer for the new state.
    --m_done;
    m_host.restore(change.before);
    changed();
}

void History::redo()
{
    if (!canRedo())
        return;
    const Change &change = m_changes[m_done];
    if (!exchange(change.first, change.removed, change.added))
        return;
    ++m_done;
    m_host.restore(change.after);
    changed();
}

bool History::exchange(std::size_t first, const Entries &out, const Entries &in)
{
    const Entries &now = m_drawing.model().entries();
    const bool holds = first + out.size() <= now.size()
                       && std::equal(out.begin(), out.end(), now.begin() + static_cast<std::ptrdiff_t>(first), same);
    if (!holds) {
        // The drawing was changed past the history: what it holds could not
        // be put back as it was, so nothing is.
        m_changes.clear();
        m_done = 0;
        changed();
        // The lists passed in lived in m_changes and are gone now, so on false a caller must
        // return without touching its change.
        return false;
    }
    m_drawing.replace(first, out.size(), in);
    return true;
}

std::size_t History::bytes() const
{
    std::unordered_set<const toolkit::Group *> counted;
    // Groups entered here fail the insert below and add nothing to the sum.
    for (const toolkit::DrawingModel::Entry &entry : m_drawing.model().entries())
        counted.insert(entry.group.get());
    // A group once, and not if the drawing holds it.
    const auto group = [&counted](std::size_t sum, const toolkit::DrawingModel::Entry &entry) {
        return counted.insert(entry.group.get()).second ? sum + entry.group->bytes() : sum;
    };
    const auto change = [&group](std::size_t sum, const Change &c) {
        sum += (c.removed.capacity() + c.added.capacity()) * sizeof(toolkit::DrawingModel::Entry);
        sum = std::accumulate(c.removed.begin(), c.removed.end(), sum, group);
        return std::accumulate(c.added.begin(), c.added.end(), sum, group);
    };
    return std::accumulate(m_changes.begin(), m_changes.end(), m_changes.capacity() * sizeof(Change), change);
}

void History::changed()
{
    if (m_onChange)
        m_onChange();
}

} // namespace windows
