#pragma once

#include <QByteArray>
#include <QString>

namespace toolkit {

class Surface;

enum class ImageFormat { Png, Svg };

// The drawing of a surface as an SVG document at the surface's present size in
// logical pixels: the background, then every kept item in the order drawn, a
// dot as a square as wide as its pen centred on its point, a line at its pen
// width, each where its user coordinates place it. Vector only: the document
// holds no bitmap.
QByteArray drawingAsSvg(const Surface &surface);

// Writes the drawing to a file: PNG from the backing image, in device pixels,
// or SVG. The file is replaced only once the whole drawing is written; false,
// with the file as it was, when it cannot be.
bool saveDrawing(Surface &surface, const QString &path, ImageFormat format);

// Puts the drawing on the clipboard as an image, in device pixels.
void copyDrawing(Surface &surface);

} // namespace toolkit
