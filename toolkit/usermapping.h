#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

namespace toolkit {

// The whole field as a view: from its top left corner, all of its width and
// height.
inline constexpr QRectF kWholeField(0, 0, 1, 1);

// Maps a surface's user coordinates (origin top-left, x to the right, y down,
// the whole client area spanning the user width and height) onto the pixels of
// its backing image. A picture may show only a part of the field, its view,
// given as fractions of the field's width and height (0 to 1 across and
// down): that part then spans the pixels.
class UserMapping {
public:
    UserMapping() = default;
    UserMapping(float userWidth, float userHeight, QSize pixels, const QRectF &view = kWholeField);

    // Device-pixel position of a user point; not finite when the user size is 0.
    // For the whole field the offsets are -0, which change no bit of any sum.
    QPointF toPixels(double x, double y) const { return {x * m_sx + m_ox, y * m_sy + m_oy}; }
    QPointF toUser(QPointF pixels) const { return {(pixels.x() - m_ox) * m_ux, (pixels.y() - m_oy) * m_uy}; }

private:
    double m_sx = 1;
    double m_sy = 1;
    double m_ux = 1;
    double m_uy = 1;
    double m_ox = -0.0;
    double m_oy = -0.0;
};

} // namespace toolkit
