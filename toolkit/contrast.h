#pragma once

#include <QRgb>

namespace toolkit {

// The contrast of two colours as the web's accessibility guidelines measure
// it: (L1 + 0.05) / (L2 + 0.05) of their relative luminances, the lighter
// over the darker, from 1 (the same) to 21 (black on white).
double contrastRatio(QRgb a, QRgb b);

// Whether a colour stands out on a background: a contrast of 3 at least,
// what the guidelines ask of lines and shapes that carry meaning.
bool standsOut(QRgb colour, QRgb background);

} // namespace toolkit
