#include "toolkit/surface.h"

#include "toolkit/palette.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <optional>

namespace toolkit {

namespace {

constexpr int kMaxPen = 255;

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
    add({Item::Kind::Dot, static_cast<unsigned char>(m_penWidth), paletteColor(paletteIndex).rgb(),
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
    m_image.fill(palette().color(backgroundRole()));
    m_dirtyDots = {};
    m_dirtyLines.clear();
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
    if (!drawable(item))
        return;
    if (!imageMatchesWidget())
        renderAll();
    m_items.push_back(item);
    const QRect touched = render(item);
    if (!touched.isEmpty())
        scheduleUpdate(item.kind, touched);
}

QRect Surface::render(const Item &item)
{
    const UserMapping mapping(item.userWidth, item.userHeight, m_image.size());
    const double ratio = m_image.devicePixelRatio();
    const int pen = std::max(1, static_cast<int>(std::lround(item.pen * ratio)));

    if (item.kind == Item::Kind::Dot) {
        const QPointF centre = mapping.toPixels(item.x1, item.y1);
        if (!finite(centre.x(), centre.y()))
            return {};
        const double half = (pen - 1) / 2.0;
        const double left = std::floor(centre.x() - half);
        const double top = std::floor(centre.y() - half);
        const QRect bounds = m_image.rect();
        if (left >= bounds.width() || top >= bounds.height() || left + pen <= 0 || top + pen <= 0)
            return {};
        const QRect dot = QRect(static_cast<int>(left), static_cast<int>(top), pen, pen) & bounds;
        // A dot is a small square: written straight into the scan lines.
        const QRgb colour = item.colour | 0xFF000000U;
        for (int row = dot.top(); row <= dot.bottom(); ++row) {
            auto *pixels = reinterpret_cast<QRgb *>(m_image.scanLine(row));
            std::fill(pixels + dot.left(), pixels + dot.right() + 1, colour);
        }
        return dot;
    }

    const QPointF from = mapping.toPixels(item.x1, item.y1);
    const QPointF to = mapping.toPixels(item.x2, item.y2);
    if (!finite(from.x(), from.y()) || !finite(to.x(), to.y()))
        return {};
    const QRectF box = QRectF(m_image.rect()).adjusted(-pen, -pen, pen, pen);
    const auto visible = clipped(from, to, box);
    if (!visible)
        return {};
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(item.colour), pen, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(*visible);
    return QRectF(visible->p1(), visible->p2()).normalized().toAlignedRect().adjusted(-pen, -pen, pen, pen)
           & m_image.rect();
}

const QImage &Surface::image()
{
    if (!imageMatchesWidget())
        renderAll();
    return m_image;
}

bool Surface::imageMatchesWidget() const
{
    const qreal ratio = devicePixelRatioF();
    return !m_image.isNull() && m_image.devicePixelRatio() == ratio
           && m_image.size() == (QSizeF(size()) * ratio).toSize();
}

void Surface::renderAll()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(palette().color(backgroundRole()));
    for (const Item &item : m_items)
        render(item);
    m_dirtyDots = {};
    m_dirtyLines.clear();
    update();
}

void Surface::scheduleUpdate(Item::Kind kind, const QRect &pixels)
{
    if (kind == Item::Kind::Dot)
        m_dirtyDots |= pixels;
    else
        m_dirtyLines.push_back(pixels);
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(this, &Surface::flushUpdate, Qt::QueuedConnection);
}

void Surface::flushUpdate()
{
    m_updatePending = false;
    const qreal ratio = m_image.devicePixelRatio();
    const auto toLogical = [ratio](const QRect &r) {
        return QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
    };
    QRegion region;
    if (!m_dirtyDots.isEmpty())
        region += toLogical(m_dirtyDots);
    for (const QRect &r : m_dirtyLines)
        region += toLogical(r);
    m_dirtyDots = {};
    m_dirtyLines.clear();
    if (!region.isEmpty())
        update(region);
}

void Surface::paintEvent(QPaintEvent *event)
{
    // A change of pixel ratio arrives without a resize.
    if (!imageMatchesWidget())
        renderAll();
    QPainter painter(this);
    for (const QRect &r : event->region())
        painter.drawImage(r, m_image, QRectF(r.topLeft() * m_image.devicePixelRatio(),
                                             QSizeF(r.size()) * m_image.devicePixelRatio()));
}

void Surface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    renderAll();
}

} // namespace toolkit
