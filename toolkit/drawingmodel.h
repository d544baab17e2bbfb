#pragma once

#include <QRgb>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What a drawing holds, as plain data: the dots and lines that were drawn, in
// user coordinates, in groups. A group is one thing the program drew (a set
// of axes, a calibration pass, a tracing) at one user size. It carries a
// record of what made it, and each dot a small label; what the record and the
// labels mean is defined by whoever draws, not here. Groups can be hidden,
// shown, taken out and put back. Drawing the visible groups in order, each in
// the order its items were drawn, gives the picture: a later dot covers an
// earlier one.

namespace toolkit {

struct UserSize {
    float width = 0;
    float height = 0;
    bool operator==(const UserSize &) const = default;
    // The very same bits, one comparison for what checks it at every dot;
    // sizes that are equal with other bits (0 and -0) only seem different.
    bool sameBitsAs(const UserSize &other) const
    {
        return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(other);
    }
};

// A square as wide as its pen, centred on (x, y), in a palette colour.
struct Dot {
    float x;
    float y;
    std::uint16_t label;
    std::uint8_t colour; // palette index; kOutsidePalette for any other index
    std::uint8_t pen;    // logical pixels
};
static_assert(sizeof(Dot) == 12, "a dot has no padding");
static_assert(sizeof(Dot) == 12);

inline constexpr std::uint8_t kOutsidePalette = 16;

// A group shown whole: as many dots as it may ever hold.
inline constexpr std::size_t kAllDots = SIZE_MAX;

// A line at its pen width. It is drawn after the first beforeDot dots of its
// group and before the rest.
struct Line {
    float x1;
    float y1;
    float x2;
    float y2;
    QRgb colour;
    std::uint32_t beforeDot;
    std::uint8_t pen;
};

// What made a group, defined by whoever draws it. It tells how much memory it
// holds, so that the drawing can account for all of itself.
class GroupRecord {
public:
    virtual ~GroupRecord() = default;
    virtual std::size_t bytes() const = 0;
    // Whether another record says the same thing: a later group drawn the
    // same way under a record the same as an earlier one's may stand for it.
    // No record is the same as another unless the one who draws says so.
    virtual bool sameAs(const GroupRecord & /*other*/) const { return false; }

protected:
    GroupRecord() = default;
    GroupRecord(const GroupRecord &) = default;
    GroupRecord &operator=(const GroupRecord &) = default;
};

using GroupId = std::uint64_t;

class Group {
public:
    Group(GroupId id, UserSize size) : m_id(id), m_size(size) {}

    // Unique within a run of the program, across its drawings, kept through
    // hiding, taking out, putting back and moving to another drawing.
    GroupId id() const { return m_id; }
    UserSize userSize() const { return m_size; }
    // Nothing for a group that no one described.
    const GroupRecord *record() const { return m_record.get(); }
    const std::shared_ptr<const GroupRecord> &sharedRecord() const { return m_record; }
    const std::vector<Dot> &dots() const { return m_dots; }
    const std::vector<Line> &lines() const { return m_lines; }
    bool isEmpty() const { return m_dots.empty() && m_lines.empty(); }
    std::size_t bytes() const;

    // A box in user coordinates; empty until something is added.
    struct Box {
        float left = INFINITY;
        float top = INFINITY;
        float right = -INFINITY;
        float bottom = -INFINITY;
        bool isEmpty() const { return !(left <= right && top <= bottom); }
        void add(float x, float y)
        {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    };
    // Where the group lies: the box of every dot's centre and every line's
    // ends, in user coordinates, and the widest pen; empty for an empty group.
    struct Extent : Box {
        int pen = 0;
        void add(float x, float y, int itemPen)
        {
            Box::add(x, y);
            pen = std::max(pen, itemPen);
        }
    };
    const Extent &extent() const { return m_extent; }
    // Once the group is finished, the box of each run of kRunDots dots in
    // turn: what looks for the dots near a place passes over a run whole.
    static constexpr std::size_t kRunDots = 32;
    const std::vector<Box> &runs() const { return m_runs; }
    // Whether another group draws exactly what this one draws: the same user
    // size, dots and lines, in the same order, and records the same (or
    // neither described).
    bool drawsTheSameAs(const Group &other) const;

    // Every item in the order it was drawn; of the dots, only the first
    // shownDots.
    template <typename OnDot, typename OnLine>
    void forEachItem(OnDot &&onDot, OnLine &&onLine, std::size_t shownDots = kAllDots) const
    {
        auto line = m_lines.begin();
        const std::size_t shown = std::min(shownDots, m_dots.size());
        for (std::size_t i = 0; i < m_dots.size(); ++i) {
            for (; line != m_lines.end() && line->beforeDot <= i; ++line)
                onLine(*line);
            if (i < shown)
                onDot(m_dots[i]);
        }
        for (; line != m_lines.end(); ++line)
            onLine(*line);
    }

private:
    friend class DrawingModel;

    GroupId m_id;
    UserSize m_size;
    std::shared_ptr<const GroupRecord> m_record;
    std::vector<Dot> m_dots;
    std::vector<Line> m_lines;
    Extent m_extent;
    std::vector<Box> m_runs;
};

class DrawingModel {
public:
    struct Entry {
        std::shared_ptr<const Group> group;
        bool hidden = false;
        // Only the first this many dots of the group are shown; its lines
        // always are. Dots are kept in the order drawn, so this shows a group
        // as it was part of the way through.
        std::size_t shownDots = kAllDots;
    };

    // Starts a new group at the end, at a user size; the group open before is
    // finished. What is added goes into the open group.
    GroupId open(UserSize size);
    // The open group, if any; it takes the given size while it is still empty.
    bool hasOpenGroup() const { return m_open != nullptr; }
    const Group *openGroup() const { return m_open.get(); }
    void resizeOpenGroup(UserSize size);
    // Inline: a drawing adds each of thousands of dots on its own.
    void add(const Dot &dot)
    {
        if (m_open == nullptr)
            open({});
        if (m_open->m_dots.size() == m_open->m_dots.capacity())
            makeRoom();
        m_open->m_dots.push_back(dot);
        m_open->m_extent.add(dot.x, dot.y, dot.pen);
        ++m_dots;
    }
    void add(const Line &line);
    // Finishes the open group, with what made it.
    void close(std::shared_ptr<const GroupRecord> record = {});

    const std::vector<Entry> &entries() const { return m_entries; }
    std::size_t groupCount() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.empty(); }
    // The place of a group, or groupCount() when it is not in the drawing.
    std::size_t indexOf(GroupId id) const;

    void setHidden(std::size_t index, bool hidden);
    void setShownDots(std::size_t index, std::size_t count);
    // Takes a finished group out, to be put back later.
    Entry take(std::size_t index);
    void insert(std::size_t index, Entry entry);
    // Puts the entries in place of count entries from first on, and returns
    // those taken out; an open group among them is finished first.
    std::vector<Entry> replace(std::size_t first, std::size_t count, std::vector<Entry> entries);
    // Takes everything out at once, the open group finished first.
    std::vector<Entry> takeAll();
    void clear() { takeAll(); }
    // Puts these entries in place of all that it holds, at once, and gives
    // back those it held.
    std::vector<Entry> replaceAll(std::vector<Entry> entries);

    std::size_t dotCount() const { return m_dots; }
    std::size_t lineCount() const { return m_lines; }
    // The memory the groups hold, records included.
    std::size_t bytes() const;

private:
    void makeRoom();

    std::vector<Entry> m_entries;
    std::shared_ptr<Group> m_open;
    // How many dots the last group that drew any holds: a group starts with
    // room for as many, as one tracing or pass nearly always follows another
    // of the same size, and it then never grows on the way nor is copied when
    // it is finished.
    std::size_t m_lastDots = 0;
    std::size_t m_dots = 0;
    std::size_t m_lines = 0;
};

} // namespace toolkit
