#include "windows/form3.h"

namespace windows {

Form3::Form3() : Window(QStringLiteral(" "), QSize(10605, 7245), Opening::Maximized)
{
}

} // namespace windows
