#pragma once

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QSizeF>

// How a picture or a page places a drawing: one user unit as long across as
// down, whatever the shape of the output. Every writer (PNG, SVG, PDF, the
// printed page, the clipboard) and the command line's export take the box
// from here, so that none of them can stretch the drawing.

namespace toolkit {

// The largest rectangle of the shape's proportions (its width over its height,
// as a user rectangle or a box seen on square pixels) that fits in the
// output, centred across and down. Empty when the shape or the output is.
QRectF fitInside(QSizeF shape, const QRectF &output);

// The same in whole pixels, for a picture of that many pixels: the box at
// least one pixel each way, never larger than the output.
QRect fitInside(QSizeF shape, QSize output);

// The picture in which a user unit is square on square pixels, for a drawing
// whose user height is its user width times the ratio: the width given, and
// the width times the ratio down, rounded; at least one pixel each way.
inline constexpr int kPictureWidth = 1920;
QSize pictureSize(double ratio, int width = kPictureWidth);

// The image placed in the box on a picture of the output's size filled with
// the background; the image itself when it already is the whole picture.
QImage onCanvas(const QImage &image, QSize output, const QRect &box, QRgb background);

} // namespace toolkit
