/*
 * Copies the label's caption once; later caption changes don't reach the name.
 */
#include "toolkit/accessible.h"

#include <QLabel>

namespace toolkit {

void nameAfter(QWidget &control, QLabel &label)
{
    label.setBuddy(&control);
    control.setAccessibleName(label.text());
}

} // namespace toolkit
