#pragma once

// The axes that the calibration window and the plot window draw before their
// figures: the user width is set, the height follows from the ratio, and the
// axes cross a given distance right of the middle and halfway down.

namespace plot {

struct AxesLayout {
    float width; // user width of the surface
    float shift; // of the crossing point to the right of the middle, in user units
    int pen;     // pen width of the axes, in pixels
};

inline constexpr AxesLayout kCalibrationAxes{146367.359375F, 20000.0F, 1};
inline constexpr AxesLayout kPlotAxes{500.0F, 10.0F, 2};

// The crossing point, from the width and height as the surface reads them
// back; single precision, as the surface holds them.
inline float crossingX(const AxesLayout &axes, float width) { return width / 2.0F + axes.shift; }
inline float crossingY(float height) { return height / 2.0F; }

} // namespace plot
