#pragma once

#include <QPointF>
#include <QSize>

namespace toolkit {

// Maps a surface's user coordinates (origin top-left, x to the right, y down,
// the whole client area spanning the user width and height) onto the pixels of
// its backing image.
class UserMapping {
public:
    UserMapping() = default;
    UserMapping(float userWidth, float userHeight, QSize pixels);

    // Device-pixel position of a user point; not finite when the user size is 0.
    QPointF toPixels(double x, double y) const { return {x * m_sx, y * m_sy}; }
    QPointF toUser(QPointF pixels) const { return {pixels.x() * m_ux, pixels.y() * m_uy}; }

private:
    double m_sx = 1;
    double m_sy = 1;
    double m_ux = 1;
    double m_uy = 1;
};

} // namespace toolkit
