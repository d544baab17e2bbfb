#pragma once

#include "plot/tracing.h"

#include <cstdint>
#include <vector>

namespace bench {

// The least work a redraw can do: the same user-to-pixel arithmetic as the
// drawing surface, and each dot written straight into a plain pixel buffer.
// No items are kept, no update is scheduled, nothing is clipped but the dot.
// It is the floor that the surface's figures are measured against.
class RawCanvas final : public plot::TracingHost, public plot::PointSink {
public:
    RawCanvas(int width, int height, std::uint32_t background);

    void setUserSize(float userWidth, float userHeight);
    // The axes, as spans of pixels at the pen width.
    void axes(float CX, float CY);

    void setPenWidth(int pixels) override { m_pen = pixels; }
    void point(float x, float y, int paletteIndex, std::uint16_t label) override;

    double LeggiText1() override { return 0; }
    double LeggiText2() override { return 0; }
    void message(plot::Message) override {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint32_t> &pixels() const { return m_pixels; }

private:
    void fill(int left, int top, int width, int height, std::uint32_t colour);

    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
    double m_sx = 1;
    double m_sy = 1;
    int m_pen = 1;
};

} // namespace bench
