#include "toolkit/drawingexport.h"

#include "toolkit/drawing.h"
#include "toolkit/legendband.h"
#include "toolkit/paletteimage.h"
#include "toolkit/pagesetup.h"
#include "toolkit/pdfrecords.h"
#include "toolkit/picturefit.h"
#include "toolkit/pngfile.h"

#include <QBuffer>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>

namespace toolkit {

namespace {

// Paper as the user's regional settings have it; printers have their own.
QPageSize regionalPaper()
{
    return {QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4};
}

// The same page printed and saved as PDF: margins of 10 mm, wider than most
// printers need.
const QMarginsF kPageMargins(10, 10, 10, 10);

} // namespace

void setUpPage(QPagedPaintDevice &device, const DrawingPage &page)
{
    device.setPageOrientation(page.orientation());
    device.setPageMargins(kPageMargins, QPageLayout::Millimeter);
}

namespace {

std::function<void(const PictureText &)> &watcher()
{
    static std::function<void(const PictureText &)> watching;
    return watching;
}

} // namespace

void madeWith(const PictureText &text)
{
    if (watcher())
        watcher()(text);
}

DrawingPage pageOf(const Drawing &drawing, const PictureText &text, double pixelAspect)
{
    DrawingPage page = DrawingPage::of(drawing, text.lines, pixelAspect, text.choice.background);
    page.heading = text.heading;
    page.pageNumber = text.pageNumber;
    return page;
}

namespace {

// What a PNG of the drawing says of itself.
PngText pngText(const PictureText &text)
{
    PngText png{{QStringLiteral("Title"), text.title}, {QStringLiteral("Software"), text.software}};
    if (!text.lines.empty())
        png.insert(QStringLiteral("Description"), text.description());
    return png;
}

} // namespace

DrawingPage drawingPage(const Drawing &drawing, const PictureText &text, double pixelAspect)
{
    madeWith(text);
    return pageOf(drawing, text, pixelAspect);
}

void watchPictures(std::function<void(const PictureText &)> watching)
{
    watcher() = std::move(watching);
}

QString PictureText::description() const
{
    QStringList texts;
    for (const CaptionLine &line : lines)
        texts << line.text;
    if (!choiceLine.isEmpty())
        texts << choiceLine;
    return texts.join(QLatin1Char('\n'));
}

QRectF PictureText::view() const
{
    return choice.framing == Framing::Curves && !curvesFrame.isEmpty() ? curvesFrame : kWholeField;
}

int legendBandHeight(const PictureText &text, int width, Ink ink)
{
    if (!text.choice.legend || text.lines.empty())
        return 0;
    return static_cast<int>(LegendBand::of(text.lines, width, ink).height);
}

PictureLayout PictureLayout::of(const Drawing &drawing, const PictureText &text, QSize canvas)
{
    PictureLayout layout;
    const QSize size = drawing.logicalSize();
    const int width = canvas.isEmpty() ? size.width() : canvas.width();
    if (text.choice.legend)
        layout.band = LegendBand::of(text.lines, width, drawing.ink());
    auto band = static_cast<int>(layout.band.height);
    if (canvas.isEmpty()) {
        layout.picture = QSize(size.width(), size.height() + band);
        layout.box = QRect(QPoint(0, 0), size);
    } else {
        // The band never takes more than half the canvas; what does not fit is cut.
        band = std::min(band, canvas.height() / 2);
        layout.picture = canvas;
        layout.box = fitInside(QSizeF(size), QSize(canvas.width(), canvas.height() - band));
        // The drawing and the band under it, centred down as one.
        layout.box.moveTop((canvas.height() - layout.box.height() - band) / 2);
    }
    layout.bandArea = QRect(0, layout.box.bottom() + 1, layout.picture.width(), band);
    return layout;
}

QByteArray drawingAsPdf(const DrawingPage &page, const PictureText &text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(text.title);
        writer.setCreator(text.software);
        writer.setDocumentXmpMetadata(xmpPacket(text.title, text.description(), text.software));
        writer.setPageSize(regionalPaper());
        setUpPage(writer, page);
        if (!paintPages(writer, page))
            return {};
    }
    // Qt's writer gives the document information a title and a creator but
    // no subject: an update after the document adds it (toolkit/
    // pdfrecords.h), so that readers that show only that dictionary see the
    // description too.
    const QString subject = text.description();
    return subject.isEmpty() ? buffer.data() : withSubject(buffer.data(), subject);
}

namespace {

// The drawing's image with the band under it, on the canvas when there is one.
QImage pictureImage(Drawing &drawing, const PictureText &text, QSize canvas)
{
    const PictureLayout layout = PictureLayout::of(drawing, text, canvas);
    if (layout.bandArea.isEmpty())
        return canvas.isEmpty() ? drawing.image()
                                : onCanvas(drawing.image(), canvas, layout.box, drawing.background());
    const QImage &image = drawing.image();
    QImage picture(layout.picture * image.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(image.devicePixelRatio());
    picture.fill(QColor::fromRgba(drawing.background()));
    QPainter painter(&picture);
    painter.drawImage(QRectF(layout.box), image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.setClipRect(layout.bandArea);
    layout.band.paint(painter, layout.bandArea.topLeft());
    painter.end();
    return picture;
}

// The picture a PNG holds: without a band, drawn straight in the colours of
// a table, which its colours fit (toolkit/paletteimage.h); otherwise the
// drawing's image, with its band.
QImage pngPicture(Drawing &drawing, const PictureText &text, QSize canvas)
{
    const PictureLayout layout = PictureLayout::of(drawing, text, canvas);
    if (layout.bandArea.isEmpty() && drawing.pixelRatio() == 1
        && Rasterizer::devicePixels(drawing.logicalSize(), 1) == layout.box.size()) {
        QImage indexed = paletteImage(drawing.model(), layout.picture, layout.box, drawing.background(), drawing.view(),
                                      drawing.ink());
        if (!indexed.isNull())
            return indexed;
    }
    return pictureImage(drawing, text, canvas);
}

} // namespace

QImage drawingImage(Drawing &drawing, const PictureText &text)
{
    QImage image = pictureImage(drawing, text, {});
    const PngText png = pngText(text);
    for (auto line = png.begin(); line != png.end(); ++line)
        image.setText(line.key(), line.value());
    return image;
}

QByteArray drawingFile(Drawing &drawing, ImageFormat format, const PictureText &text, double pixelAspect,
                       QSize canvas)
{
    madeWith(text);
    if (format == ImageFormat::Svg)
        return drawingAsSvg(drawing, text, canvas);
    if (format == ImageFormat::Pdf)
        return drawingAsPdf(pageOf(drawing, text, pixelAspect), text);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writePng(pngPicture(drawing, text, canvas), pngText(text), buffer))
        return {};
    return buffer.data();
}

WriteResult saveDrawing(Drawing &drawing, const QString &path, ImageFormat format, const PictureText &text,
                        double pixelAspect, QSize canvas)
{
    return writeMade(path, drawingFile(drawing, format, text, pixelAspect, canvas));
}

void copyDrawing(Drawing &drawing, const PictureText &text)
{
    madeWith(text);
    QGuiApplication::clipboard()->setImage(drawingImage(drawing, text));
}

} // namespace toolkit
