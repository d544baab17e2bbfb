/*
 * Rates two colours by the WCAG contrast ratio, from 1 for equal ones to 21 for black and white,
 * in either order and ignoring alpha.
 */
#include "toolkit/contrast.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

double linear(int channel)
{
    // Undoes the sRGB curve, as the luminance weights apply to linear light.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb colour)
{
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

} // namespace

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool standsOut(QRgb colour, QRgb background)
{
    return contrastRatio(colour, background) >= 3.0;
}

} // namespace toolkit
