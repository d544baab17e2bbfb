/*
 * Draws axes and square points straight into an array of 32-bit pixels held row by row. The scales
 * from setUserSize turn user coordinates into pixels, so it is called before drawing in those
 * units.
 */
#include "bench/rawcanvas.h"

#include "toolkit/palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bench {

namespace {

// The palette as opaque pixels, looked up once.
const std::array<std::uint32_t, toolkit::kPaletteSize> &shades()
{
    // Built on the first call and kept; the OR sets the alpha byte to opaque.
    static const auto table = [] {
        std::array<std::uint32_t, toolkit::kPaletteSize> t{};
        for (int i = 0; i < toolkit::kPaletteSize; ++i)
            t[static_cast<std::size_t>(i)] = toolkit::paletteColor(i).rgb() | 0xFF000000U;
        return t;
    }();
    return table;
}

} // namespace

RawCanvas::RawCanvas(int width, int height, std::uint32_t background)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, background)
{
}

void RawCanvas::setUserSize(float userWidth, float userHeight)
{
    m_sx = m_width / static_cast<double>(userWidth);
    m_sy = m_height / static_cast<double>(userHeight);
}

void RawCanvas::fill(int left, int top, int width, int height, std::uint32_t colour)
{
    // Clips to the canvas: left = -1 with width = 3 fills columns 0 and 1.
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + width, m_width);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + height, m_height);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t *row = m_pixels.data() + static_cast<std::size_t>(y) * m_width;
        std::fill(row + x0, row + x1, colour);
    }
}

void RawCanvas::axes(float CX, float CY)
{
    // Centres the pen on the axis: a pen of 2 at pixel 100 starts at 99 and covers 99 and 100.
    const double half = m_pen / 2.0;
    const auto x = static_cast<int>(std::lround(CX * m_sx - half));
    const auto y = static_cast<int>(std::lround(CY * m_sy - half));
    fill(x, 0, m_pen, m_height, 0xFF000000U);
    fill(0, y, m_width, m_pen, 0xFF000000U);
}

void RawCanvas::point(float x, float y, int paletteIndex, std::uint16_t /*label*/)
{
    // With a pen of 3, half is 1, so a centre at 10.4 gives floor(9.4) = 9 and covers 9 to 11.
    const double half = (m_pen - 1) / 2.0;
    const double left = std::floor(x * m_sx - half);
    const double top = std::floor(y * m_sy - half);
    // Tested as doubles, before any conversion to an integer that might not hold the value; the
    // negated form also turns away NaN.
    if (!(left > -m_pen && left < m_width && top > -m_pen && top < m_height))
        return;
    const std::uint32_t colour = paletteIndex >= 0 && paletteIndex < toolkit::kPaletteSize
                                     ? shades()[static_cast<std::size_t>(paletteIndex)]
                                     : 0xFF000000U;
    // For a pen of 1 the test above already puts left and top inside the canvas, so the pixel is
    // written without clipping.
    if (m_pen == 1) {
        m_pixels[static_cast<std::size_t>(top) * m_width + static_cast<std::size_t>(left)] = colour;
        return;
    }
    fill(static_cast<int>(left), static_cast<int>(top), m_pen, m_pen, colour);
}

} // namespace bench
