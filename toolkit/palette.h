#pragma once

#include <QColor>

namespace toolkit {

inline constexpr int kPaletteSize = 16;

// The 16 colours of the PC text-mode palette, index 0 (black) to 15 (white).
// An index outside the palette gives black.
QColor paletteColor(int index);

} // namespace toolkit
