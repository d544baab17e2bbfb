/*
 * Lays out a picture's legend as positioned swatches and wrapped pieces of text, then paints them
 * at an offset. The layout keeps its own font and final colours, so painting measures nothing
 * again. One running height, y, is the top of the current text line and ends up giving the band's
 * height.
 */
#include "toolkit/legendband.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace toolkit {

int legendPixels(int width)
{
    // A width of 1920 gives 24 pixels; 800 or less gives 10, and 5120 or more gives 64.
    return std::clamp(width / 80, 10, 64);
}

LegendBand LegendBand::of(const std::vector<CaptionLine> &lines, int width, Ink ink)
{
    LegendBand band;
    if (lines.empty() || width <= 0)
        return band;
    band.font = QGuiApplication::font();
    band.font.setPixelSize(legendPixels(width));
    const QFontMetricsF metrics(band.font);
    const CaptionMeasures measures(metrics);
    // Half a line of room above, below and at the sides.
    const double margin = std::round(metrics.lineSpacing() / 2);
    double y = margin;
    for (const CaptionLine &line : lines) {
        const double left = margin + measures.indent(line);
        // A swatch stands on the baseline of the line's first row.
        for (std::size_t k = 0; k < line.swatches.size(); ++k)
            band.swatches.push_back({QRectF(margin + measures.step * static_cast<double>(k),
                                            y + metrics.ascent() - measures.side, measures.side, measures.side),
                                     Rasterizer::inkOf(line.swatches[k], ink)});
        QTextLayout layout(line.text, band.font);
        layout.beginLayout();
        // Kept at 1 or more when swatches and margins use up a narrow band.
        const double room = std::max(1.0, width - left - margin);
        // Wrapped rows keep the same left edge, so they align under the text and not under the
        // swatches.
        for (QTextLine wrapped = layout.createLine(); wrapped.isValid(); wrapped = layout.createLine()) {
            wrapped.setLineWidth(room);
            // Trimming drops the space left at a wrap.
            const QString part = line.text.mid(wrapped.textStart(), wrapped.textLength()).trimmed();
            band.runs.push_back({QPointF(left, y + metrics.ascent()), part, Rasterizer::inkOf(line.colour, ink)});
            y += metrics.lineSpacing();
        }
        layout.endLayout();
    }
    band.height = std::ceil(y + margin);
    return band;
}

void LegendBand::paint(QPainter &painter, QPointF at) const
{
    painter.save();
    painter.translate(at);
    // Swatch edges stay hard, without blending into the background.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Swatch &swatch : swatches)
        painter.fillRect(swatch.box, QColor::fromRgb(swatch.colour));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    for (const Run &run : runs) {
        painter.setPen(QColor::fromRgb(run.colour));
        painter.drawText(run.baseline, run.text);
    }
    painter.restore();
}

} // namespace toolkit
