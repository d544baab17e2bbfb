/*
 * Keeps a drawing's groups in drawing order and moves them in and out, with running totals of dots
 * and lines kept in step. New items go into one open group, reached both through m_open and
 * through its entry in the list. Closing it attaches its record, trims its storage and builds the
 * boxes of its runs; opening another closes it first. The calls that take entries out close the
 * open group if it is among them, so what they return is finished. Groups are held by shared
 * pointer, so moving entries copies no dots.
 */
#include "toolkit/drawingmodel.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace toolkit {

std::size_t Group::bytes() const
{
    return sizeof(Group) + m_dots.capacity() * sizeof(Dot) + m_lines.capacity() * sizeof(Line)
           + m_runs.capacity() * sizeof(Box)
           + (m_record != nullptr ? m_record->bytes() : 0);
}

bool Group::drawsTheSameAs(const Group &other) const
{
    const auto sameLine = [](const Line &a, const Line &b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.colour == b.colour
               && a.beforeDot == b.beforeDot && a.pen == b.pen;
    };
    // Equal counts come first because the comparisons below read as many items from the other
    // group as this one has.
    if (!(m_size == other.m_size) || m_dots.size() != other.m_dots.size()
        || m_lines.size() != other.m_lines.size())
        return false;
    // With a record missing on either side the pointers are compared, so they match only when both
    // are null.
    const bool sameRecords = m_record == nullptr || other.m_record == nullptr
                                 ? m_record == other.m_record
                                 : m_record->sameAs(*other.m_record);
    return sameRecords && std::equal(m_lines.begin(), m_lines.end(), other.m_lines.begin(), sameLine)
           // Dots have no padding: compared as bytes, in one sweep. A dot at
           // -0 against one at 0 only seems different.
           && (m_dots.empty() || std::memcmp(m_dots.data(), other.m_dots.data(), m_dots.size() * sizeof(Dot)) == 0);
}

namespace {

// One count for all the drawings of the program, so that a group keeps an id
// of its own wherever it is moved.
GroupId nextId = 1;

} // namespace

GroupId DrawingModel::open(UserSize size)
{
    close();
    m_open = std::make_shared<Group>(nextId++, size);
    m_entries.push_back({m_open, false});
    return m_open->id();
}

void DrawingModel::resizeOpenGroup(UserSize size)
{
    // Items already added are in coordinates of the old size, so a group with any keeps it.
    if (m_open != nullptr && m_open->isEmpty())
        m_open->m_size = size;
}

void DrawingModel::makeRoom()
{
    std::vector<Dot> &dots = m_open->m_dots;
    // Reached only when the storage is full. After a group of 5000 dots the next starts with room
    // for 5000, and the 5001st dot doubles that to 10000.
    dots.reserve(dots.empty() ? std::max<std::size_t>(m_lastDots, 16) : 2 * dots.capacity());
}

void DrawingModel::add(const Line &line)
{
    if (m_open == nullptr)
        open({});
    Line placed = line;
    // Whatever beforeDot the caller set is replaced: a line added after 100 dots gets 100. The
    // lines thus stay sorted by it, as the single pass in forEachItem needs.
    placed.beforeDot = static_cast<std::uint32_t>(m_open->m_dots.size());
    m_open->m_lines.push_back(placed);
    m_open->m_extent.add(line.x1, line.y1, line.pen);
    m_open->m_extent.add(line.x2, line.y2, line.pen);
    ++m_lines;
}

void DrawingModel::close(std::shared_ptr<const GroupRecord> record)
{
    if (m_open == nullptr)
        return;
    if (record != nullptr)
        m_open->m_record = std::move(record);
    // A group of lines alone leaves the last estimate standing.
    if (!m_open->m_dots.empty())
        m_lastDots = m_open->m_dots.size();
    // A finished group never grows again.
    m_open->m_dots.shrink_to_fit();
    m_open->m_lines.shrink_to_fit();
    const std::vector<Dot> &dots = m_open->m_dots;
    std::vector<Group::Box> &runs = m_open->m_runs;
    // Rounded up: 70 dots make 3 runs, the last holding 6.
    runs.resize((dots.size() + Group::kRunDots - 1) / Group::kRunDots);
    for (std::size_t i = 0; i < dots.size(); ++i)
        runs[i / Group::kRunDots].add(dots[i].x, dots[i].y);
    m_open.reset();
}

std::size_t DrawingModel::indexOf(GroupId id) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].group->id() == id)
            return i;
    }
    return m_entries.size();
}

void DrawingModel::setHidden(std::size_t index, bool hidden)
{
    m_entries.at(index).hidden = hidden;
}

void DrawingModel::setShownDots(std::size_t index, std::size_t count)
{
    m_entries.at(index).shownDots = count;
}

DrawingModel::Entry DrawingModel::take(std::size_t index)
{
    // Left open, the group would go on receiving dots, and raising the totals, outside the
    // drawing.
    if (m_open != nullptr && m_entries.at(index).group == m_open)
        close();
    Entry entry = std::move(m_entries.at(index));
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    m_dots -= entry.group->dots().size();
    m_lines -= entry.group->lines().size();
    return entry;
}

void DrawingModel::insert(std::size_t index, Entry entry)
{
    // Counted before the move below empties the entry. An index past the end appends.
    m_dots += entry.group->dots().size();
    m_lines += entry.group->lines().size();
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_entries.size())),
                     std::move(entry));
}

std::vector<DrawingModel::Entry> DrawingModel::replace(std::size_t first, std::size_t count,
                                                       std::vector<Entry> entries)
{
    first = std::min(first, m_entries.size());
    // With 10 entries, first 8 and count 5, only 2 are replaced.
    count = std::min(count, m_entries.size() - first);
    const auto from = m_entries.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = from + static_cast<std::ptrdiff_t>(count);
    // Closing leaves the entries alone, so from and to stay valid.
    if (m_open != nullptr && std::any_of(from, to, [this](const Entry &e) { return e.group == m_open; }))
        close();
    std::vector<Entry> taken(std::make_move_iterator(from), std::make_move_iterator(to));
    // The totals are read from taken, as the entries left in the range have lost their groups.
    for (const Entry &entry : taken) {
        m_dots -= entry.group->dots().size();
        m_lines -= entry.group->lines().size();
    }
    for (const Entry &entry : entries) {
        m_dots += entry.group->dots().size();
        m_lines += entry.group->lines().size();
    }
    const auto at = m_entries.erase(from, to);
    m_entries.insert(at, std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    return taken;
}

std::vector<DrawingModel::Entry> DrawingModel::takeAll()
{
    close();
    m_dots = 0;
    m_lines = 0;
    return std::exchange(m_entries, {});
}

std::vector<DrawingModel::Entry> DrawingModel::replaceAll(std::vector<Entry> entries)
{
    // This also sets the totals to zero, so the sums below start afresh.
    std::vector<Entry> before = takeAll();
    for (const Entry &entry : entries) {
        m_dots += entry.group->dots().size();
        m_lines += entry.group->lines().size();
    }
    m_entries = std::move(entries);
    return before;
}

std::size_t DrawingModel::bytes() const
{
    return std::accumulate(m_entries.begin(), m_entries.end(), sizeof(*this) + m_entries.capacity() * sizeof(Entry),
                           [](std::size_t sum, const Entry &entry) { return sum + entry.group->bytes(); });
}

} // namespace toolkit
