#pragma once

#include <QRgb>

// Whether a colour stands out on a background, by the contrast ratio of
// their relative luminances (as the web's accessibility guidelines measure
// it): 1 for the same colour, 21 for black on white. A ratio of 3 is what
// those guidelines ask of the parts of a graphic a reader must make out.

namespace toolkit {

double contrastRatio(QRgb a, QRgb b);
bool standsOut(QRgb colour, QRgb background);

// The colour itself when it stands out on the background; otherwise the same
// hue darkened, in steps, until it does (black at the last).
QRgb legibleOn(QRgb colour, QRgb background);

} // namespace toolkit
