#pragma once

#include <QString>

#include <optional>

class QScreen;

// The calibration ratio that the user chose on each screen, kept in the
// program's settings from one run to the next. A screen is known by its name
// and its size in pixels: the same monitor at another resolution is another
// screen, since its pixels have another shape.

namespace toolkit {

// The key a screen's ratio is kept under; empty for no screen.
QString screenKey(const QScreen *screen);
std::optional<double> rememberedRatio(const QScreen *screen);
void rememberRatio(const QScreen *screen, double ratio);

} // namespace toolkit
