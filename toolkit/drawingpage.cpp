#include "toolkit/drawingpage.h"

#include "toolkit/clipping.h"
#include "toolkit/contrast.h"
#include "toolkit/drawing.h"
#include "toolkit/layergrid.h"
#include "toolkit/picturefit.h"
#include "toolkit/rasterizer.h"
#include "toolkit/usermapping.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>

namespace toolkit {

namespace {

constexpr double kCaptionPoints = 10;
// However many lines there are, the drawing keeps at least this part of the
// first page; the lines that do not fit under it go on over further pages.
constexpr double kDrawingShare = 0.5;

bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The largest rectangle of the drawing's proportions that fits in the area,
// at its top and centred across.
QRectF fitDrawing(const DrawingPage &page, const QRectF &area)
{
    QRectF box = fitInside(QSizeF(page.proportions(), 1), area);
    box.moveTop(area.top());
    return box;
}

} // namespace

CaptionMeasures::CaptionMeasures(const QFontMetricsF &metrics)
    : side(metrics.capHeight()), step(metrics.capHeight() + metrics.horizontalAdvance(QLatin1Char(' ')))
{
}

DrawingPage DrawingPage::of(const Drawing &drawing, std::vector<CaptionLine> lines, double pixelAspect,
                            PageBackground background)
{
    const QRgb paper = background == PageBackground::White ? kPaper : drawing.background();
    return {drawing.model().entries(), drawing.logicalSize(), paper, pixelAspect, std::move(lines), drawing.view()};
}

QRgb DrawingPage::ink(QRgb colour) const
{
    return background == kPaper ? legibleOn(colour, kPaper) : colour;
}

double DrawingPage::proportions() const
{
    if (size.isEmpty())
        return 1;
    return size.width() * pixelAspect / size.height();
}

QPageLayout::Orientation DrawingPage::orientation() const
{
    return proportions() > 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

double pixelAspect(const QScreen *screen)
{
    return screen == nullptr ? 1 : pixelAspect(screen->physicalDotsPerInchX(), screen->physicalDotsPerInchY());
}

double pixelAspect(double dotsPerInchAcross, double dotsPerInchDown)
{
    // A pixel's width is an inch over the dots across.
    const double aspect = dotsPerInchDown / dotsPerInchAcross;
    if (!std::isfinite(aspect) || aspect < 0.5 || aspect > 2 || std::abs(aspect - 1) < 0.01)
        return 1;
    return aspect;
}

void paintDrawing(QPainter &painter, const QRectF &target, const DrawingPage &page)
{
    if (page.size.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, QColor::fromRgba(page.background));
    painter.translate(target.topLeft());
    // From here on in the drawing's logical pixels, as the screen has them.
    painter.scale(target.width() / page.size.width(), target.height() / page.size.height());
    const QRectF logical(QPointF(0, 0), QSizeF(page.size));
    // The dots of each colour filled with one brush, layer by layer
    // (toolkit/layergrid.h), not a state change and a transform per dot,
    // which were half of a PDF's export (bench/export.sh). Each square is
    // still a path of its own: a reader that snaps a lone rectangle to whole
    // pixels (poppler) then shows the very pixels it showed before.
    painter.setPen(Qt::NoPen);
    LayerGrid grid(page.size);
    std::array<std::vector<QRectF>, kOutsidePalette + 1> squares;
    std::vector<std::uint8_t> order;
    std::array<QRgb, kOutsidePalette + 1> inks{};
    for (std::size_t colour = 0; colour < inks.size(); ++colour)
        inks[colour] = page.ink(Rasterizer::dotColour(static_cast<std::uint8_t>(colour)));
    const auto fillLayer = [&] {
        for (const std::uint8_t colour : order) {
            painter.setBrush(QColor::fromRgb(inks[colour]));
            for (const QRectF &square : squares[colour])
                painter.drawRect(square);
            squares[colour].clear();
        }
        order.clear();
    };
    for (const DrawingModel::Entry &entry : page.entries) {
        if (entry.hidden)
            continue;
        const UserMapping mapping(entry.group->userSize().width, entry.group->userSize().height, page.size,
                                  page.view);
        entry.group->forEachItem(
            [&](const Dot &dot) {
                const QPointF at = mapping.toPixels(dot.x, dot.y);
                if (!finite(at))
                    return;
                const double half = dot.pen / 2.0;
                const QRectF square(at.x() - half, at.y() - half, dot.pen, dot.pen);
                if (grid.startsLayer(square.left(), square.top(), dot.pen, dot.colour))
                    fillLayer();
                if (squares[dot.colour].empty())
                    order.push_back(dot.colour);
                squares[dot.colour].push_back(square);
            },
            [&](const Line &line) {
                const QPointF from = mapping.toPixels(line.x1, line.y1);
                const QPointF to = mapping.toPixels(line.x2, line.y2);
                if (!finite(from) || !finite(to))
                    return;
                // Cut first: a far end could overflow the page's coordinates.
                const auto visible = clipLine(from, to, logical.adjusted(-line.pen, -line.pen, line.pen, line.pen));
                if (!visible)
                    return;
                // Over every dot before it.
                fillLayer();
                grid.newLayer();
                painter.setBrush(Qt::NoBrush);
                // The axes black on paper, as every picture on white has them.
                const QRgb lineColour = page.background == kPaper ? QRgb(0xFF000000U) : line.colour;
                painter.setPen(QPen(QColor::fromRgb(lineColour), line.pen, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(*visible);
                painter.setPen(Qt::NoPen);
            });
    }
    fillLayer();
    painter.restore();
}

bool paintPages(QPagedPaintDevice &device, const DrawingPage &page)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont font = QGuiApplication::font();
    font.setPointSizeF(kCaptionPoints);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const QRectF area(0, 0, device.width(), device.height());
    constexpr int kWrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    // The heading's line, and a gap under it.
    const double gap = metrics.lineSpacing();
    const double headingHeight = page.heading.isEmpty() ? 0 : 2 * gap;
    const QRectF body = area.adjusted(0, headingHeight, 0, 0);

    // Room for the lines under the drawing, as much as they need up to the
    // part of the page that the drawing does not keep.
    const CaptionMeasures measures(metrics);
    const double swatch = measures.side;
    const double swatchStep = measures.step;
    const auto indentOf = [&](const CaptionLine &line) { return measures.indent(line); };
    const auto heightOf = [&](const CaptionLine &line, double width) {
        return metrics.boundingRect(QRectF(0, 0, width - indentOf(line), area.height()), kWrap, line.text).height();
    };
    double wanted = page.lines.empty() ? 0 : gap;
    for (const CaptionLine &line : page.lines)
        wanted += heightOf(line, area.width());
    const double reserved = std::min(wanted, body.height() * (1 - kDrawingShare));
    const QRectF drawn = fitDrawing(page, body.adjusted(0, 0, 0, -reserved));

    // Where each line goes: under the drawing's left edge, then at the top
    // of further pages.
    struct Placed {
        int sheet;
        QRectF box;
    };
    std::vector<Placed> placed;
    placed.reserve(page.lines.size());
    int sheet = 0;
    double left = drawn.left();
    double y = drawn.bottom() + gap;
    for (const CaptionLine &line : page.lines) {
        double height = heightOf(line, area.right() - left);
        if (y + height > area.bottom() && y > area.top()) {
            ++sheet;
            left = area.left();
            y = area.top();
            height = heightOf(line, area.width());
        }
        placed.push_back({sheet, QRectF(left, y, area.right() - left, height)});
        y += height;
    }
    const int sheets = sheet + 1;
    const auto number = [&](int at) {
        if (sheets > 1 && !page.pageNumber.isEmpty()) {
            painter.setPen(Qt::black);
            painter.drawText(area, Qt::AlignRight | Qt::AlignTop, page.pageNumber.arg(at + 1).arg(sheets));
        }
    };

    if (!page.heading.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(area.adjusted(0, 0, 0, headingHeight - area.height()), Qt::AlignLeft | Qt::AlignTop,
                         page.heading);
    }
    number(0);
    paintDrawing(painter, drawn, page);
    int current = 0;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const CaptionLine &line = page.lines[i];
        const QRectF &box = placed[i].box;
        if (placed[i].sheet != current) {
            if (!device.newPage())
                return false;
            current = placed[i].sheet;
            number(current);
        }
        // On the first line's baseline, from the top of its capitals.
        const double swatchTop = box.top() + metrics.ascent() - swatch;
        for (std::size_t k = 0; k < line.swatches.size(); ++k)
            painter.fillRect(QRectF(box.left() + swatchStep * static_cast<double>(k), swatchTop, swatch, swatch),
                             QColor::fromRgb(page.ink(line.swatches[k])));
        const double indent = indentOf(line);
        painter.setPen(QColor::fromRgb(page.ink(line.colour)));
        painter.drawText(box.adjusted(indent, 0, 0, 0), kWrap, line.text);
    }
    return painter.end();
}

} // namespace toolkit
