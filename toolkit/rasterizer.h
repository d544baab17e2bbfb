#pragma once

#include "toolkit/drawingmodel.h"
#include "toolkit/palette.h"
#include "toolkit/picturechoice.h"
#include "toolkit/usermapping.h"

#include <QImage>
#include <QLineF>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace toolkit {

// The palette as opaque pixels, with one entry more, kOutsidePalette, for the
// black that paletteColor() gives any index outside it.
inline constexpr std::size_t kDotShadeCount = kOutsidePalette + 1U;
constexpr std::array<QRgb, kDotShadeCount> dotShades()
{
    std::array<QRgb, kDotShadeCount> shades{};
    for (std::size_t i = 0; i < kPaletteRgb.size(); ++i)
        shades[i] = kPaletteRgb[i] | 0xFF000000U;
    shades[kOutsidePalette] = 0xFF000000U;
    return shades;
}

// The colours a picture draws with: the palette's and the lines' own, or, on
// white paper, each dot's darkened until it stands out there
// (toolkit/contrast.h), the same rule as the printed page's, and the lines
// (the axes) black.
enum class Ink { AsIs, OnPaper };

// Turns what a drawing holds into the pixels of an image in device pixels.
// Dots are crisp squares written straight into the scan lines, one-pixel
// lines along an axis plain runs of pixels, each exactly as a painter without
// antialiasing would draw them; other lines go to the painter, cut to the
// image first.
class Rasterizer {
public:
    // A new image of this many device pixels at this pixel ratio, all background.
    void reset(QSize pixels, qreal ratio, QRgb background);
    // The part of the field the image shows (toolkit/usermapping.h) and the
    // colours it draws in; kept over reset(), drawn from the next item on.
    // Dots keep their pen's width in pixels whatever part is shown.
    void setLook(const QRectF &view, Ink ink);
    const QRectF &view() const { return m_view; }
    Ink ink() const { return m_ink; }
    // Every pixel back to the background colour.
    void fill();

    // Each returns the device rectangle it touched, empty when it drew nothing.
    // A dot is drawn inline: a drawing draws each of thousands on its own.
    // Fast path: the calibration and tracing benchmarks (bench/redraw.cpp;
    // BENCHMARKS.md, items 2, 3, 13, 14), checked against QPainter in
    // RasterizerTest and SurfaceTest.
    QRect draw(const Dot &dot, UserSize size)
    {
        const QRect square = dotRect(dot, mappingFor(size));
        if (!square.isEmpty())
            fillRect(square, shade(dot.colour));
        return square;
    }
    QRect draw(const Line &line, UserSize size);
    // Of the dots, only the first shownDots.
    void draw(const Group &group, std::size_t shownDots = kAllDots);
    // The visible groups, in order, each as much of it as is shown.
    void draw(const DrawingModel &model);
    // Draws these areas of the image again from the model, and nothing else:
    // each is put back to the background and what the visible groups draw
    // there is drawn again, cut to it, the same pixels a whole pass gives.
    // Given what lies under the model (another rasteriser of the same size),
    // the areas start from its pixels instead of the background.
    void redraw(const DrawingModel &model, const std::vector<QRect> &areas, const Rasterizer *under = nullptr);
    QRgb background() const { return m_background; }

    // Whether anything of the group may touch the device area.
    bool reaches(const Group &group, const QRect &area);

    // The device pixels that a dot covers, cut to the image.
    QRect dotRect(const Dot &dot, const UserMapping &mapping) const
    {
        return squareAt(mapping.toPixels(dot.x, dot.y), devicePen(dot.pen));
    }
    UserMapping mappingOf(UserSize size) const { return {size.width, size.height, m_pixels, m_view}; }

    // The caller may keep a copy: the next dot detaches the image first.
    const QImage &image();
    QSize pixels() const { return m_pixels; }
    qreal ratio() const { return m_ratio; }
    // Whether every pixel is opaque, so that showing the image may copy it.
    bool isOpaque() const { return m_opaque; }
    QPointF toPixels(UserSize size, float x, float y) const;

    // The pixel value of a palette index as a dot stores it.
    static QRgb dotColour(std::uint8_t paletteIndex)
    {
        return kDotShades[std::min(paletteIndex, kOutsidePalette)];
    }
    // A colour as drawn in an ink; a line's (the axes'), black on paper; and
    // a palette index as this image draws it.
    static QRgb inkOf(QRgb colour, Ink ink);
    static QRgb lineInkOf(QRgb colour, Ink ink) { return ink == Ink::OnPaper ? 0xFF000000U : colour; }
    QRgb shade(std::uint8_t paletteIndex) const { return m_shades[std::min(paletteIndex, kOutsidePalette)]; }

private:
    static constexpr std::array<QRgb, kDotShadeCount> kDotShades = dotShades();

    // Fast path (BENCHMARKS.md, item 10: undo, drawing all again).
    // std::floor of a value that an int holds, which std::floor without
    // SSE4.1 is a call into the library for. Without a branch: which way a
    // dot's centre falls is a toss-up.
    static int floorToInt(double value)
    {
        const auto whole = static_cast<int>(value);
        return whole - static_cast<int>(static_cast<double>(whole) > value);
    }

    const UserMapping &mappingFor(UserSize size)
    {
        if (!m_mapped || !size.sameBitsAs(m_mappedSize))
            mapAnew(size);
        return m_mapping;
    }
    void mapAnew(UserSize size);
    int devicePen(int pen) const { return m_ratio == 1 ? std::max(1, pen) : scaledPen(pen); }
    int scaledPen(int pen) const;
    QRect squareAt(QPointF centre, int pen) const { return squareIn(centre, pen, m_pixels, m_wide, m_high); }

public:
    // The square of a pen's width (device pixels) centred on a point in
    // device pixels, cut to an image of that many pixels (wide and high the
    // same as doubles): where a dot lands, for whatever else paints dots on
    // the same pixels as a drawing (an overlay).
    static QRect squareIn(QPointF centre, int pen, QSize pixels, double wide, double high)
    {
        const double half = (pen - 1) / 2.0;
        const double left = centre.x() - half;
        const double top = centre.y() - half;
        // The square's first column, floor(left), lies before the image's
        // end and its last, floor(left) + pen - 1, within: as the bounds are
        // whole, the same holds of left. Also false for a centre that is not
        // finite.
        const double first = 1 - pen;
        if (!(left < wide && top < high && left >= first && top >= first))
            return {};
        const int x = floorToInt(left);
        const int y = floorToInt(top);
        const int x0 = std::max(x, 0);
        const int y0 = std::max(y, 0);
        return {x0, y0, std::min(x + pen, pixels.width()) - x0, std::min(y + pen, pixels.height()) - y0};
    }
    // Where a line lands in device pixels on an image of that many pixels,
    // cut to a little more than the image, with its pen in device pixels;
    // nothing when it misses the image.
    static std::optional<QLineF> placedOn(const UserMapping &mapping, const Line &line, QSize pixels, int pen);
    // The pixels that a placed line one device pixel wide along an axis
    // covers within a clip that lies in the image, from first to last (none
    // when last comes before first) in row or column at; nothing for a line
    // that only the painter draws exactly, which does not depend on the clip.
    struct AxisRun {
        bool vertical;
        int at;
        int first;
        int last;
    };
    static std::optional<AxisRun> axisRun(const QLineF &line, QSize pixels, const QRect &clip);
    // A pen in logical pixels as device pixels at a pixel ratio.
    static int devicePenAt(int pen, qreal ratio)
    {
        return ratio == 1 ? std::max(1, pen) : std::max(1, static_cast<int>(std::lround(pen * ratio)));
    }
    // The device pixels of an image of a logical size at a pixel ratio, as a
    // drawing makes its image.
    static QSize devicePixels(QSize logical, qreal ratio)
    {
        return (QSizeF(logical) * ratio).toSize().expandedTo(QSize(1, 1));
    }

private:
    void fillRect(const QRect &r, QRgb pixel)
    {
        // bits() sets the stride: it comes first.
        uchar *row = bits() + r.top() * m_stride;
        const int width = r.width();
        // A dot of a one-pixel pen, as every dot of a calibration pass.
        if (width == 1 && r.height() == 1) {
            reinterpret_cast<QRgb *>(row)[r.left()] = pixel;
            return;
        }
        for (int rows = r.height(); rows > 0; --rows, row += m_stride) {
            auto *line = reinterpret_cast<QRgb *>(row) + r.left();
            // Dots are a few pixels wide: their rows are plain stores.
            switch (width) {
            case 3:
                line[2] = pixel;
                [[fallthrough]];
            case 2:
                line[1] = pixel;
                [[fallthrough]];
            case 1:
                line[0] = pixel;
                break;
            default:
                std::fill_n(line, width, pixel);
            }
        }
    }
    uchar *bits()
    {
        if (m_bits == nullptr) {
            m_bits = m_image.bits();
            m_stride = m_image.bytesPerLine();
        }
        return m_bits;
    }
    // placedOn() for this image's mapping at a user size.
    std::optional<QLineF> placed(const Line &line, UserSize size, int pen);
    static QRect touchedBy(const QLineF &visible, int pen);
    // Whether anything of a group may land in an area of device pixels.
    // Draws a placed line, only within the clip.
    void drawPlaced(const QLineF &visible, QRgb colour, int pen, const QRect &clip);
    // Fast path: the calibration pass's axes (BENCHMARKS.md, item 4).
    // A line one device pixel wide along an axis, straight into the image
    // within the clip; false, with nothing drawn, for a line it does not take
    // (which does not depend on the clip).
    bool fillAxisLine(const QLineF &line, QRgb colour, const QRect &clip);

    QImage m_image;
    QSize m_pixels;
    QRectF m_view = kWholeField;
    Ink m_ink = Ink::AsIs;
    std::array<QRgb, kDotShadeCount> m_shades = kDotShades;
    // The same, for comparing with a dot's place.
    double m_wide = 0;
    double m_high = 0;
    qreal m_ratio = 1;
    QRgb m_background = 0xFFFFFFFF;
    bool m_opaque = true;
    // The image's pixels for writing, taken once (which detaches the image)
    // and forgotten whenever the image may have been shared, painted on or
    // replaced.
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    // The mapping of the last user size drawn in, until the image's size
    // changes; successive items nearly always share it.
    UserMapping m_mapping;
    UserSize m_mappedSize;
    bool m_mapped = false;
};

} // namespace toolkit
