/*
 * Keeps the model, the image and the changed region in step. point and line check the coordinates,
 * find a group, store the item, draw it and mark the rectangle it touched. Changes to kept groups
 * either patch the image or fall back on renderAll, which draws nothing itself: it flags the image
 * stale, and ensureImage makes it from the model at the next use. Code that patches therefore has
 * the image made before it changes the model. changed() then calls back once, until takeChanges
 * collects what was marked.
 */
#include "toolkit/drawing.h"

#include "toolkit/palette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace toolkit {

namespace {

// Up to this many dots that appear or go are drawn again one by one.
constexpr std::size_t kFewDots = 32;

} // namespace

// renderAll sets up the tiles and leaves the image to be made on first use. The two flags are then
// put back, as a new drawing has no change to report.
Drawing::Drawing() : m_logical(1, 1)
{
    renderAll();
    m_wholeChanged = false;
    m_changePending = false;
}

void Drawing::setTarget(QSize logical, qreal ratio)
{
    if (hasTarget(logical, ratio))
        return;
    m_logical = logical;
    m_ratio = ratio;
    renderAll();
}

void Drawing::setColours(QRgb background, QRgb foreground)
{
    // Lines carry the foreground they were drawn with, so a new one affects later lines only and
    // nothing is rendered again.
    m_foreground = foreground;
    if (background == m_background)
        return;
    m_background = background;
    renderAll();
}

void Drawing::setLook(const QRectF &view, Ink ink)
{
    if (view == m_raster.view() && ink == m_raster.ink())
        return;
    m_raster.setLook(view, ink);
    renderAll();
}

void Drawing::prepareGroup()
{
    const Group *open = m_model.openGroup();
    // An open group still empty takes the present size, so that setting the size after beginGroup
    // leaves no empty group behind.
    if (open != nullptr && open->isEmpty())
        m_model.resizeOpenGroup(m_size);
    else if (open == nullptr || !(open->userSize() == m_size))
        m_model.open(m_size);
}

void Drawing::point(float x, float y, int paletteIndex, std::uint16_t label)
{
    // A point that cannot be placed is never drawn, now or later.
    if (!placeable(x, y, x, y)) {
        ++m_refused;
        return;
    }
    // A stale image is made before the dot joins the model; made afterwards, it would already hold
    // the dot, which would then be drawn twice.
    ensureImage();
    if (!goesOnInOpenGroup())
        prepareGroup();
    const bool inPalette = paletteIndex >= 0 && paletteIndex < kPaletteSize;
    const Dot dot{x, y, label, static_cast<std::uint8_t>(inPalette ? paletteIndex : kOutsidePalette),
                  static_cast<std::uint8_t>(m_pen)};
    m_model.add(dot);
    m_dirty.addDot(m_raster.draw(dot, m_size));
    changed();
}

void Drawing::line(float x1, float y1, float x2, float y2)
{
    if (!placeable(x1, y1, x2, y2)) {
        ++m_refused;
        return;
    }
    ensureImage();
    if (!goesOnInOpenGroup())
        prepareGroup();
    const Line line{x1, y1, x2, y2, m_foreground, 0, static_cast<std::uint8_t>(m_pen)};
    m_model.add(line);
    m_dirty.addLine(m_raster.draw(line, m_size));
    changed();
}

void Drawing::clear()
{
    m_model.clear();
    // An endGroup still to come for a group begun before the clearing then does nothing.
    m_grouping = false;
    // An image still to be made will be made of nothing but the background.
    if (!m_imageStale)
        m_raster.fill();
    m_dirty.clear();
    m_wholeChanged = true;
    changed();
}

void Drawing::beginGroup()
{
    m_model.open(m_size);
    m_grouping = true;
}

void Drawing::endGroup(std::shared_ptr<const GroupRecord> record)
{
    if (!m_grouping)
        return;
    m_grouping = false;
    // A group that drew nothing and that nothing describes is not kept.
    const Group *open = m_model.openGroup();
    if (open != nullptr && open->isEmpty() && record == nullptr) {
        m_model.take(m_model.groupCount() - 1);
        return;
    }
    m_model.close(std::move(record));
}

void Drawing::setHidden(std::size_t index, bool hidden)
{
    // A copy with the flag changed takes the entry's place through replace, which decides how much
    // to draw again. An index past the end throws here.
    DrawingModel::Entry entry = m_model.entries().at(index);
    if (entry.hidden == hidden)
        return;
    entry.hidden = hidden;
    replace(index, 1, {std::move(entry)});
}

void Drawing::setShownDots(std::size_t index, std::size_t count)
{
    // The image must show the old count before the model takes the new one, as the steps below
    // draw only the difference.
    ensureImage();
    const DrawingModel::Entry &entry = m_model.entries().at(index);
    const std::vector<Dot> &dots = entry.group->dots();
    // Both counts are cut to the dots there are, so kAllDots and the exact number compare equal
    // and nothing is drawn.
    const std::size_t before = std::min(entry.shownDots, dots.size());
    const std::size_t after = std::min(count, dots.size());
    m_model.setShownDots(index, count);
    if (before == after || entry.hidden)
        return;
    // Many squares at once cost more to draw one by one than the whole drawing.
    if (std::max(before, after) - std::min(before, after) > kFewDots) {
        renderAll();
        return;
    }
    std::vector<QRect> areas;
    const UserMapping mapping = m_raster.mappingOf(entry.group->userSize());
    // Runs over the dots whose state differs, whichever way the count went: from 10 to 7 it visits
    // dots 7, 8 and 9.
    for (std::size_t i = std::min(before, after); i < std::max(before, after); ++i) {
        const QRect square = m_raster.dotRect(dots[i], mapping);
        if (!square.isEmpty())
            areas.push_back(square);
    }
    if (areas.empty())
        return;
    // Dots that appear with nothing visible drawn after them where they lie
    // are drawn over the image, as when they were first drawn; dots that go
    // from the last group are uncovered from what lay under them. Fast paths:
    // the player's steps forwards and back (bench/redraw.cpp; BENCHMARKS.md),
    // each checked against a fresh render of the model (tests/toolkit).
    const QRect bounds = std::accumulate(areas.begin(), areas.end(), QRect(), std::bit_or<>());
    const auto later = m_model.entries().begin() + static_cast<std::ptrdiff_t>(index) + 1;
    // The test uses the one rectangle around all the squares, so it can find an overlap where no
    // single square has one. That costs only the slower redraw below, never a wrong picture.
    const bool onTop = after > before && std::none_of(later, m_model.entries().end(), [&](const auto &e) {
        return !e.hidden && m_raster.reaches(*e.group, bounds);
    });
    if (onTop) {
        const UserSize size = entry.group->userSize();
        for (std::size_t i = before; i < after; ++i)
            m_raster.draw(dots[i], size);
    } else if (after < before && entry.group->lines().empty()
               && std::none_of(later, m_model.entries().end(), [](const auto &e) { return !e.hidden; })) {
        uncover(index, areas);
    } else {
        m_raster.redraw(m_model, areas);
    }
    if (after == dots.size())
        m_under.reset();
    for (const QRect &square : areas)
        m_dirty.addDot(square);
    changed();
}

std::optional<Drawing::DotPlace> Drawing::dotAt(QPoint logical) const
{
    ensureImage();
    // The device pixel under the middle of the logical one.
    const QPointF middle = (QPointF(logical) + QPointF(0.5, 0.5)) * m_ratio;
    // At a ratio of 1.5, logical pixel 10 has its middle at 10.5 * 1.5 = 15.75, so device pixel 15
    // is looked up.
    const QPoint pixel(static_cast<int>(std::floor(middle.x())), static_cast<int>(std::floor(middle.y())));
    const std::vector<DrawingModel::Entry> &entries = m_model.entries();
    // Groups and their dots are walked from the last drawn to the first, so the first hit is the
    // topmost dot. Lines are not looked at: a dot under a line is still found.
    for (std::size_t index = entries.size(); index-- > 0;) {
        const DrawingModel::Entry &entry = entries[index];
        if (entry.hidden)
            continue;
        const std::vector<Dot> &dots = entry.group->dots();
        const UserMapping mapping = m_raster.mappingOf(entry.group->userSize());
        for (std::size_t dot = std::min(entry.shownDots, dots.size()); dot-- > 0;) {
            if (m_raster.dotRect(dots[dot], mapping).contains(pixel))
                return DotPlace{index, dot};
        }
    }
    return std::nullopt;
}

DrawingModel::Entry Drawing::take(std::size_t index)
{
    (void)m_model.entries().at(index);
    // The index was checked by at(), which throws when it is past the end; replace would cut the
    // count to 0 instead, and front() of an empty vector is undefined.
    return std::move(replace(index, 1, {}).front());
}

void Drawing::insert(std::size_t index, DrawingModel::Entry entry)
{
    replace(index, 0, {std::move(entry)});
}

std::vector<DrawingModel::Entry> Drawing::replace(std::size_t first, std::size_t count,
                                                  std::vector<DrawingModel::Entry> entries)
{
    ensureImage();
    const std::vector<DrawingModel::Entry> &now = m_model.entries();
    // A place past the end means appending, and the count stops at the last entry: of 5 entries,
    // first 4 and count 3 take out one.
    first = std::min(first, now.size());
    count = std::min(count, now.size() - first);
    const auto visible = [](const DrawingModel::Entry &e) { return !e.hidden; };
    const auto from = now.begin() + static_cast<std::ptrdiff_t>(first);
    // What was visible is worked out before the model changes, since the iterators into its
    // entries do not outlast the replacement. The same goes for the size of the entries, which are
    // moved away.
    const bool takesShown = std::any_of(from, from + static_cast<std::ptrdiff_t>(count), visible);
    const bool bringsShown = std::any_of(entries.begin(), entries.end(), visible);
    const std::size_t end = first + entries.size();
    std::vector<DrawingModel::Entry> taken = m_model.replace(first, count, std::move(entries));
    if (!takesShown && !bringsShown)
        return taken;
    // Groups that come over everything visible are drawn over the image, as
    // when they were first drawn. Any other change may uncover what lay
    // under a group or cover what lay over it: the whole is drawn again.
    // (Drawing again only where the groups lie would not pay: every tracing
    // starts at the axes' crossing, so all the others reach wherever one lies.)
    const auto &after = m_model.entries();
    const auto added = after.begin() + static_cast<std::ptrdiff_t>(first);
    const auto rest = after.begin() + static_cast<std::ptrdiff_t>(end);
    if (!takesShown && std::none_of(rest, after.end(), visible)) {
        for (auto entry = added; entry != rest; ++entry) {
            if (!entry->hidden)
                drawOnTop(*entry);
        }
        changed();
    } else {
        renderAll();
    }
    return taken;
}

std::size_t Drawing::dropCovered()
{
    const std::vector<DrawingModel::Entry> &entries = m_model.entries();
    // A group still open may yet grow, so it is not taken as a cover.
    if (entries.size() < 2 || m_model.openGroup() == entries.back().group.get())
        return 0;
    const DrawingModel::Entry &last = entries.back();
    if (last.hidden || last.shownDots < last.group->dots().size())
        return 0;
    // Held by its own pointer, because taking entries out moves the others and the reference to
    // the last one would no longer hold.
    const std::shared_ptr<const Group> cover = last.group;
    std::size_t dropped = 0;
    // Going down, a removal shifts only entries already visited, so the indices still to come stay
    // right.
    for (std::size_t index = entries.size() - 1; index-- > 0;) {
        const Group &group = *entries[index].group;
        if (&group != m_model.openGroup() && cover->drawsTheSameAs(group)) {
            m_model.take(index);
            ++dropped;
        }
    }
    return dropped;
}

void Drawing::uncover(std::size_t index, const std::vector<QRect> &areas)
{
    const std::vector<DrawingModel::Entry> &entries = m_model.entries();
    std::vector<Under::Was> groups;
    groups.reserve(index);
    for (std::size_t i = 0; i < index; ++i)
        groups.push_back({entries[i].group->id(), entries[i].hidden, entries[i].shownDots});
    // The kept layer serves again only if the earlier groups, the size, the ratio and the
    // background are all as they were. The view and the ink need no check: setLook goes through
    // renderAll, which drops the layer. Dots hidden one step after another thus build it once.
    const bool kept = m_under != nullptr && m_under->groups == groups && m_under->raster.pixels() == m_raster.pixels()
                      && m_under->raster.ratio() == m_raster.ratio()
                      && m_under->raster.background() == m_raster.background();
    if (!kept) {
        m_under = std::make_unique<Under>();
        m_under->groups = std::move(groups);
        m_under->raster.setLook(m_raster.view(), m_raster.ink());
        m_under->raster.reset(m_raster.pixels(), m_raster.ratio(), m_raster.background());
        for (std::size_t i = 0; i < index; ++i) {
            if (!entries[i].hidden)
                m_under->raster.draw(*entries[i].group, entries[i].shownDots);
        }
    }
    // A model of this one group, already at its new count, is drawn in the areas over the kept
    // layer.
    DrawingModel alone;
    alone.insert(0, entries[index]);
    m_raster.redraw(alone, areas, &m_under->raster);
}

void Drawing::drawOnTop(const DrawingModel::Entry &entry)
{
    const UserSize size = entry.group->userSize();
    entry.group->forEachItem([&](const Dot &dot) { m_dirty.addDot(m_raster.draw(dot, size)); },
                             [&](const Line &line) { m_dirty.addLine(m_raster.draw(line, size)); }, entry.shownDots);
}

std::vector<DrawingModel::Entry> Drawing::replaceAll(std::vector<DrawingModel::Entry> entries)
{
    std::vector<DrawingModel::Entry> before = m_model.replaceAll(std::move(entries));
    // The open group may have gone with the old entries, so a later endGroup must not close
    // anything.
    m_grouping = false;
    renderAll();
    return before;
}

void Drawing::renderAll()
{
    m_under.reset();
    const QSize pixels = Rasterizer::devicePixels(m_logical, m_ratio);
    // The tiles cover the device pixels turned back into logical ones, at least 1 by 1, so that
    // the grid is never empty and addDot never drops a mark for want of tiles.
    m_dirty.reset((QSizeF(pixels) / m_ratio).toSize().expandedTo(QSize(1, 1)), m_ratio);
    m_imageStale = true;
    m_wholeChanged = true;
    changed();
}

void Drawing::renderImage() const
{
    m_imageStale = false;
    // Size, ratio and background are read here, not when renderAll was called, so several changes
    // in a row cost one rendering.
    m_raster.reset(Rasterizer::devicePixels(m_logical, m_ratio), m_ratio, m_background);
    m_raster.draw(m_model);
}

void Drawing::changed()
{
    if (m_changePending)
        return;
    // Set before the call, as the callback may take the changes at once; set after it, the flag
    // would stay up and silence the next change.
    m_changePending = true;
    if (m_onChange)
        m_onChange();
}

void Drawing::setOnChange(std::function<void()> callback)
{
    m_onChange = std::move(callback);
    // Changes told to an earlier callback but not yet taken are told again to the new one.
    m_changePending = false;
    if (m_wholeChanged || !m_dirty.isEmpty())
        changed();
}

QRegion Drawing::takeChanges()
{
    m_changePending = false;
    if (m_wholeChanged) {
        m_wholeChanged = false;
        // The whole covers the single marks too; left in place, they would be reported again next
        // time.
        m_dirty.clear();
        return {QRect(QPoint(0, 0), m_logical)};
    }
    return m_dirty.take();
}

} // namespace toolkit
