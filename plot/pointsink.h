#pragma once

namespace plot {

// Where the curve arithmetic puts its dots: a drawing surface in user
// coordinates, reached through the window that owns it.
class PointSink {
public:
    virtual ~PointSink() = default;
    virtual void setPenWidth(int pixels) = 0;
    virtual void point(float x, float y, int paletteIndex) = 0;

protected:
    PointSink() = default;
    PointSink(const PointSink &) = default;
    PointSink &operator=(const PointSink &) = default;
};

} // namespace plot
