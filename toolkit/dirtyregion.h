#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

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

    // A dot's or a line's rectangle, in device pixels.
    void addDot(const QRect &devicePixels);
    void addLine(const QRect &devicePixels);
    bool isEmpty() const { return !m_tilesMarked && m_lines.empty(); }

    // What was marked, in logical pixels within the image, and nothing marked after.
    QRegion take();
    void clear();

private:
    QRect toLogical(const QRect &devicePixels) const;

    QSize m_logical;
    qreal m_ratio = 1;
    std::vector<unsigned char> m_tiles;
    int m_columns = 0;
    int m_rows = 0;
    bool m_tilesMarked = false;
    std::vector<QRect> m_lines;
};

} // namespace toolkit
