#pragma once

#include <QByteArray>
#include <QString>

namespace toolkit {

class Drawing;

enum class ImageFormat { Png, Svg };

// What a saved picture says of itself; the description may be empty.
struct PictureText {
    QString title;
    QString description;
};

// A drawing as an SVG document at its present size in logical pixels: the
// background, then every visible item in the order drawn, a dot as a square
// as wide as its pen centred on its point, a line at its pen width, each
// where its user coordinates place it. Vector only: the document holds no
// bitmap.
QByteArray drawingAsSvg(const Drawing &drawing, const PictureText &text);

// Writes the drawing to a file: PNG from the backing image, in device pixels,
// or SVG. The file is replaced only once the whole drawing is written; false,
// with the file as it was, when it cannot be.
bool saveDrawing(Drawing &drawing, const QString &path, ImageFormat format, const PictureText &text);

// Puts the drawing on the clipboard as an image, in device pixels.
void copyDrawing(Drawing &drawing);

} // namespace toolkit
