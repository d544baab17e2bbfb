#include "toolkit/surface.h"

#include "toolkit/palette.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace toolkit {

namespace {

constexpr int kMaxPen = 255;
// The side of a tile of the grid that records where dots were drawn, in
// logical pixels: small enough that a repaint stays close to what changed,
// large enough that the region stays a few dozen rectangles.
constexpr int kTile = 32;

// The palette as pixel values, made once: a calibration pass asks for the
// same colour 3600 times.
QRgb paletteRgb(int index)
{
    static const auto shades = [] {
        std::array<QRgb, kPaletteSize + 1> table{};
        for (int i = 0; i < kPaletteSize; ++i)
            table[static_cast<std::size_t>(i)] = paletteColor(i).rgb();
        table[kPaletteSize] = paletteColor(-1).rgb(); // outside the palette
        return table;
    }();
    const bool inside = index >= 0 && index < kPaletteSize;
    return shades[static_cast<std::size_t>(inside ? index : kPaletteSize)];
}

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Cuts a line down to the part inside a rectangle (Liang–Barsky), so that the
// painter never sees coordinates far beyond the image.
std::optional<QLineF> clipped(QPointF p, QPointF q, const QRectF &box)
{
    // Lines along an axis are clamped directly: a parametric cut would lose
    // the few pixels of a very long line to rounding.
    if (p.y() == q.y() || p.x() == q.x()) {
        const QRectF span = QRectF(p, q).normalized();
        if (span.left() > box.right() || span.right() < box.left() || span.top() > box.bottom()
            || span.bottom() < box.top())
            return std::nullopt;
        const auto clamp = [&box](QPointF a) {
            return QPointF(std::clamp(a.x(), box.left(), box.right()), std::clamp(a.y(), box.top(), box.bottom()));
        };
        return QLineF(clamp(p), clamp(q));
    }
    double t0 = 0;
    double t1 = 1;
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double edges[4][2] = {
        {-dx, p.x() - box.left()},
        {dx, box.right() - p.x()},
        {-dy, p.y() - box.top()},
        {dy, box.bottom() - p.y()},
    };
    for (const auto &[denominator, distance] : edges) {
        if (denominator == 0) {
            if (distance < 0)
                return std::nullopt;
            continue;
        }
        const double t = distance / denominator;
        if (denominator < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(p.x() + t0 * dx, p.y() + t0 * dy, p.x() + t1 * dx, p.y() + t1 * dy);
}

} // namespace

Surface::Surface(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::setUserWidth(float width) { m_userWidth = width; }
void Surface::setUserHeight(float height) { m_userHeight = height; }
void Surface::setPenWidth(int pixels) { m_penWidth = std::clamp(pixels, 1, kMaxPen); }

QPointF Surface::toPixels(float x, float y) const
{
    return UserMapping(m_userWidth, m_userHeight, m_image.size()).toPixels(x, y);
}

void Surface::point(float x, float y, int paletteIndex)
{
    add({Item::Kind::Dot, static_cast<unsigned char>(m_penWidth), paletteRgb(paletteIndex),
         m_userWidth, m_userHeight, x, y, x, y});
}

void Surface::line(float x1, float y1, float x2, float y2)
{
    add({Item::Kind::Line, static_cast<unsigned char>(m_penWidth),
         palette().color(QPalette::WindowText).rgb(), m_userWidth, m_userHeight, x1, y1, x2, y2});
}

void Surface::clear()
{
    m_items.clear();
    fillBackground();
    m_bits = nullptr;
    forgetDirty();
    update();
}

bool Surface::drawable(const Item &item)
{
    return std::isfinite(item.x1) && std::isfinite(item.y1) && std::isfinite(item.x2)
           && std::isfinite(item.y2) && std::isfinite(item.userWidth) && std::isfinite(item.userHeight)
           && item.userWidth != 0 && item.userHeight != 0;
}

void Surface::add(const Item &item)
{
    // A point or line that cannot be placed is never drawn, now or later.
    if (!drawable(item)) {
        ++m_refused;
        return;
    }
    // Only the size is checked for each item. A new pixel ratio arrives
    // without a resize; painting and image() notice it and render every kept
    // item again, these included.
    if (!imageMatchesSize())
        renderAll();
    m_items.push_back(item);
    const QRect touched = render(item);
    if (!touched.isEmpty())
        scheduleUpdate(item.kind, touched);
}

QRect Surface::render(const Item &item)
{
    const UserMapping &mapping = mappingFor(item.userWidth, item.userHeight);
    const int pen = m_pixelRatio == 1 ? std::max(1, static_cast<int>(item.pen))
                                      : std::max(1, static_cast<int>(std::lround(item.pen * m_pixelRatio)));

    if (item.kind == Item::Kind::Dot) {
        const QPointF centre = mapping.toPixels(item.x1, item.y1);
        if (!finite(centre.x(), centre.y()))
            return {};
        const double half = (pen - 1) / 2.0;
        const double left = std::floor(centre.x() - half);
        const double top = std::floor(centre.y() - half);
        if (left >= m_pixels.width() || top >= m_pixels.height() || left + pen <= 0 || top + pen <= 0)
            return {};
        // The square, cut to the image.
        const int x0 = std::max(static_cast<int>(left), 0);
        const int y0 = std::max(static_cast<int>(top), 0);
        const int x1 = std::min(static_cast<int>(left) + pen, m_pixels.width());
        const int y1 = std::min(static_cast<int>(top) + pen, m_pixels.height());
        // A dot is a small square: written straight into the scan lines.
        if (m_bits == nullptr) {
            m_bits = m_image.bits();
            m_stride = m_image.bytesPerLine();
        }
        const QRgb colour = item.colour | 0xFF000000U;
        for (int row = y0; row < y1; ++row) {
            auto *pixels = reinterpret_cast<QRgb *>(m_bits + row * m_stride);
            std::fill(pixels + x0, pixels + x1, colour);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    const QPointF from = mapping.toPixels(item.x1, item.y1);
    const QPointF to = mapping.toPixels(item.x2, item.y2);
    if (!finite(from.x(), from.y()) || !finite(to.x(), to.y()))
        return {};
    const QRectF box = QRectF(m_image.rect()).adjusted(-pen, -pen, pen, pen);
    const auto visible = clipped(from, to, box);
    if (!visible)
        return {};
    if (pen != 1 || !fillAxisLine(*visible, item.colour)) {
        m_bits = nullptr;
        // Lines are placed in device pixels, as dots are: a painter on the image
        // would scale them once more by the image's pixel ratio.
        m_image.setDevicePixelRatio(1);
        {
            QPainter painter(&m_image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(QColor::fromRgb(item.colour), pen, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(*visible);
        }
        m_image.setDevicePixelRatio(m_pixelRatio);
    }
    return QRectF(visible->p1(), visible->p2()).normalized().toAlignedRect().adjusted(-pen, -pen, pen, pen)
           & m_image.rect();
}

bool Surface::fillAxisLine(const QLineF &line, QRgb colour)
{
    // A one-pixel line along an axis covers the pixels whose centres lie in
    // (start, end] along it, in the one row or column that holds it across,
    // exactly as the painter draws it: a plain run of pixels. The painter
    // moves a line lying just above or left of the image into it, so lines
    // less than a pixel from an edge, and anything not along an axis, are
    // left to it.
    const bool vertical = line.x1() == line.x2();
    if (!vertical && line.y1() != line.y2())
        return false;
    const double across = vertical ? line.x1() : line.y1();
    const int acrossSize = vertical ? m_pixels.width() : m_pixels.height();
    if (!(across >= 0 && across <= acrossSize - 1))
        return false;
    const double start = vertical ? std::min(line.y1(), line.y2()) : std::min(line.x1(), line.x2());
    const double end = vertical ? std::max(line.y1(), line.y2()) : std::max(line.x1(), line.x2());
    const int alongSize = vertical ? m_pixels.height() : m_pixels.width();
    const int at = static_cast<int>(std::floor(across));
    const int first = std::max(static_cast<int>(std::floor(start + 0.5)), 0);
    const int last = std::min(static_cast<int>(std::floor(end - 0.5)), alongSize - 1);
    if (m_bits == nullptr) {
        m_bits = m_image.bits();
        m_stride = m_image.bytesPerLine();
    }
    const QRgb pixel = colour | 0xFF000000U;
    if (vertical) {
        for (int row = first; row <= last; ++row)
            reinterpret_cast<QRgb *>(m_bits + row * m_stride)[at] = pixel;
    } else if (first <= last) {
        auto *pixels = reinterpret_cast<QRgb *>(m_bits + at * m_stride);
        std::fill(pixels + first, pixels + last + 1, pixel);
    }
    return true;
}

void Surface::fillBackground()
{
    const QColor background = palette().color(backgroundRole());
    m_image.fill(background);
    // Every dot and line is drawn opaque, so the image is opaque whenever its
    // background is.
    m_opaque = background.alpha() == 255;
}

const QImage &Surface::image()
{
    if (!imageMatchesWidget())
        renderAll();
    // The caller may keep a copy: the next dot detaches the image first.
    m_bits = nullptr;
    return m_image;
}

bool Surface::imageMatchesWidget() const
{
    const qreal ratio = devicePixelRatioF();
    return !m_image.isNull() && m_image.devicePixelRatio() == ratio
           && m_image.size() == (QSizeF(size()) * ratio).toSize();
}

bool Surface::imageMatchesSize() const
{
    return size() == m_renderedFor;
}

const UserMapping &Surface::mappingFor(float userWidth, float userHeight)
{
    if (userWidth != m_mappedWidth || userHeight != m_mappedHeight || m_pixels != m_mappedPixels) {
        m_mapping = UserMapping(userWidth, userHeight, m_pixels);
        m_mappedWidth = userWidth;
        m_mappedHeight = userHeight;
        m_mappedPixels = m_pixels;
    }
    return m_mapping;
}

void Surface::renderAll()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(ratio);
    fillBackground();
    m_renderedFor = size();
    m_pixelRatio = m_image.devicePixelRatio();
    m_pixels = pixels;
    m_bits = nullptr;
    const QSize logical = (QSizeF(pixels) / m_pixelRatio).toSize().expandedTo(QSize(1, 1));
    m_tileColumns = (logical.width() + kTile - 1) / kTile;
    m_tileRows = (logical.height() + kTile - 1) / kTile;
    m_dirtyTiles.assign(static_cast<std::size_t>(m_tileColumns) * m_tileRows, 0);
    m_tilesMarked = false;
    for (const Item &item : m_items)
        render(item);
    forgetDirty();
    update();
}

void Surface::scheduleUpdate(Item::Kind kind, const QRect &pixels)
{
    if (kind == Item::Kind::Dot)
        markTiles(pixels);
    else
        m_dirtyLines.push_back(pixels);
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(this, &Surface::flushUpdate, Qt::QueuedConnection);
}

void Surface::markTiles(const QRect &pixels)
{
    // The tiles are in logical pixels, the dot in device pixels, cut to the
    // image; at a ratio of 1 the two agree and every index is in the grid.
    int left = pixels.left() / kTile;
    int right = pixels.right() / kTile;
    int top = pixels.top() / kTile;
    int bottom = pixels.bottom() / kTile;
    if (m_pixelRatio != 1) {
        const QRect logical = QRectF(pixels.x() / m_pixelRatio, pixels.y() / m_pixelRatio,
                                     pixels.width() / m_pixelRatio, pixels.height() / m_pixelRatio)
                                  .toAlignedRect();
        left = std::clamp(logical.left() / kTile, 0, m_tileColumns - 1);
        right = std::clamp(logical.right() / kTile, 0, m_tileColumns - 1);
        top = std::clamp(logical.top() / kTile, 0, m_tileRows - 1);
        bottom = std::clamp(logical.bottom() / kTile, 0, m_tileRows - 1);
    }
    if (left == right && top == bottom) {
        m_dirtyTiles[static_cast<std::size_t>(top) * m_tileColumns + left] = 1;
    } else {
        for (int row = top; row <= bottom; ++row) {
            unsigned char *tiles = m_dirtyTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
            std::fill(tiles + left, tiles + right + 1, 1);
        }
    }
    m_tilesMarked = true;
}

void Surface::forgetDirty()
{
    if (m_tilesMarked)
        std::fill(m_dirtyTiles.begin(), m_dirtyTiles.end(), 0);
    m_tilesMarked = false;
    m_dirtyLines.clear();
}

void Surface::flushUpdate()
{
    m_updatePending = false;
    const qreal ratio = m_pixelRatio;
    const auto toLogical = [ratio](const QRect &r) {
        return QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
    };
    // Each row of tiles gives one rectangle for every run of marked tiles,
    // in the order a region keeps its rectangles, so each is appended.
    QRegion region;
    const QRect bounds = rect();
    const int rows = m_tilesMarked ? m_tileRows : 0;
    for (int row = 0; row < rows; ++row) {
        const unsigned char *tiles = m_dirtyTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        for (int column = 0; column < m_tileColumns; ++column) {
            if (tiles[column] == 0)
                continue;
            const int first = column;
            while (column + 1 < m_tileColumns && tiles[column + 1] != 0)
                ++column;
            region += QRect(first * kTile, row * kTile, (column - first + 1) * kTile, kTile) & bounds;
        }
    }
    for (const QRect &r : m_dirtyLines)
        region += toLogical(r);
    forgetDirty();
    if (!region.isEmpty())
        update(region);
}

void Surface::paintEvent(QPaintEvent *event)
{
    // A change of pixel ratio arrives without a resize.
    if (!imageMatchesWidget())
        renderAll();
    QPainter painter(this);
    for (const QRect &r : event->region()) {
        // The bands of tiles and lines that an update repaints are copied
        // rather than blended when the image is opaque: the same pixels, and
        // far cheaper for so many small rectangles. Large areas blend as fast.
        const bool copy = m_opaque && r.height() <= kTile;
        painter.setCompositionMode(copy ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
        painter.drawImage(r, m_image, QRectF(r.topLeft() * m_pixelRatio, QSizeF(r.size()) * m_pixelRatio));
    }
    m_bits = nullptr;
}

void Surface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    renderAll();
}

} // namespace toolkit
