#pragma once

#include <QColor>

#include <array>

namespace toolkit {

inline constexpr int kPaletteSize = 16;

// The 16 colours of the PC text-mode palette, index 0 (black) to 15 (white).
inline constexpr std::array<QRgb, kPaletteSize> kPaletteRgb = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// A palette colour; an index outside the palette gives black.
QColor paletteColor(int index);

} // namespace toolkit
