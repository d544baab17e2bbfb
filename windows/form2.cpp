#include "windows/form2.h"

#include "plot/calibration.h"

namespace windows {

Form2::Form2() : Window(QStringLiteral("Form2"), QSize(9855, 6840), Opening::Maximized)
{
}

void Form2::Form_Activate()
{
    Incr = plot::kActivationRatio;
}

} // namespace windows
