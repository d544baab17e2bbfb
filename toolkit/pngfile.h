#pragma once

#include <QImage>
#include <QMap>
#include <QString>

class QIODevice;

namespace toolkit {

// What a PNG says of itself: Title, Description, Software… and their texts.
using PngText = QMap<QString, QString>;

// Writes the image to the device as a PNG with its own text and this one,
// without copying the image to carry the text (a drawing's is 8 MB at
// 1920 × 1080). A drawing holds only its palette, background and foreground:
// an image of at most 256 colours is written with a palette, one byte a
// pixel, which the PNG writer neither filters nor compresses at length. An
// image of more colours is written in full colour, as Qt writes it. Either
// way it reads back with the same pixels and text. An image that already has
// a table (toolkit/paletteimage.h) is written as it is: given as the only
// copy, it carries the text without being copied either.
bool writePng(QImage image, const PngText &text, QIODevice &device);

} // namespace toolkit
