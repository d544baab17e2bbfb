#include "toolkit/usermapping.h"

namespace toolkit {

UserMapping::UserMapping(float userWidth, float userHeight, QSize pixels)
    : m_sx(pixels.width() / static_cast<double>(userWidth)),
      m_sy(pixels.height() / static_cast<double>(userHeight)),
      m_ux(static_cast<double>(userWidth) / pixels.width()),
      m_uy(static_cast<double>(userHeight) / pixels.height())
{
}

} // namespace toolkit
