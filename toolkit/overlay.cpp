/*
 * Paints dots, lines, ring marks and a label over a drawing, and works out which logical pixels
 * they cover so that a repaint can be kept small. Shapes are held in user coordinates; Placing
 * maps them to the surface and leaves out those that have no place on it. region covers a whole
 * overlay, changesTo covers what differs between two, and paint draws the shapes. The margins in
 * the regionOf functions must reach at least as far as what paint draws, or traces of an old shape
 * would stay on the surface.
 */
#include "toolkit/overlay.h"

#include "toolkit/clipping.h"
#include "toolkit/dirtyregion.h"
#include "toolkit/rasterizer.h"
#include "toolkit/usermapping.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace toolkit {

namespace {

// A long line's region is a band of pieces this long, not its bounding box:
// longer pieces cost more pixels, shorter ones more rectangles to repaint.
constexpr double kPiece = 96;
// The stroke of a mark's ring. Its outline is drawn with a pen 2 wider, so 1 pixel of it shows on
// either side.
constexpr int kMarkPen = 2;
constexpr int kLabelPadding = 4;
// How far the label stands to the right of its point and above it.
constexpr int kLabelOffset = 10;
const QColor kLabelBackground(255, 255, 255, 230);
const QColor kLabelBorder(128, 128, 128);

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Where the shapes land on a surface of a logical size.
class Placing {
public:
    // A size that is zero or not finite gives no usable scale. The mapping is built all the same,
    // but point checks m_placeable before using it.
    Placing(UserSize size, QSize logical)
        : m_placeable(std::isfinite(size.width) && std::isfinite(size.height) && size.width != 0
                      && size.height != 0),
          m_mapping(size.width, size.height, logical), m_bounds(QPoint(0, 0), logical)
    {
    }

    std::optional<QPointF> point(double x, double y) const
    {
        if (!m_placeable)
            return std::nullopt;
        const QPointF at = m_mapping.toPixels(x, y);
        return finite(at) ? std::optional(at) : std::nullopt;
    }

    // The part of a line on the surface, with room for its pen.
    std::optional<QLineF> line(const Overlay::Line &line) const
    {
        const auto from = point(line.x1, line.y1);
        const auto to = point(line.x2, line.y2);
        if (!from || !to)
            return std::nullopt;
        // The surface is widened by the whole pen although a stroke reaches only half of it to
        // either side. A line running just outside the edge is kept, and where a line is cut, its
        // round cap stays out of sight: with a pen of 4 the cut lies 4 pixels out and the cap
        // reaches back 2.
        const double pen = line.pen + (qAlpha(line.outline) != 0 ? 2 : 0);
        return clipLine(*from, *to, QRectF(m_bounds).adjusted(-pen, -pen, pen, pen));
    }

    std::optional<QPointF> mark(const Overlay::Mark &mark) const
    {
        const auto centre = point(mark.x, mark.y);
        // The test is on the centre alone, so the surface is widened by the ring's full reach: a
        // ring centred outside is still kept when part of it may show.
        const int reach = mark.radius + kMarkPen + (qAlpha(mark.outline) != 0 ? 2 : 0);
        if (!centre || !QRectF(m_bounds).adjusted(-reach, -reach, reach, reach).contains(*centre))
            return std::nullopt;
        return centre;
    }

    std::optional<QRect> label(const Overlay::Label &label, QSize size) const
    {
        if (label.text.isEmpty())
            return std::nullopt;
        // Beside its point, or in the corner when the point has no place.
        const QPointF anchor = point(label.x, label.y).value_or(QPointF(0, size.height() + kLabelOffset));
        const double left = std::clamp(anchor.x() + kLabelOffset, 0.0,
                                       std::max(0.0, static_cast<double>(m_bounds.width() - size.width())));
        const double top = std::clamp(anchor.y() - kLabelOffset - size.height(), 0.0,
                                      std::max(0.0, static_cast<double>(m_bounds.height() - size.height())));
        return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)), size);
    }

private:
    bool m_placeable;
    UserMapping m_mapping;
    QRect m_bounds;
};

QRegion regionOf(const Placing &at, const Overlay::Line &line)
{
    const auto visible = at.line(line);
    if (!visible)
        return {};
    // Half the pen, 2 pixels to spare and 1 for the outline. With a pen of 4 and an outline this
    // is 5, against the 4 to which paint limits itself.
    const int margin = line.pen / 2 + 2 + (qAlpha(line.outline) != 0 ? 1 : 0);
    // A visible length of 300 gives 4 pieces of 75. A line of no length still gets one piece,
    // since its round cap paints a spot.
    const int pieces = std::max(1, static_cast<int>(std::ceil(visible->length() / kPiece)));
    QRegion band;
    for (int i = 0; i < pieces; ++i) {
        const QPointF from = visible->pointAt(static_cast<double>(i) / pieces);
        const QPointF to = visible->pointAt(static_cast<double>(i + 1) / pieces);
        // A line running left or up gives a rectangle of negative size, which normalized turns
        // round before it is rounded outwards to whole pixels.
        band += QRectF(from, to).normalized().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    }
    return band;
}

// The tiles that the dots may touch, in logical pixels: a dot's square is
// the pen's width in device pixels, within a pixel of its pen in logical ones.
QRegion regionOf(UserSize size, QSize logical, const std::vector<Overlay::Dot> &dots)
{
    if (dots.empty() || !std::isfinite(size.width) || !std::isfinite(size.height) || size.width == 0
        || size.height == 0)
        return {};
    const UserMapping mapping(size.width, size.height, logical);
    const QRect bounds(QPoint(0, 0), logical);
    DirtyRegion tiles;
    tiles.reset(logical, 1);
    for (const Overlay::Dot &dot : dots) {
        const QPointF centre = mapping.toPixels(dot.x, dot.y);
        if (!finite(centre))
            continue;
        const double reach = dot.pen / 2.0 + 1;
        const QRectF square(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
        if (!QRectF(bounds).intersects(square))
            continue;
        // Dots across the edge mark only the part inside the surface.
        tiles.addDot(square.toAlignedRect() & bounds);
    }
    return tiles.take();
}

QRegion regionOf(const Placing &at, const Overlay::Mark &mark)
{
    const auto centre = at.mark(mark);
    if (!centre)
        return {};
    // With an outline this is radius + 4, the same reach as in paint, and toAlignedRect then
    // rounds it outwards.
    const int reach = mark.radius + kMarkPen + 1 + (qAlpha(mark.outline) != 0 ? 1 : 0);
    return QRectF(*centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect();
}

// The label has to be the overlay's own: measured takes the size from the overlay's m_label, not
// from the label passed in.
QRegion regionOf(const Placing &at, const Overlay &overlay, const Overlay::Label &label, const QFont &font)
{
    if (label.text.isEmpty())
        return {};
    const auto box = at.label(label, overlay.measured(font).size);
    return box ? QRegion(*box) : QRegion();
}

} // namespace

QFont Overlay::labelFont(const QFont &font) const
{
    // A scale of 1 or less leaves the font as it is. A font set in pixels reports a point size of
    // -1, so its pixel size is scaled instead.
    if (m_label.fontScale <= 1)
        return font;
    QFont larger = font;
    if (font.pointSizeF() > 0)
        larger.setPointSizeF(font.pointSizeF() * m_label.fontScale);
    else
        larger.setPixelSize(font.pixelSize() * m_label.fontScale);
    return larger;
}

QImage Overlay::paintedOver(const QImage &image, qreal ratio, QSize logical, const QFont &font) const
{
    // A deep copy, so the caller's image keeps its pixels and its ratio. With the ratio set, the
    // painter works in logical units: at ratio 2, an image 400 pixels wide is painted as 200.
    QImage painted = image.copy();
    painted.setDevicePixelRatio(ratio);
    if (!isEmpty()) {
        QPainter painter(&painted);
        // Clipped as a surface's whole repaint is, so that Qt paints its
        // lines by the same road.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setClipRegion(QRegion(QRect(QPoint(0, 0), logical)));
        paint(painter, logical, font);
    }
    return painted;
}

const Overlay::Measured &Overlay::measured(const QFont &surfaceFont) const
{
    // The surface's font is the only key checked here, so a change to the label's text or scale
    // has to clear valid. The reference returned is to the cache itself, and a call with another
    // font overwrites it.
    if (!m_measured.valid || m_measured.font != surfaceFont) {
        const QFontMetrics metrics(labelFont(surfaceFont));
        m_measured = {surfaceFont,
                      metrics.size(Qt::TextSingleLine, m_label.text) + QSize(2 * kLabelPadding, 2 * kLabelPadding),
                      metrics.ascent(), true};
    }
    return m_measured;
}

QRegion Overlay::region(QSize logical, const QFont &font) const
{
    const Placing at(m_size, logical);
    const auto plus = [&at](QRegion sum, const auto &shape) { return sum += regionOf(at, shape); };
    QRegion covered = regionOf(at, *this, m_label, font) + regionOf(m_size, logical, m_dots);
    covered = std::accumulate(m_lines.begin(), m_lines.end(), covered, plus);
    covered = std::accumulate(m_marks.begin(), m_marks.end(), covered, plus);
    // Margins may reach past the edges, so the sum is cut to the surface.
    return covered & QRect(QPoint(0, 0), logical);
}

QRegion Overlay::changesTo(const Overlay &next, QSize logical, const QFont &font) const
{
    // With another user size, the same coordinates land on other pixels, so even equal shapes have
    // moved and both overlays count in full.
    if (!(m_size == next.m_size))
        return region(logical, font) + next.region(logical, font);
    const Placing at(m_size, logical);
    QRegion changed;
    // Dots come by the hundred and move together: all of them, when any moves.
    if (m_dots != next.m_dots)
        changed += regionOf(m_size, logical, m_dots) + regionOf(m_size, logical, next.m_dots);
    // What one paints and the other does not; where an unchanged shape
    // crosses a changed one, the repaint of the changed one covers it.
    const auto missingFrom = [&](const auto &shapes, const auto &others) {
        for (const auto &shape : shapes) {
            if (std::find(others.begin(), others.end(), shape) == others.end())
                changed += regionOf(at, shape);
        }
    };
    // Both directions are needed: from lines A and B to B and C, the first pass adds A, to be
    // wiped, and the second adds C, to be drawn.
    missingFrom(m_lines, next.m_lines);
    missingFrom(next.m_lines, m_lines);
    missingFrom(m_marks, next.m_marks);
    missingFrom(next.m_marks, m_marks);
    // Each box is measured by its own overlay, as the old and new texts may differ in size.
    if (!(m_label == next.m_label))
        changed += regionOf(at, *this, m_label, font) + regionOf(at, next, next.m_label, font);
    return changed & QRect(QPoint(0, 0), logical);
}

void Overlay::paintDots(QPainter &painter, QSize logical) const
{
    if (m_dots.empty() || !std::isfinite(m_size.width) || !std::isfinite(m_size.height) || m_size.width == 0
        || m_size.height == 0)
        return;
    // On the device pixels of the drawing's image under the painter: the
    // same squares that the rasteriser fills for the same dots.
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = Rasterizer::devicePixels(logical, ratio);
    const auto wide = static_cast<double>(pixels.width());
    const auto high = static_cast<double>(pixels.height());
    // This mapping goes to device pixels, unlike the logical ones used for the other shapes, so
    // that the squares fall on whole device pixels.
    const UserMapping mapping(m_size.width, m_size.height, pixels);
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(QPoint(0, 0), logical);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Dot &dot : m_dots) {
        const QRect square = Rasterizer::squareIn(mapping.toPixels(dot.x, dot.y), Rasterizer::devicePenAt(dot.pen, ratio),
                                                  pixels, wide, high);
        if (square.isEmpty())
            continue;
        // Back to logical units, which the painter multiplies by the ratio again: at ratio 2, a
        // device square at 31, 3 wide, is given as 15.5 and 1.5.
        const QRectF shown(square.x() / ratio, square.y() / ratio, square.width() / ratio, square.height() / ratio);
        if (clip.intersects(shown))
            painter.fillRect(shown, QColor::fromRgb(Rasterizer::dotColour(dot.colour)));
    }
}

void Overlay::paint(QPainter &painter, QSize logical, const QFont &font) const
{
    const Placing at(m_size, logical);
    // Each shape is painted with the clip narrowed to its own bounds: a clip
    // of many small rectangles slows a painter down wherever it paints.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(QPoint(0, 0), logical);
    // Skips a shape whose bounds miss the clip's bounding rectangle. The save and restore around
    // the rest undo the narrowed clip, which would otherwise shrink further with every shape.
    const auto within = [&](const QRectF &bounds, const auto &paintIt) {
        if (!clip.intersects(bounds))
            return;
        painter.save();
        painter.setClipRect(bounds, Qt::IntersectClip);
        paintIt();
        painter.restore();
    };
    // The order decides what lies on top: dots, then lines, then marks, and the label over them
    // all.
    painter.save();
    paintDots(painter, logical);
    // Lines and rings crisp, as the drawing's own dots; the text smooth.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const Line &line : m_lines) {
        if (const auto visible = at.line(line)) {
            const double reach = line.pen / 2.0 + 1;
            const double outlined = reach + (qAlpha(line.outline) != 0 ? 1 : 0);
            // The margin also gives a level or upright line some height or width; QRectF counts a
            // rectangle without area as meeting nothing, and such a line would be skipped.
            within(QRectF(visible->p1(), visible->p2()).normalized().adjusted(-outlined, -outlined, outlined, outlined), [&] {
                if (qAlpha(line.outline) != 0) {
                    // The outline goes first, 2 wider, and the line over it leaves 1 pixel of it
                    // on either side.
                    painter.setPen(QPen(QColor::fromRgb(line.outline), line.pen + 2, Qt::SolidLine, Qt::RoundCap,
                                        Qt::RoundJoin));
                    painter.drawLine(*visible);
                }
                painter.setPen(
                    QPen(QColor::fromRgb(line.colour), line.pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.drawLine(*visible);
            });
        }
    }
    for (const Mark &mark : m_marks) {
        if (const auto centre = at.mark(mark)) {
            const double reach = mark.radius + kMarkPen + (qAlpha(mark.outline) != 0 ? 2 : 0);
            within(QRectF(*centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), [&] {
                if (qAlpha(mark.outline) != 0) {
                    painter.setPen(QPen(QColor::fromRgb(mark.outline), kMarkPen + 2));
                    painter.drawEllipse(*centre, mark.radius, mark.radius);
                }
                painter.setPen(QPen(QColor::fromRgb(mark.colour), kMarkPen));
                painter.drawEllipse(*centre, mark.radius, mark.radius);
            });
        }
    }
    // The call to measured also brings m_measured up to date for this font, and the ascent is read
    // from there when the text is drawn.
    const auto box = m_label.text.isEmpty() ? std::nullopt : at.label(m_label, measured(font).size);
    if (box) {
        within(*box, [&] {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(kLabelBorder);
            painter.setBrush(kLabelBackground);
            // Moved in by half a pixel, the one-pixel frame is centred on pixel middles: it stays
            // sharp under antialiasing and inside the box that the region covers.
            painter.drawRect(QRectF(*box).adjusted(0.5, 0.5, -0.5, -0.5));
            // The same font as measured used, or the text would not fit its box. With an ascent of
            // 12, the baseline lies 16 below the box's top.
            painter.setFont(labelFont(font));
            painter.setPen(Qt::black);
            // At its baseline: a text in a rectangle is laid out anew at every paint.
            painter.drawText(box->topLeft() + QPoint(kLabelPadding, kLabelPadding + m_measured.ascent), m_label.text);
        });
    }
    painter.restore();
}

} // namespace toolkit
