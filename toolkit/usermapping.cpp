/*
 * Works out scales and offsets once, so that mapping a point takes one multiplication and one
 * addition an axis.
 */
#include "toolkit/usermapping.h"

namespace toolkit {

// User width 100 on 200 pixels, view from 0.5, 0.5 wide: scale 4, offset -200, so x 50 lands on 0
// and 100 on 200.
UserMapping::UserMapping(float userWidth, float userHeight, QSize pixels, const QRectF &view)
    : m_sx(pixels.width() / (static_cast<double>(userWidth) * view.width())),
      m_sy(pixels.height() / (static_cast<double>(userHeight) * view.height())),
      m_ux(static_cast<double>(userWidth) * view.width() / pixels.width()),
      m_uy(static_cast<double>(userHeight) * view.height() / pixels.height()),
      m_ox(view.left() == 0 ? -0.0 : -view.left() * pixels.width() / view.width()),
      m_oy(view.top() == 0 ? -0.0 : -view.top() * pixels.height() / view.height())
{
}

} // namespace toolkit
