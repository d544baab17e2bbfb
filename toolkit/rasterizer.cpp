#include "toolkit/rasterizer.h"

#include "toolkit/clipping.h"
#include "toolkit/contrast.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace toolkit {

namespace {

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// To single precision, as dots hold their coordinates, held within its range.
float single(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -largest, largest));
}

} // namespace

void Rasterizer::reset(QSize pixels, qreal ratio, QRgb background)
{
    m_background = background;
    // An image of the same size is filled again rather than made anew: a new
    // one costs its pages, about half as much as drawing a thousand tracings.
    // One that someone holds a copy of is copied first, by the fill.
    pixels = pixels.expandedTo(QSize(1, 1));
    if (m_image.isNull() || pixels != m_pixels || ratio != m_ratio) {
        m_pixels = pixels;
        m_wide = pixels.width();
        m_high = pixels.height();
        m_ratio = ratio;
        m_image = QImage(m_pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(ratio);
        m_mapped = false;
    }
    m_bits = nullptr;
    fill();
}

void Rasterizer::setLook(const QRectF &view, Ink ink)
{
    m_view = view;
    m_ink = ink;
    for (std::size_t i = 0; i < m_shades.size(); ++i)
        m_shades[i] = inkOf(kDotShades[i], ink) | 0xFF000000U;
    m_mapped = false;
}

QRgb Rasterizer::inkOf(QRgb colour, Ink ink)
{
    return ink == Ink::OnPaper ? legibleOn(colour, kPaper) : colour;
}

void Rasterizer::fill()
{
    const QColor blank = QColor::fromRgba(m_background);
    m_image.fill(blank);
    m_bits = nullptr;
    // Every dot and line is drawn opaque, so the image is opaque whenever its
    // background is.
    m_opaque = blank.alpha() == 255;
}

const QImage &Rasterizer::image()
{
    m_bits = nullptr;
    return m_image;
}

void Rasterizer::mapAnew(UserSize size)
{
    m_mapping = UserMapping(size.width, size.height, m_pixels, m_view);
    m_mappedSize = size;
    m_mapped = true;
}

QPointF Rasterizer::toPixels(UserSize size, float x, float y) const
{
    return UserMapping(size.width, size.height, m_pixels, m_view).toPixels(x, y);
}

int Rasterizer::scaledPen(int pen) const
{
    return std::max(1, static_cast<int>(std::lround(pen * m_ratio)));
}

std::optional<QLineF> Rasterizer::placed(const Line &line, UserSize size, int pen)
{
    return placedOn(mappingFor(size), line, m_pixels, pen);
}

std::optional<QLineF> Rasterizer::placedOn(const UserMapping &mapping, const Line &line, QSize pixels, int pen)
{
    const QPointF from = mapping.toPixels(line.x1, line.y1);
    const QPointF to = mapping.toPixels(line.x2, line.y2);
    if (!finite(from) || !finite(to))
        return std::nullopt;
    const QRectF box = QRectF(QPoint(0, 0), pixels).adjusted(-pen, -pen, pen, pen);
    return clipLine(from, to, box);
}

QRect Rasterizer::touchedBy(const QLineF &visible, int pen)
{
    return QRectF(visible.p1(), visible.p2()).normalized().toAlignedRect().adjusted(-pen, -pen, pen, pen);
}

void Rasterizer::drawPlaced(const QLineF &visible, QRgb colour, int pen, const QRect &clip)
{
    if (pen == 1 && fillAxisLine(visible, colour, clip))
        return;
    m_bits = nullptr;
    // Lines are placed in device pixels, as dots are: a painter on the image
    // would scale them once more by the image's pixel ratio.
    m_image.setDevicePixelRatio(1);
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (clip != m_image.rect())
            painter.setClipRect(clip);
        painter.setPen(QPen(QColor::fromRgb(colour), pen, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(visible);
    }
    m_image.setDevicePixelRatio(m_ratio);
}

QRect Rasterizer::draw(const Line &line, UserSize size)
{
    const int pen = devicePen(line.pen);
    const auto visible = placed(line, size, pen);
    if (!visible)
        return {};
    drawPlaced(*visible, lineInkOf(line.colour, m_ink), pen, m_image.rect());
    return touchedBy(*visible, pen) & m_image.rect();
}

void Rasterizer::draw(const Group &group, std::size_t shownDots)
{
    const UserSize size = group.userSize();
    // A copy, which drawing a line cannot change.
    const UserMapping mapping = mappingFor(size);
    group.forEachItem(
        [&](const Dot &dot) {
            const QRect square = dotRect(dot, mapping);
            if (!square.isEmpty())
                fillRect(square, shade(dot.colour));
        },
        [&](const Line &line) { draw(line, size); }, shownDots);
}

void Rasterizer::draw(const DrawingModel &model)
{
    for (const DrawingModel::Entry &entry : model.entries()) {
        if (!entry.hidden)
            draw(*entry.group, entry.shownDots);
    }
}

bool Rasterizer::reaches(const Group &group, const QRect &area)
{
    const Group::Extent &extent = group.extent();
    if (extent.isEmpty())
        return false;
    const UserMapping &mapping = mappingFor(group.userSize());
    const QPointF from = mapping.toPixels(extent.left, extent.top);
    const QPointF to = mapping.toPixels(extent.right, extent.bottom);
    // Not finite, or too far to tell: drawn as any other.
    if (!finite(from) || !finite(to))
        return true;
    const double reach = devicePen(extent.pen) + 1;
    return QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach).intersects(area);
}

void Rasterizer::redraw(const DrawingModel &model, const std::vector<QRect> &areas, const Rasterizer *under)
{
    std::vector<QRect> clips;
    QRect bounds;
    for (const QRect &area : areas) {
        const QRect clip = area & m_image.rect();
        if (clip.isEmpty())
            continue;
        clips.push_back(clip);
        bounds |= clip;
    }
    if (clips.empty())
        return;
    if (under != nullptr && under->m_pixels == m_pixels) {
        const QImage &below = under->m_image;
        uchar *const scanLines = bits();
        for (const QRect &clip : clips) {
            for (int row = clip.top(); row <= clip.bottom(); ++row) {
                const auto *from = reinterpret_cast<const QRgb *>(below.constScanLine(row)) + clip.left();
                std::copy_n(from, clip.width(), reinterpret_cast<QRgb *>(scanLines + row * m_stride) + clip.left());
            }
        }
    } else {
        // The background as fill() leaves it.
        const QRgb blank = qPremultiply(m_background);
        for (const QRect &clip : clips)
            fillRect(clip, blank);
    }

    // Every item in the order a whole pass draws it; only those that reach
    // an area are drawn, each only there.
    struct NearArea {
        float left;
        float top;
        float right;
        float bottom;
    };
    std::vector<NearArea> nearAreas;
    for (const DrawingModel::Entry &entry : model.entries()) {
        if (entry.hidden || !reaches(*entry.group, bounds))
            continue;
        const UserSize size = entry.group->userSize();
        const UserMapping &mapping = mappingFor(size);
        // The areas in user coordinates, wide enough for any dot of the
        // group: most dots are passed over without being placed.
        const double reach = devicePen(entry.group->extent().pen) + 1;
        nearAreas.clear();
        for (const QRect &clip : clips) {
            const QPointF from = mapping.toUser(QPointF(clip.left() - reach, clip.top() - reach));
            const QPointF to = mapping.toUser(QPointF(clip.right() + 1 + reach, clip.bottom() + 1 + reach));
            const QRectF area = QRectF(from, to).normalized();
            nearAreas.push_back({single(area.left()), single(area.top()), single(area.right()), single(area.bottom())});
        }
        const auto drawNear = [&](const Dot &dot) {
            const auto near = [&dot](const NearArea &a) {
                return dot.x >= a.left && dot.x <= a.right && dot.y >= a.top && dot.y <= a.bottom;
            };
            if (std::none_of(nearAreas.begin(), nearAreas.end(), near))
                return;
            const QRect square = dotRect(dot, mapping);
            if (square.isEmpty())
                return;
            for (const QRect &clip : clips) {
                // QRect's own intersection is a call into the library.
                const QRect part(QPoint(std::max(square.left(), clip.left()), std::max(square.top(), clip.top())),
                                 QPoint(std::min(square.right(), clip.right()),
                                        std::min(square.bottom(), clip.bottom())));
                if (!part.isEmpty())
                    fillRect(part, shade(dot.colour));
            }
        };
        const Group &group = *entry.group;
        const std::vector<Dot> &dots = group.dots();
        const std::vector<Group::Box> &runs = group.runs();
        if (group.lines().empty() && runs.size() * Group::kRunDots >= dots.size()) {
            // Dots only, and finished: a run that lies near no area is passed
            // over whole.
            const std::size_t shown = std::min(entry.shownDots, dots.size());
            for (std::size_t first = 0; first < shown; first += Group::kRunDots) {
                const Group::Box &run = runs[first / Group::kRunDots];
                const auto overlaps = [&run](const NearArea &a) {
                    return run.left <= a.right && run.right >= a.left && run.top <= a.bottom && run.bottom >= a.top;
                };
                if (std::none_of(nearAreas.begin(), nearAreas.end(), overlaps))
                    continue;
                const std::size_t last = std::min(shown, first + Group::kRunDots);
                for (std::size_t i = first; i < last; ++i)
                    drawNear(dots[i]);
            }
            continue;
        }
        group.forEachItem(
            drawNear,
            [&](const Line &line) {
                const int pen = devicePen(line.pen);
                const auto visible = placed(line, size, pen);
                if (!visible || !touchedBy(*visible, pen).intersects(bounds))
                    return;
                for (const QRect &clip : clips) {
                    if (touchedBy(*visible, pen).intersects(clip))
                        drawPlaced(*visible, lineInkOf(line.colour, m_ink), pen, clip);
                }
            },
            entry.shownDots);
    }
}

std::optional<Rasterizer::AxisRun> Rasterizer::axisRun(const QLineF &line, QSize pixels, const QRect &clip)
{
    // A one-pixel line along an axis covers the pixels whose centres lie in
    // (start, end] along it, in the one row or column that holds it across,
    // exactly as the painter draws it: a plain run of pixels. The painter
    // moves a line lying just above or left of the image into it, so lines
    // less than a pixel from an edge, and anything not along an axis, are
    // left to it.
    const bool vertical = line.x1() == line.x2();
    if (!vertical && line.y1() != line.y2())
        return std::nullopt;
    const double across = vertical ? line.x1() : line.y1();
    const int acrossSize = vertical ? pixels.width() : pixels.height();
    if (!(across >= 0 && across <= acrossSize - 1))
        return std::nullopt;
    const double start = vertical ? std::min(line.y1(), line.y2()) : std::min(line.x1(), line.x2());
    const double end = vertical ? std::max(line.y1(), line.y2()) : std::max(line.x1(), line.x2());
    const int at = static_cast<int>(std::floor(across));
    // Cut to the clip, which lies within the image.
    const int acrossFirst = vertical ? clip.left() : clip.top();
    const int acrossLast = vertical ? clip.right() : clip.bottom();
    if (at < acrossFirst || at > acrossLast)
        return AxisRun{vertical, at, 0, -1};
    const int first = std::max(static_cast<int>(std::floor(start + 0.5)), vertical ? clip.top() : clip.left());
    const int last = std::min(static_cast<int>(std::floor(end - 0.5)), vertical ? clip.bottom() : clip.right());
    return AxisRun{vertical, at, first, last};
}

bool Rasterizer::fillAxisLine(const QLineF &line, QRgb colour, const QRect &clip)
{
    const auto run = axisRun(line, m_pixels, clip);
    if (!run)
        return false;
    uchar *const scanLines = bits();
    const QRgb pixel = colour | 0xFF000000U;
    if (run->vertical) {
        for (int row = run->first; row <= run->last; ++row)
            reinterpret_cast<QRgb *>(scanLines + row * m_stride)[run->at] = pixel;
    } else if (run->first <= run->last) {
        auto *row = reinterpret_cast<QRgb *>(scanLines + run->at * m_stride);
        std::fill(row + run->first, row + run->last + 1, pixel);
    }
    return true;
}

} // namespace toolkit
