// A drawing as an SVG document (declared in toolkit/drawingexport.h).
//
// Written as text into one buffer, numbers by std::to_chars, and the dots of
// one colour as one <path> of squares: QXmlStreamWriter's attributes and
// QString::number took four fifths of an export of 1000 tracings, some 2,600
// instructions an attribute (bench/export.sh, BENCHMARKS.md).

#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/layergrid.h"
#include "toolkit/legendband.h"
#include "toolkit/rasterizer.h"
#include "toolkit/usermapping.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

namespace {

// SVG numbers are never regional: the shortest text that reads back the same double.
template <typename Buffer> void appendNumber(Buffer &out, double value)
{
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), written.ptr - text.data());
}

void appendColour(QByteArray &out, QRgb colour)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kDigits[(colour >> shift) & 0xF];
}

void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

// The dots as paths of one colour each, in the layers of a LayerGrid.
class DotLayers {
public:
    DotLayers(QByteArray &out, QSize size, Ink ink) : m_out(out), m_grid(size)
    {
        for (std::size_t i = 0; i < m_colours.size(); ++i)
            m_colours[i] = Rasterizer::inkOf(Rasterizer::dotColour(static_cast<std::uint8_t>(i)), ink);
    }

    void add(double left, double top, int pen, std::uint8_t colour)
    {
        if (m_grid.startsLayer(left, top, pen, colour))
            writeLayer();
        std::string &path = m_paths[colour];
        if (path.empty())
            m_order.push_back(colour);
        // A square from its top left corner, clockwise, so that overlapping
        // squares of one path add up under the nonzero rule.
        path += 'M';
        appendNumber(path, left);
        path += ' ';
        appendNumber(path, top);
        std::array<char, 8> width{};
        const auto written = std::to_chars(width.data(), width.data() + width.size(), pen);
        const std::string_view w(width.data(), static_cast<std::size_t>(written.ptr - width.data()));
        path += 'h';
        path += w;
        path += 'v';
        path += w;
        path += "h-";
        path += w;
        path += 'z';
    }

    // What comes next goes over everything written so far.
    void flush()
    {
        writeLayer();
        m_grid.newLayer();
    }

private:
    // The paths of the layer, in the order their colours came.
    void writeLayer()
    {
        for (const std::uint8_t colour : m_order) {
            m_out += "  <path fill=\"";
            appendColour(m_out, m_colours[colour]);
            m_out += "\" d=\"";
            m_out.append(m_paths[colour].data(), static_cast<qsizetype>(m_paths[colour].size()));
            m_out += "\"/>\n";
            m_paths[colour].clear();
        }
        m_order.clear();
    }

    QByteArray &m_out;
    LayerGrid m_grid;
    std::array<std::string, kOutsidePalette + 1> m_paths;
    std::vector<std::uint8_t> m_order;
    std::array<QRgb, kOutsidePalette + 1> m_colours{};
};

// The legend's band: its swatches as squares and its lines as text, in the
// program's font family at the band's size.
void appendBand(QByteArray &svg, const LegendBand &band, const QRect &area)
{
    svg += R"(  <svg x="0" y=")";
    appendNumber(svg, area.y());
    svg += "\" width=\"";
    appendNumber(svg, area.width());
    svg += "\" height=\"";
    appendNumber(svg, area.height());
    svg += "\">\n";
    for (const LegendBand::Swatch &swatch : band.swatches) {
        svg += "  <rect x=\"";
        appendNumber(svg, swatch.box.x());
        svg += "\" y=\"";
        appendNumber(svg, swatch.box.y());
        svg += "\" width=\"";
        appendNumber(svg, swatch.box.width());
        svg += "\" height=\"";
        appendNumber(svg, swatch.box.height());
        svg += "\" fill=\"";
        appendColour(svg, swatch.colour);
        svg += "\"/>\n";
    }
    svg += "  <g font-family=\"";
    appendEscaped(svg, band.font.family());
    svg += "\" font-size=\"";
    appendNumber(svg, band.font.pixelSize());
    svg += "px\" shape-rendering=\"auto\" xml:space=\"preserve\">\n";
    for (const LegendBand::Run &run : band.runs) {
        svg += "  <text x=\"";
        appendNumber(svg, run.baseline.x());
        svg += "\" y=\"";
        appendNumber(svg, run.baseline.y());
        svg += "\" fill=\"";
        appendColour(svg, run.colour);
        svg += "\">";
        appendEscaped(svg, run.text);
        svg += "</text>\n";
    }
    svg += "  </g>\n  </svg>\n";
}

} // namespace

QByteArray drawingAsSvg(const Drawing &drawing, const PictureText &text, QSize canvas)
{
    const QSize size = drawing.logicalSize();
    const PictureLayout layout = PictureLayout::of(drawing, text, canvas);
    const QSize whole = layout.picture;
    const Ink ink = drawing.ink();
    // One buffer for the whole document, about 30 bytes a dot.
    QByteArray svg;
    const std::size_t expected = 4096 + 32 * drawing.itemCount();
    svg.reserve(static_cast<qsizetype>(expected));
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    svg += " width=\"";
    appendNumber(svg, whole.width());
    svg += "\" height=\"";
    appendNumber(svg, whole.height());
    svg += "\" viewBox=\"0 0 ";
    appendNumber(svg, whole.width());
    svg += ' ';
    appendNumber(svg, whole.height());
    // The dots and axes are drawn without antialiasing on screen too.
    svg += "\" shape-rendering=\"crispEdges\">\n  <title>";
    appendEscaped(svg, text.title);
    svg += "</title>\n";
    if (!text.lines.empty()) {
        svg += "  <desc>";
        appendEscaped(svg, text.description());
        svg += "</desc>\n";
    }
    svg += "  <rect width=\"";
    appendNumber(svg, whole.width());
    svg += "\" height=\"";
    appendNumber(svg, whole.height());
    svg += "\" fill=\"";
    appendColour(svg, drawing.background());
    svg += "\"/>\n";

    // On a larger canvas, the drawing in its box, cut to it as the screen
    // cuts it to the window.
    const bool boxed = whole != size;
    if (boxed) {
        const QRect &box = layout.box;
        svg += "  <svg x=\"";
        appendNumber(svg, box.x());
        svg += "\" y=\"";
        appendNumber(svg, box.y());
        svg += "\" width=\"";
        appendNumber(svg, size.width());
        svg += "\" height=\"";
        appendNumber(svg, size.height());
        svg += "\">\n";
    }

    DotLayers dots(svg, size, ink);
    const bool cull = drawing.view() != kWholeField;
    for (const DrawingModel::Entry &entry : drawing.model().entries()) {
        if (entry.hidden)
            continue;
        const UserMapping mapping(entry.group->userSize().width, entry.group->userSize().height, size,
                                  drawing.view());
        entry.group->forEachItem(
            [&](const Dot &dot) {
                const QPointF at = mapping.toPixels(dot.x, dot.y);
                if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
                    return;
                const double half = dot.pen / 2.0;
                // A part of the field leaves out the dots that lie outside
                // it; the whole field keeps every one, as it always has.
                if (cull && (at.x() + half <= 0 || at.y() + half <= 0 || at.x() - half >= size.width()
                             || at.y() - half >= size.height()))
                    return;
                dots.add(at.x() - half, at.y() - half, dot.pen, dot.colour);
            },
            [&](const Line &line) {
                // A line comes between the dots before it and those after.
                dots.flush();
                const QPointF from = mapping.toPixels(line.x1, line.y1);
                const QPointF to = mapping.toPixels(line.x2, line.y2);
                svg += "  <line x1=\"";
                appendNumber(svg, from.x());
                svg += "\" y1=\"";
                appendNumber(svg, from.y());
                svg += "\" x2=\"";
                appendNumber(svg, to.x());
                svg += "\" y2=\"";
                appendNumber(svg, to.y());
                svg += "\" stroke=\"";
                appendColour(svg, Rasterizer::lineInkOf(line.colour, ink));
                svg += "\" stroke-width=\"";
                appendNumber(svg, line.pen);
                svg += "\"/>\n";
            });
    }
    dots.flush();
    if (boxed)
        svg += "  </svg>\n";
    if (!layout.bandArea.isEmpty())
        appendBand(svg, layout.band, layout.bandArea);
    svg += "</svg>\n";
    return svg;
}

} // namespace toolkit
