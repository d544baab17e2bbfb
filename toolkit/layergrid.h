#pragma once

#include <QSize>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace toolkit {

// Splits dots drawn one by one into layers within which their order does not
// matter, so that a writer can give each colour of a layer one path: a later
// dot covers an earlier one only where the two overlap, and within a layer no
// two dots of different colours share a cell of a coarse grid. Conservative:
// any two squares that overlap share a cell; squares that merely come near
// may start a layer early, which costs a path, never a pixel. The SVG and PDF
// writers use it (bench/export.sh: one path per colour, not attributes or a
// brush for each dot).
class LayerGrid {
public:
    explicit LayerGrid(QSize pixels)
        : m_columns(std::max(pixels.width(), 0) / kCell + 1), m_rows(std::max(pixels.height(), 0) / kCell + 1),
          m_cells(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows)),
          m_stamp(static_cast<std::uint32_t *>(std::calloc(m_cells, sizeof(std::uint32_t)))),
          m_colour(new std::uint8_t[m_cells])
    {
        if (!m_stamp)
            throw std::bad_alloc();
    }

    // Takes the square of a dot in pixels, its top left corner and its width;
    // true when it must start a new layer, drawn over everything before it
    // (the writer ends the layer it has, then adds this dot).
    bool startsLayer(double left, double top, double width, std::uint8_t colour)
    {
        const int x0 = cellOf(left, m_columns);
        const int x1 = cellOf(left + width, m_columns);
        const int y0 = cellOf(top, m_rows);
        const int y1 = cellOf(top + width, m_rows);
        bool starts = false;
        for (int y = y0; y <= y1 && !starts; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t at = index(x, y);
                if (m_stamp[at] == m_layer && m_colour[at] != colour) {
                    starts = true;
                    break;
                }
            }
        }
        if (starts)
            newLayer();
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t at = index(x, y);
                m_stamp[at] = m_layer;
                m_colour[at] = colour;
            }
        }
        return starts;
    }

    // What comes next lies over everything so far (a line was drawn).
    void newLayer()
    {
        // Stamp 0 marks a cell of no layer; after the last stamp, all start again.
        if (m_layer == std::numeric_limits<std::uint32_t>::max()) {
            std::fill_n(m_stamp.get(), m_cells, 0);
            m_layer = 1;
        } else {
            ++m_layer;
        }
    }

private:
    static constexpr int kCell = 4;

    static int cellOf(double pixels, int cells)
    {
        const double cell = std::floor(pixels / kCell);
        // Not a number falls to the first cell, as conservative as any.
        return static_cast<int>(std::clamp(std::isnan(cell) ? 0.0 : cell, 0.0, static_cast<double>(cells - 1)));
    }

    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(x);
    }

    struct Free {
        void operator()(std::uint32_t *cells) const { std::free(cells); }
    };

    int m_columns;
    int m_rows;
    std::size_t m_cells;
    // A cell's colour counts only under the present layer's stamp, so only
    // the stamps start as 0; and from calloc, which takes them from pages
    // the system gives zeroed: a picture's curves touch a few of the half
    // megabyte of cells of a 1920 × 1080 grid, and only those are paid for.
    std::unique_ptr<std::uint32_t[], Free> m_stamp;
    std::unique_ptr<std::uint8_t[]> m_colour;
    std::uint32_t m_layer = 1;
};

} // namespace toolkit
