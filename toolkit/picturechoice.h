#pragma once

#include <QRgb>

namespace toolkit {

// The colour of the paper that pages and pictures on white are drawn on.
inline constexpr QRgb kPaper = 0xFFFFFFFF;

// What a page or a picture is painted on: white paper, the default for print,
// preview and PDF, or the background the screen shows.
enum class PageBackground { White, Screen };

// How much of the field a page or a picture shows: the part that holds the
// visible tracings and the axes' crossing, with a margin; or the whole field,
// as the window shows it.
enum class Framing { Curves, Field };

// How the user wants a page or a picture made.
struct PictureChoice {
    PageBackground background = PageBackground::White;
    Framing framing = Framing::Curves;
    // The legend's lines in a band under the drawing of a picture (PNG,
    // SVG); a page always carries them.
    bool legend = false;
    bool operator==(const PictureChoice &) const = default;
};

} // namespace toolkit
