#pragma once

#include "toolkit/drawingpage.h"
#include "toolkit/rasterizer.h"

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace toolkit {

// The legend's lines in a band under a picture's drawing (PNG, SVG), laid
// out as the printed page lays out its own (CaptionMeasures): each line's
// swatches, then its text in dark ink wrapped to the band's width, in the
// program's font at a size that follows the picture's width. Both the PNG's
// pixels and the SVG's text come from one layout, so the two agree.
struct LegendBand {
    struct Swatch {
        QRectF box;
        QRgb colour;
    };
    // One line of text as wrapped, from the left end of its baseline.
    struct Run {
        QPointF baseline;
        QString text;
        QRgb colour;
    };
    QFont font;
    double height = 0;
    std::vector<Swatch> swatches;
    std::vector<Run> runs;

    // The band for a picture of this width, its top at 0; colours in the ink
    // of the picture's background. Nothing (height 0) without lines.
    static LegendBand of(const std::vector<CaptionLine> &lines, int width, Ink ink);
    // Its pixels in the painter, the band's top left at the offset.
    void paint(QPainter &painter, QPointF at) const;
};

class Drawing;
struct PictureText;

// Where a picture of a drawing puts the drawing and, when its text's choice
// asks for the legend, the band under it: on no canvas, the drawing's size
// and the band's height under it; on a canvas, the band inside it (at most
// half of its height) and the drawing fitted above, the two centred down as
// one (toolkit/drawingexport.cpp).
struct PictureLayout {
    QSize picture;
    QRect box;
    QRect bandArea;
    LegendBand band;
    static PictureLayout of(const Drawing &drawing, const PictureText &text, QSize canvas);
};

// The font's size in pixels for a picture this many pixels wide: about the
// tenth of an inch that the page's lines take on a slide as wide.
int legendPixels(int width);

} // namespace toolkit
