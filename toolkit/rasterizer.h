#pragma once

#include "toolkit/drawingmodel.h"
#include "toolkit/usermapping.h"

#include <QImage>
#include <QLineF>
#include <QRect>

#include <optional>
#include <vector>

namespace toolkit {

// Turns what a drawing holds into the pixels of an image in device pixels.
// Dots are crisp squares written straight into the scan lines, one-pixel
// lines along an axis plain runs of pixels, each exactly as a painter without
// antialiasing would draw them; other lines go to the painter, cut to the
// image first.
class Rasterizer {
public:
    // A new image of this many device pixels at this pixel ratio, all background.
    void reset(QSize pixels, qreal ratio, QRgb background);
    // Every pixel back to the background colour.
    void fill();

    // Each returns the device rectangle it touched, empty when it drew nothing.
    QRect draw(const Dot &dot, UserSize size);
    QRect draw(const Line &line, UserSize size);
    // Of the dots, only the first shownDots.
    void draw(const Group &group, std::size_t shownDots = kAllDots);
    // The visible groups, in order, each as much of it as is shown.
    void draw(const DrawingModel &model);
    // Draws these areas of the image again from the model, and nothing else:
    // each is put back to the background and what the visible groups draw
    // there is drawn again, cut to it, the same pixels a whole pass gives.
    void redraw(const DrawingModel &model, const std::vector<QRect> &areas);

    // The device pixels that a dot covers, cut to the image.
    QRect dotRect(const Dot &dot, const UserMapping &mapping) const;
    UserMapping mappingOf(UserSize size) const { return {size.width, size.height, m_pixels}; }

    // The caller may keep a copy: the next dot detaches the image first.
    const QImage &image();
    QSize pixels() const { return m_pixels; }
    qreal ratio() const { return m_ratio; }
    // Whether every pixel is opaque, so that showing the image may copy it.
    bool isOpaque() const { return m_opaque; }
    QPointF toPixels(UserSize size, float x, float y) const;

    // The pixel value of a palette index as a dot stores it.
    static QRgb dotColour(std::uint8_t paletteIndex);

private:
    const UserMapping &mappingFor(UserSize size);
    int devicePen(int pen) const;
    uchar *bits()
    {
        if (m_bits == nullptr) {
            m_bits = m_image.bits();
            m_stride = m_image.bytesPerLine();
        }
        return m_bits;
    }
    void fillRect(const QRect &r, QRgb pixel);
    // Where a line lands in device pixels, cut to a little more than the
    // image, with its pen in device pixels; nothing when it misses the image.
    std::optional<QLineF> placed(const Line &line, UserSize size, int pen);
    static QRect touchedBy(const QLineF &visible, int pen);
    // Whether anything of a group may land in an area of device pixels.
    bool reaches(const Group &group, const QRect &area);
    // Draws a placed line, only within the clip.
    void drawPlaced(const QLineF &visible, QRgb colour, int pen, const QRect &clip);
    // A line one device pixel wide along an axis, straight into the image
    // within the clip; false, with nothing drawn, for a line it does not take
    // (which does not depend on the clip).
    bool fillAxisLine(const QLineF &line, QRgb colour, const QRect &clip);

    QImage m_image;
    QSize m_pixels;
    qreal m_ratio = 1;
    QRgb m_background = 0xFFFFFFFF;
    bool m_opaque = true;
    // The image's pixels for writing, taken once (which detaches the image)
    // and forgotten whenever the image may have been shared, painted on or
    // replaced.
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    // The mapping of the last user size drawn in; successive items nearly
    // always share it.
    UserMapping m_mapping;
    UserSize m_mappedSize;
    QSize m_mappedPixels;
};

} // namespace toolkit
