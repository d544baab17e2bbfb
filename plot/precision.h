#pragma once

// The single-precision rules of the program's arithmetic. Lengths, angles and
// ratios are doubles; the degrees-to-radians factor, the axes' crossing point
// and a surface's user width and height are singles. Every conversion to single
// takes the nearest single-precision value (a plain static_cast on IEEE hardware).

namespace plot {

// π rounded to single precision, divided by 180 in single precision.
inline constexpr float kPi = 3.1415927410125732F;
inline constexpr float kP1 = kPi / 180.0F;

inline float toSingle(double value) { return static_cast<float>(value); }

// A surface's user height for a width and a vertical-to-horizontal ratio:
// the product in double precision, then rounded to single.
inline float userHeight(double ratio, float width)
{
    return toSingle(ratio * static_cast<double>(width));
}

} // namespace plot
