#include "toolkit/drawingexport.h"

#include "toolkit/drawing.h"
#include "toolkit/pagesetup.h"
#include "toolkit/pdfrecords.h"
#include "toolkit/picturefit.h"
#include "toolkit/pngfile.h"

#include <QBuffer>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QStringList>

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

QString PictureText::description() const
{
    QStringList texts;
    for (const CaptionLine &line : lines)
        texts << line.text;
    return texts.join(QLatin1Char('\n'));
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
    // no subject: qpdf adds it, so that readers that show only that
    // dictionary see the description too.
    const QString subject = text.description();
    return subject.isEmpty() ? buffer.data() : withSubject(buffer.data(), subject);
}

QImage drawingImage(Drawing &drawing, const PictureText &text)
{
    QImage image = drawing.image();
    const PngText png = pngText(text);
    for (auto line = png.begin(); line != png.end(); ++line)
        image.setText(line.key(), line.value());
    return image;
}

QByteArray drawingFile(Drawing &drawing, ImageFormat format, const PictureText &text, double pixelAspect,
                       QSize canvas)
{
    if (format == ImageFormat::Svg)
        return drawingAsSvg(drawing, text, canvas);
    if (format == ImageFormat::Pdf)
        return drawingAsPdf(pageOf(drawing, text, pixelAspect), text);
    const QImage picture =
        canvas.isEmpty() ? drawing.image()
                         : onCanvas(drawing.image(), canvas, fitInside(QSizeF(drawing.logicalSize()), canvas),
                                    drawing.background());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writePng(picture, pngText(text), buffer))
        return {};
    return buffer.data();
}

WriteResult saveDrawing(Drawing &drawing, const QString &path, ImageFormat format, const PictureText &text,
                        double pixelAspect, QSize canvas)
{
    const QByteArray bytes = drawingFile(drawing, format, text, pixelAspect, canvas);
    if (bytes.isEmpty()) {
        WriteResult failed;
        failed.problem = WriteProblem::Failed;
        return failed;
    }
    return writeWhole(path, bytes);
}

void copyDrawing(Drawing &drawing, const PictureText &text)
{
    QGuiApplication::clipboard()->setImage(drawingImage(drawing, text));
}

} // namespace toolkit
