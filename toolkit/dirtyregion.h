#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <vector>

namespace toolkit {

// What changed in an image since it was last shown, to repaint only that.
// Dots mark square tiles, so that a circle repaints a band along its outline
// rather than its whole bounding box; each line keeps its own rectangle, as
// axes span the whole image but are thin.
class DirtyRegion {
public:
    // The side of a tile, in logical pixels: small enough that a repaint
    // stays close to what changed, large enough that the region stays a few
    // dozen rectangles.
    static constexpr int kTile = 32;

    // A new grid for an image of this logical size and pixel ratio; nothing marked.
    void reset(QSize logical, qreal ratio);

    // A dot's or a line's rectangle, in device pixels. A dot is marked
    // inline: a drawing marks each of thousands on its own.
    void addDot(const QRect &devicePixels)
    {
        if (devicePixels.isEmpty() || m_tiles.empty())
            return;
        if (m_ratio != 1) {
            addScaledDot(devicePixels);
            return;
        }
        // At a ratio of 1 the dot, cut to the image, is already in the grid,
        // and its pixels are never negative.
        const unsigned left = static_cast<unsigned>(devicePixels.left()) / kTile;
        const unsigned top = static_cast<unsigned>(devicePixels.top()) / kTile;
        const unsigned right = static_cast<unsigned>(devicePixels.right()) / kTile;
        const unsigned bottom = static_cast<unsigned>(devicePixels.bottom()) / kTile;
        if (left == right && top == bottom)
            mark(top * m_columns + left);
        else
            markTiles(left, top, right, bottom);
    }
    void addLine(const QRect &devicePixels);
    bool isEmpty() const { return m_marked.empty() && m_lines.empty(); }

    // What was marked, in logical pixels within the image, and nothing marked after.
    QRegion take();
    void clear();

private:
    QRect toLogical(const QRect &devicePixels) const;
    void addScaledDot(const QRect &devicePixels);
    void mark(std::uint32_t tile)
    {
        if (m_tiles[tile] == 0) {
            m_tiles[tile] = 1;
            m_marked.push_back(tile);
        }
    }
    void markTiles(unsigned left, unsigned top, unsigned right, unsigned bottom)
    {
        for (unsigned row = top; row <= bottom; ++row) {
            for (unsigned column = left; column <= right; ++column)
                mark(row * m_columns + column);
        }
    }

    QSize m_logical;
    qreal m_ratio = 1;
    std::vector<unsigned char> m_tiles;
    unsigned m_columns = 0;
    unsigned m_rows = 0;
    // The tiles marked since the last take, each once, so that taking them
    // visits only those rather than the whole grid.
    std::vector<std::uint32_t> m_marked;
    std::vector<QRect> m_lines;
};

} // namespace toolkit
