/*
 * Looks up a palette colour, checking both bounds before indexing and making it opaque.
 */
#include "toolkit/palette.h"

namespace toolkit {

QColor paletteColor(int index)
{
    if (index < 0 || index >= kPaletteSize)
        return {Qt::black};
    return QColor::fromRgb(kPaletteRgb[static_cast<std::size_t>(index)]);
}

} // namespace toolkit
