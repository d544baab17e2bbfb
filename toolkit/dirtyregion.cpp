/*
 * Gathers what to repaint as tile indices and line rectangles, and turns them into one region in
 * logical pixels. A dot is flagged in the grid that reset makes and listed once. take sorts that
 * list, joins neighbours into rectangles, adds the lines and empties both lists.
 */
#include "toolkit/dirtyregion.h"

#include <algorithm>
#include <numeric>

namespace toolkit {

void DirtyRegion::reset(QSize logical, qreal ratio)
{
    m_logical = logical;
    m_ratio = ratio;
    // Rounded up, so that a partial tile at the edge counts: a width of 100 gives (100 + 31) / 32
    // = 4 columns.
    m_columns = static_cast<unsigned>(std::max(0, (logical.width() + kTile - 1) / kTile));
    m_rows = static_cast<unsigned>(std::max(0, (logical.height() + kTile - 1) / kTile));
    m_tiles.assign(static_cast<std::size_t>(m_columns) * m_rows, 0);
    m_marked.clear();
    m_lines.clear();
}

QRect DirtyRegion::toLogical(const QRect &devicePixels) const
{
    const QRect &r = devicePixels;
    // Rounded outwards, so that no touched pixel is lost: at a ratio of 1.5, device pixels 10 to
    // 13 span 6.67 to 9.33 and give logical pixels 6 to 9.
    return QRectF(r.x() / m_ratio, r.y() / m_ratio, r.width() / m_ratio, r.height() / m_ratio).toAlignedRect();
}

void DirtyRegion::addScaledDot(const QRect &devicePixels)
{
    const QRect logical = toLogical(devicePixels);
    const int columns = static_cast<int>(m_columns);
    const int rows = static_cast<int>(m_rows);
    // Clamping needs a column and a row at least, which addDot has checked.
    markTiles(static_cast<unsigned>(std::clamp(logical.left() / kTile, 0, columns - 1)),
              static_cast<unsigned>(std::clamp(logical.top() / kTile, 0, rows - 1)),
              static_cast<unsigned>(std::clamp(logical.right() / kTile, 0, columns - 1)),
              static_cast<unsigned>(std::clamp(logical.bottom() / kTile, 0, rows - 1)));
}

void DirtyRegion::addLine(const QRect &pixels)
{
    if (!pixels.isEmpty())
        m_lines.push_back(pixels);
}

QRegion DirtyRegion::take()
{
    // Each row of tiles gives one rectangle for every run of marked tiles,
    // in the order a region keeps its rectangles, so each is appended.
    QRegion region;
    const QRect bounds(QPoint(0, 0), m_logical);
    std::sort(m_marked.begin(), m_marked.end());
    for (auto tile = m_marked.begin(); tile != m_marked.end();) {
        const std::uint32_t first = *tile;
        const std::uint32_t row = first / m_columns;
        // Indices run on into the next row, so a run must stop here: with 4 columns, tiles 3 and 4
        // follow each other but lie at opposite edges.
        const std::uint32_t rowEnd = (row + 1) * m_columns;
        std::uint32_t last = first;
        for (++tile; tile != m_marked.end() && *tile == last + 1 && *tile < rowEnd; ++tile)
            last = *tile;
        const auto column = static_cast<int>(first - row * m_columns);
        region += QRect(column * kTile, static_cast<int>(row) * kTile, static_cast<int>(last - first + 1) * kTile,
                        kTile)
                  & bounds;
    }
    region = std::accumulate(m_lines.begin(), m_lines.end(), region,
                             [this](QRegion sum, const QRect &line) { return sum += toLogical(line); });
    clear();
    return region;
}

void DirtyRegion::clear()
{
    for (const std::uint32_t tile : m_marked)
        m_tiles[tile] = 0;
    m_marked.clear();
    m_lines.clear();
}

} // namespace toolkit
