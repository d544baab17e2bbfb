#pragma once

class QLabel;
class QWidget;

namespace toolkit {

// Names a control after the label beside it, as assistive technologies
// announce it: the label's caption exactly, blanks and all, becomes the
// control's accessible name, and the label becomes its buddy, so that the
// two are reported as label and labelled. Without this a box inside a frame
// would be announced by the frame's title.
void nameAfter(QWidget &control, QLabel &label);

} // namespace toolkit
