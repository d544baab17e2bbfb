#include "toolkit/drawingexport.h"

#include "toolkit/drawing.h"
#include "toolkit/picturefit.h"
#include "toolkit/pngfile.h"
#include "toolkit/savedialog.h"
#include "toolkit/usermapping.h"

#include <QBuffer>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamWriter>

namespace toolkit {

namespace {

// SVG numbers are never regional: the shortest text that reads back the same double.
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString colourName(QRgb colour)
{
    return QColor::fromRgb(colour).name(QColor::HexRgb);
}

// Paper as the user's regional settings have it; printers have their own.
QPageSize regionalPaper()
{
    return {QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4};
}

// The same page printed and saved as PDF: margins of 10 mm, wider than most
// printers need.
const QMarginsF kPageMargins(10, 10, 10, 10);

void setUpPage(QPagedPaintDevice &device, const DrawingPage &page)
{
    device.setPageOrientation(page.orientation());
    device.setPageMargins(kPageMargins, QPageLayout::Millimeter);
}

// What the print dialog starts from; a PDF printed to a file takes the title
// and the creator too.
void setUpPrinter(QPrinter &printer, const DrawingPage &page, const PictureText &text)
{
    printer.setDocName(text.title);
    printer.setCreator(text.software);
    setUpPage(printer, page);
}

// Qt's PDF writer gives the document information a title and a creator but no
// subject. PDF documents are amended by an incremental update: appended after
// the end, a new copy of the information object with the subject added, a
// cross-reference section for it alone and a trailer that points back to the
// old one. Readers take the newest copy. The document is left as it was when
// its end is not the one Qt writes.
QByteArray withSubject(QByteArray pdf, const QString &subject)
{
    const qsizetype trailerAt = pdf.lastIndexOf("\ntrailer");
    const qsizetype startAt = pdf.lastIndexOf("\nstartxref");
    if (trailerAt < 0 || startAt < trailerAt)
        return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    const auto match = [&trailer](const QString &pattern) {
        return QRegularExpression(pattern).match(trailer).captured(1);
    };
    const QString size = match(QStringLiteral("/Size\\s+(\\d+)"));
    const QString info = match(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    const QString root = match(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
    const QString id = QRegularExpression(QStringLiteral("/ID\\s*\\[[^\\]]*\\]")).match(trailer).captured(0);
    bool ok = false;
    const qsizetype oldXref = pdf.mid(startAt + 10).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    const qsizetype infoNumber = info.toLongLong();
    if (size.isEmpty() || info.isEmpty() || root.isEmpty() || !ok || oldXref <= 0 || oldXref >= trailerAt)
        return pdf;

    // The information object's place, from its entry in the old table: a
    // table of one section from object 0, twenty bytes an entry.
    const QByteArray head = pdf.mid(oldXref, 32);
    const QRegularExpressionMatch table =
        QRegularExpression(QStringLiteral("^xref\\s*\\n0 (\\d+)\\s*\\n")).match(QString::fromLatin1(head));
    if (!table.hasMatch() || infoNumber >= table.captured(1).toLongLong())
        return pdf;
    const qsizetype entryAt = oldXref + table.capturedLength(0) + 20 * infoNumber;
    const qsizetype objectAt = pdf.mid(entryAt, 10).toLongLong(&ok);
    const QByteArray opening = info.toLatin1() + " 0 obj";
    if (!ok || !pdf.mid(objectAt).startsWith(opening))
        return pdf;
    const qsizetype open = pdf.indexOf("<<", objectAt);
    const qsizetype end = pdf.indexOf("endobj", objectAt);
    const qsizetype close = end < 0 ? -1 : pdf.lastIndexOf(">>", end);
    if (open < 0 || close <= open)
        return pdf;

    // A text string of UTF-16 code units after a byte-order mark, in hex, so
    // that nothing in it needs escaping.
    QByteArray units = "FEFF";
    for (const QChar c : subject)
        units += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();

    QByteArray update = "\n";
    const qsizetype newObjectAt = pdf.size() + update.size();
    update += opening + "\n" + pdf.mid(open, close - open) + "/Subject <" + units + ">\n>>\nendobj\n";
    const qsizetype newXref = pdf.size() + update.size();
    update += "xref\n" + info.toLatin1() + " 1\n" + QByteArray::number(newObjectAt).rightJustified(10, '0')
              + " 00000 n \n";
    update += "trailer\n<<\n/Size " + size.toLatin1() + "\n/Info " + info.toLatin1() + " 0 R\n/Root "
              + root.toLatin1() + " 0 R\n";
    if (!id.isEmpty())
        update += id.toLatin1() + '\n';
    update += "/Prev " + QByteArray::number(oldXref) + "\n>>\nstartxref\n" + QByteArray::number(newXref)
              + "\n%%EOF\n";
    return pdf + update;
}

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

QByteArray drawingAsSvg(const Drawing &drawing, const PictureText &text, QSize canvas)
{
    const QSize size = drawing.logicalSize();
    const QSize whole = canvas.isEmpty() ? size : canvas;
    const QRect box = canvas.isEmpty() ? QRect(QPoint(0, 0), size) : fitInside(QSizeF(size), canvas);
    QByteArray svg;
    QXmlStreamWriter xml(&svg);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("width"), number(whole.width()));
    xml.writeAttribute(QStringLiteral("height"), number(whole.height()));
    xml.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("0 0 %1 %2").arg(number(whole.width()), number(whole.height())));
    // The dots and axes are drawn without antialiasing on screen too.
    xml.writeAttribute(QStringLiteral("shape-rendering"), QStringLiteral("crispEdges"));
    xml.writeTextElement(QStringLiteral("title"), text.title);
    if (!text.lines.empty())
        xml.writeTextElement(QStringLiteral("desc"), text.description());

    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("width"), number(whole.width()));
    xml.writeAttribute(QStringLiteral("height"), number(whole.height()));
    xml.writeAttribute(QStringLiteral("fill"), colourName(drawing.background()));
    // On a larger canvas, the drawing in its box, cut to it as the screen
    // cuts it to the window.
    const bool boxed = whole != size;
    if (boxed) {
        xml.writeStartElement(QStringLiteral("svg"));
        xml.writeAttribute(QStringLiteral("x"), number(box.x()));
        xml.writeAttribute(QStringLiteral("y"), number(box.y()));
        xml.writeAttribute(QStringLiteral("width"), number(size.width()));
        xml.writeAttribute(QStringLiteral("height"), number(size.height()));
    }

    for (const DrawingModel::Entry &entry : drawing.model().entries()) {
        if (entry.hidden)
            continue;
        const UserMapping mapping(entry.group->userSize().width, entry.group->userSize().height, size);
        entry.group->forEachItem(
            [&](const Dot &dot) {
                const QPointF at = mapping.toPixels(dot.x, dot.y);
                const double half = dot.pen / 2.0;
                xml.writeEmptyElement(QStringLiteral("rect"));
                xml.writeAttribute(QStringLiteral("x"), number(at.x() - half));
                xml.writeAttribute(QStringLiteral("y"), number(at.y() - half));
                xml.writeAttribute(QStringLiteral("width"), number(dot.pen));
                xml.writeAttribute(QStringLiteral("height"), number(dot.pen));
                xml.writeAttribute(QStringLiteral("fill"), colourName(Rasterizer::dotColour(dot.colour)));
            },
            [&](const Line &line) {
                const QPointF from = mapping.toPixels(line.x1, line.y1);
                const QPointF to = mapping.toPixels(line.x2, line.y2);
                xml.writeEmptyElement(QStringLiteral("line"));
                xml.writeAttribute(QStringLiteral("x1"), number(from.x()));
                xml.writeAttribute(QStringLiteral("y1"), number(from.y()));
                xml.writeAttribute(QStringLiteral("x2"), number(to.x()));
                xml.writeAttribute(QStringLiteral("y2"), number(to.y()));
                xml.writeAttribute(QStringLiteral("stroke"), colourName(line.colour));
                xml.writeAttribute(QStringLiteral("stroke-width"), number(line.pen));
            });
    }
    if (boxed)
        xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return svg;
}

QByteArray drawingAsPdf(const DrawingPage &page, const PictureText &text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(text.title);
        writer.setCreator(text.software);
        writer.setPageSize(regionalPaper());
        setUpPage(writer, page);
        if (!paintPages(writer, page))
            return {};
    }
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

bool saveDrawing(Drawing &drawing, const QString &path, ImageFormat format, const PictureText &text,
                 double pixelAspect, QSize canvas)
{
    QByteArray bytes;
    if (format == ImageFormat::Svg) {
        bytes = drawingAsSvg(drawing, text, canvas);
    } else if (format == ImageFormat::Pdf) {
        bytes = drawingAsPdf(DrawingPage::of(drawing, text.lines, pixelAspect), text);
        if (bytes.isEmpty())
            return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (format == ImageFormat::Png) {
        const QImage picture = canvas.isEmpty()
                                   ? drawing.image()
                                   : onCanvas(drawing.image(), canvas, fitInside(QSizeF(drawing.logicalSize()), canvas),
                                              drawing.background());
        if (!writePng(picture, pngText(text), file))
            return false;
    } else if (file.write(bytes) != bytes.size()) {
        return false;
    }
    return file.commit();
}

void copyDrawing(Drawing &drawing, const PictureText &text)
{
    QGuiApplication::clipboard()->setImage(drawingImage(drawing, text));
}

Printed printDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption)
{
    const DrawingPage page = DrawingPage::of(drawing, text.lines, pixelAspect);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, page, text);
    if (!askPrinter(printer, caption))
        return Printed::Cancelled;
    if (!paintPages(printer, page) || printer.printerState() == QPrinter::Error)
        return Printed::Failed;
    return Printed::Done;
}

bool previewDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption)
{
    const DrawingPage page = DrawingPage::of(drawing, text.lines, pixelAspect);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, page, text);
    // The preview paints the page for itself, and again on the printer when
    // the user prints from it.
    bool painted = true;
    showPreview(printer, caption, [&page, &painted](QPrinter &pages) {
        if (!paintPages(pages, page) || pages.printerState() == QPrinter::Error)
            painted = false;
    });
    return painted;
}

} // namespace toolkit
