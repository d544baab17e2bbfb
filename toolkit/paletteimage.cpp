#include "toolkit/paletteimage.h"

#include "toolkit/usermapping.h"

#include <QList>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace toolkit {

namespace {

constexpr std::size_t kMostColours = 256;

// The colours as drawn, each at the index its pixels hold: the background
// first, then the dots' shades, then the lines' colours as they come.
class Inks {
public:
    Inks(QRgb background, Ink ink)
    {
        m_colours[0] = background;
        for (std::uint8_t i = 0; i < kDotShadeCount; ++i)
            m_colours[1U + i] = Rasterizer::inkOf(Rasterizer::dotColour(i), ink) | 0xFF000000U;
        m_count = 1 + kDotShadeCount;
    }
    static uchar ofDot(std::uint8_t paletteIndex) { return static_cast<uchar>(1 + std::min(paletteIndex, kOutsidePalette)); }
    // The index of a line's colour; false when the table is full.
    bool ofLine(QRgb colour, uchar &index)
    {
        const auto *found = std::find(m_colours.begin() + 1 + kDotShadeCount, m_colours.begin() + m_count, colour);
        if (found == m_colours.begin() + m_count) {
            if (m_count == kMostColours)
                return false;
            m_colours[m_count++] = colour;
        }
        index = static_cast<uchar>(found - m_colours.begin());
        return true;
    }
    QRgb operator[](std::size_t index) const { return m_colours[index]; }

private:
    std::array<QRgb, kMostColours> m_colours{};
    std::size_t m_count = 0;
};

// The image's indices renumbered in the order the rows first show them, one
// index a colour; the table to match.
QList<QRgb> renumber(QImage &image, const Inks &inks)
{
    std::array<int, kMostColours> renumbered{};
    renumbered.fill(-1);
    QList<QRgb> table;
    int last = -1;
    uchar lastIndex = 0;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const uchar pixel = row[x];
            if (pixel != last) {
                int &index = renumbered[pixel];
                if (index < 0) {
                    const QRgb colour = inks[pixel];
                    index = static_cast<int>(table.indexOf(colour));
                    if (index < 0) {
                        index = static_cast<int>(table.size());
                        table.append(colour);
                    }
                }
                last = pixel;
                lastIndex = static_cast<uchar>(index);
            }
            row[x] = lastIndex;
        }
    }
    return table;
}

} // namespace

QImage paletteImage(const DrawingModel &model, QSize canvas, const QRect &box, QRgb background, const QRectF &view,
                    Ink ink)
{
    if (qAlpha(background) != 255 || box.isEmpty() || !QRect(QPoint(0, 0), canvas).contains(box))
        return {};
    // Painted as grey levels, one a table index: the painter draws lines in
    // a grey image with the same pixels as in any other, and a grey as light
    // as an index stores that index. The grey image is then the indexed one.
    QImage image(canvas, QImage::Format_Grayscale8);
    if (image.isNull())
        return {};
    image.fill(0);
    const qsizetype stride = image.bytesPerLine();
    // The drawing's part, the same memory as an image of the box's size, on
    // which everything lands as on the drawing's own image.
    QImage part(image.bits() + box.top() * stride + box.left(), box.width(), box.height(), stride,
                QImage::Format_Grayscale8);
    uchar *const bits = part.bits();
    Inks inks(background, ink);
    const QSize pixels = box.size();
    const auto wide = static_cast<double>(pixels.width());
    const auto high = static_cast<double>(pixels.height());
    bool drawable = true;
    for (const DrawingModel::Entry &entry : model.entries()) {
        if (entry.hidden)
            continue;
        const UserSize size = entry.group->userSize();
        const UserMapping mapping(size.width, size.height, pixels, view);
        entry.group->forEachItem(
            [&](const Dot &dot) {
                const QRect square = Rasterizer::squareIn(mapping.toPixels(dot.x, dot.y),
                                                          Rasterizer::devicePenAt(dot.pen, 1), pixels, wide, high);
                uchar *row = bits + square.top() * stride + square.left();
                for (int rows = square.height(); rows > 0; --rows, row += stride)
                    std::memset(row, Inks::ofDot(dot.colour), static_cast<std::size_t>(square.width()));
            },
            [&](const Line &line) {
                const int pen = Rasterizer::devicePenAt(line.pen, 1);
                const auto visible = Rasterizer::placedOn(mapping, line, pixels, pen);
                uchar index = 0;
                if (!visible || !drawable)
                    return;
                if (!inks.ofLine(Rasterizer::lineInkOf(line.colour, ink) | 0xFF000000U, index)) {
                    drawable = false;
                    return;
                }
                QPainter painter(&part);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setPen(QPen(QColor(index, index, index), pen, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(*visible);
            },
            entry.shownDots);
        if (!drawable)
            return {};
    }
    const QList<QRgb> table = renumber(image, inks);
    image.reinterpretAsFormat(QImage::Format_Indexed8);
    image.setColorTable(table);
    return image;
}

} // namespace toolkit
