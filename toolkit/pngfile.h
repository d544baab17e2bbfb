#pragma once

#include <QImage>
#include <QMap>
#include <QString>

class QIODevice;

namespace toolkit {

// The image as an 8-bit image with a colour table, pixel for pixel, with its
// text and resolution: what a drawing of a few colours saves as. A null image
// when the image holds more than 256 colours. A premultiplied image's table
// holds the colours unpremultiplied, as a PNG does.
QImage withColourTable(const QImage &image);

// What a PNG says of itself: Title, Description, Software… and their texts.
using PngText = QMap<QString, QString>;

// Writes the image to the device as a PNG with its own text and this one. The
// image is not copied to carry the text: a drawing's is 8 MB at 1920 × 1080.
// A drawing holds only
// its palette, background and foreground, and its PNG then has a palette:
// each pixel one byte, which the PNG writer neither filters nor compresses
// at length. An image of more colours is written in full colour, as Qt
// writes it. Reads back with the same pixels either way.
bool writePng(const QImage &image, const PngText &text, QIODevice &device);

} // namespace toolkit
