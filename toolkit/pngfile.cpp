#include "toolkit/pngfile.h"

#include <QColorSpace>
#include <QImageWriter>
#include <QList>

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace toolkit {

namespace {

constexpr std::size_t kMostColours = 256;

// Qt's PNG writer turns the quality into zlib's level, 80 into the fastest
// that still compresses: half the instructions of the default level for a
// drawing's palette image, mostly runs of the background, in a file of a few
// kilobytes still.
constexpr int kPaletteQuality = 80;

void addText(QImage &image, const PngText &text)
{
    for (auto line = text.begin(); line != text.end(); ++line)
        image.setText(line.key(), line.value());
}

// Fast path: the PNG export (bench/startup.sh, bench/export.sh; BENCHMARKS.md,
// item 18). Measured again beside QImage::convertToFormat(Format_Indexed8)
// on a 1920 × 1080 drawing: 1.3 ms against 17 ms, and Qt's conversion is
// not exact (it maps to a fixed palette with dithering), so it stays.
// The image as an 8-bit image with a colour table, pixel for pixel, with its
// text and resolution; a null image when it holds more than 256 colours. A
// premultiplied image's table holds its colours unpremultiplied, as a PNG
// does.
QImage withColourTable(const QImage &image)
{
    if (image.isNull())
        return {};
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source = premultiplied || image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(source.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return {};

    // Runs of one colour fill most of a drawing: the colour of the pixel
    // before answers most pixels, the short table the others.
    std::array<QRgb, kMostColours> colours{};
    std::size_t count = 1;
    colours[0] = reinterpret_cast<const QRgb *>(source.constScanLine(0))[0];
    QRgb last = colours[0];
    uchar lastIndex = 0;
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < width;) {
            const QRgb pixel = in[x];
            if (pixel != last) {
                std::size_t index = 0;
                while (index < count && colours[index] != pixel)
                    ++index;
                if (index == count) {
                    if (count == kMostColours)
                        return {};
                    colours[count++] = pixel;
                }
                last = pixel;
                lastIndex = static_cast<uchar>(index);
            }
            int end = x + 1;
            while (end < width && in[end] == last)
                ++end;
            std::memset(out + x, lastIndex, static_cast<std::size_t>(end - x));
            x = end;
        }
    }

    QList<QRgb> table;
    table.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        table.append(premultiplied ? qUnpremultiply(colours[i]) : colours[i]);
    indexed.setColorTable(table);
    indexed.setDotsPerMeterX(source.dotsPerMeterX());
    indexed.setDotsPerMeterY(source.dotsPerMeterY());
    indexed.setColorSpace(source.colorSpace());
    for (const QString &key : source.textKeys())
        indexed.setText(key, source.text(key));
    return indexed;
}

} // namespace

bool writePng(QImage image, const PngText &text, QIODevice &device)
{
    if (image.format() != QImage::Format_Indexed8) {
        QImage indexed = withColourTable(image);
        if (indexed.isNull()) {
            addText(image, text);
            return image.save(&device, "PNG");
        }
        image = std::move(indexed);
    }
    addText(image, text);
    QImageWriter writer(&device, "PNG");
    writer.setQuality(kPaletteQuality);
    return writer.write(image);
}

} // namespace toolkit
