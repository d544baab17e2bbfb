#include "toolkit/dirtyregion.h"

#include <algorithm>
#include <numeric>

namespace toolkit {

void DirtyRegion::reset(QSize logical, qreal ratio)
{
    m_logical = logical;
    m_ratio = ratio;
    m_columns = (logical.width() + kTile - 1) / kTile;
    m_rows = (logical.height() + kTile - 1) / kTile;
    m_tiles.assign(static_cast<std::size_t>(m_columns) * m_rows, 0);
    m_tilesMarked = false;
    m_lines.clear();
}

QRect DirtyRegion::toLogical(const QRect &devicePixels) const
{
    const QRect &r = devicePixels;
    return QRectF(r.x() / m_ratio, r.y() / m_ratio, r.width() / m_ratio, r.height() / m_ratio).toAlignedRect();
}

void DirtyRegion::addDot(const QRect &pixels)
{
    if (pixels.isEmpty() || m_tiles.empty())
        return;
    // At a ratio of 1 the dot, cut to the image, is already in the grid.
    int left = pixels.left() / kTile;
    int right = pixels.right() / kTile;
    int top = pixels.top() / kTile;
    int bottom = pixels.bottom() / kTile;
    if (m_ratio != 1) {
        const QRect logical = toLogical(pixels);
        left = std::clamp(logical.left() / kTile, 0, m_columns - 1);
        right = std::clamp(logical.right() / kTile, 0, m_columns - 1);
        top = std::clamp(logical.top() / kTile, 0, m_rows - 1);
        bottom = std::clamp(logical.bottom() / kTile, 0, m_rows - 1);
    }
    if (left == right && top == bottom) {
        m_tiles[static_cast<std::size_t>(top) * m_columns + left] = 1;
    } else {
        for (int row = top; row <= bottom; ++row) {
            unsigned char *tiles = m_tiles.data() + static_cast<std::size_t>(row) * m_columns;
            std::fill(tiles + left, tiles + right + 1, 1);
        }
    }
    m_tilesMarked = true;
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
    const int rows = m_tilesMarked ? m_rows : 0;
    for (int row = 0; row < rows; ++row) {
        const unsigned char *tiles = m_tiles.data() + static_cast<std::size_t>(row) * m_columns;
        for (int column = 0; column < m_columns; ++column) {
            if (tiles[column] == 0)
                continue;
            const int first = column;
            while (column + 1 < m_columns && tiles[column + 1] != 0)
                ++column;
            region += QRect(first * kTile, row * kTile, (column - first + 1) * kTile, kTile) & bounds;
        }
    }
    region = std::accumulate(m_lines.begin(), m_lines.end(), region,
                             [this](QRegion sum, const QRect &line) { return sum += toLogical(line); });
    clear();
    return region;
}

void DirtyRegion::clear()
{
    if (m_tilesMarked)
        std::fill(m_tiles.begin(), m_tiles.end(), 0);
    m_tilesMarked = false;
    m_lines.clear();
}

} // namespace toolkit
