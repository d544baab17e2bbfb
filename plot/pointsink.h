#pragma once

#include <cstdint>

namespace plot {

// Where the curve arithmetic puts its dots: a drawing in user coordinates.
// Each dot carries a label that says what it is (a tracing's step and point,
// see tracing.h); the drawing keeps it without giving it a meaning.
class PointSink {
public:
    virtual ~PointSink() = default;
    virtual void setPenWidth(int pixels) = 0;
    virtual void point(float x, float y, int paletteIndex, std::uint16_t label) = 0;

protected:
    PointSink() = default;
    PointSink(const PointSink &) = default;
    PointSink &operator=(const PointSink &) = default;
};

// Hands the dots on to anything that draws them with the same two calls: the
// windows' drawings, the benchmarks' and the tests' canvases.
template <typename Target> class SinkTo final : public PointSink {
public:
    explicit SinkTo(Target &target) : m_target(target) {}
    void setPenWidth(int pixels) override { m_target.setPenWidth(pixels); }
    void point(float x, float y, int paletteIndex, std::uint16_t label) override
    {
        m_target.point(x, y, paletteIndex, label);
    }

private:
    Target &m_target;
};

} // namespace plot
