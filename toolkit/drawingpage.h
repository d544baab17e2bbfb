#pragma once

#include "toolkit/drawingmodel.h"
#include "toolkit/picturechoice.h"
#include "toolkit/usermapping.h"

#include <QPageLayout>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QString>

#include <vector>

class QFontMetricsF;
class QPagedPaintDevice;
class QPainter;
class QScreen;

namespace toolkit {

class Drawing;

// A line of text under a printed drawing, in its colour, after a small
// square of each colour in swatches (none: the text alone).
struct CaptionLine {
    QString text;
    QRgb colour = 0xFF000000;
    std::vector<QRgb> swatches = {};
};

// Where a line's swatches sit before its text, in a font's measures: each a
// square as high as a capital, with a space after it. The page's lines and a
// picture's legend band (toolkit/legendband.h) alike.
struct CaptionMeasures {
    explicit CaptionMeasures(const QFontMetricsF &metrics);
    double side;
    double step;
    double indent(const CaptionLine &line) const { return step * static_cast<double>(line.swatches.size()); }
};

// A drawing as a page shows it, taken when the page is asked for: the groups
// it held then (shared with the drawing, not copied), its size in logical
// pixels and background, how the screen shows its pixels, and the lines that
// go under it.
struct DrawingPage {
    std::vector<DrawingModel::Entry> entries;
    QSize size;
    QRgb background = 0xFFFFFFFF;
    // The width of one logical pixel over its height, as the screen shows it.
    double pixelAspect = 1;
    std::vector<CaptionLine> lines;
    // The part of the field the size spans (toolkit/usermapping.h).
    QRectF view = kWholeField;
    // Over the drawing, when not empty; and each page's number when there
    // are several, %1 the number and %2 how many.
    QString heading = {};
    QString pageNumber = {};

    static DrawingPage of(const Drawing &drawing, std::vector<CaptionLine> lines, double pixelAspect,
                          PageBackground background = PageBackground::White);

    // A colour as the page draws it: on white paper, darkened until it stands
    // out (toolkit/contrast.h); on the screen's background, as it is.
    QRgb ink(QRgb colour) const;

    // The drawing's width over its height as the user sees it.
    double proportions() const;
    // Landscape when the drawing is wider than tall.
    QPageLayout::Orientation orientation() const;
};

// The width of a logical pixel over its height on a screen, from the dots
// per inch its reported size gives across and down. A square pixel, 1, when
// there is no screen or it reports nothing plausible; within one percent of
// square counts as square, since a size in whole millimetres tells no finer.
double pixelAspect(const QScreen *screen);
double pixelAspect(double dotsPerInchAcross, double dotsPerInchDown);

// The drawing as vectors in a rectangle of the painter: its background, then
// every visible item in the order drawn, where the page's view places it,
// each dot's colour as the page's ink() and the lines black on white paper
// (their own colour on the screen's), a dot as a filled square as wide as its
// pen, a line at its pen width, both scaled with the drawing's size, nothing
// outside the rectangle.
void paintDrawing(QPainter &painter, const QRectF &target, const DrawingPage &page);

// The page: the heading at the top of the first page, the drawing fitted to
// the printable area under it, and below it the lines, each after its swatches in the page's ink(),
// wrapped to the width, going on over further
// pages when there are more than fit; every page's number at its top right
// when there are several. False when the device cannot be painted
// on, or fails.
bool paintPages(QPagedPaintDevice &device, const DrawingPage &page);

} // namespace toolkit
