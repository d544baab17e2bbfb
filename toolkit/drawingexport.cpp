#include "toolkit/drawingexport.h"

#include "toolkit/drawing.h"
#include "toolkit/usermapping.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QLocale>
#include <QSaveFile>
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

} // namespace

QByteArray drawingAsSvg(const Drawing &drawing, const PictureText &text)
{
    const QSize size = drawing.logicalSize();
    QByteArray svg;
    QXmlStreamWriter xml(&svg);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("width"), number(size.width()));
    xml.writeAttribute(QStringLiteral("height"), number(size.height()));
    xml.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("0 0 %1 %2").arg(number(size.width()), number(size.height())));
    // The dots and axes are drawn without antialiasing on screen too.
    xml.writeAttribute(QStringLiteral("shape-rendering"), QStringLiteral("crispEdges"));
    xml.writeTextElement(QStringLiteral("title"), text.title);
    if (!text.description.isEmpty())
        xml.writeTextElement(QStringLiteral("desc"), text.description);

    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("width"), number(size.width()));
    xml.writeAttribute(QStringLiteral("height"), number(size.height()));
    xml.writeAttribute(QStringLiteral("fill"), colourName(drawing.background()));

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
    xml.writeEndElement();
    xml.writeEndDocument();
    return svg;
}

bool saveDrawing(Drawing &drawing, const QString &path, ImageFormat format, const PictureText &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (format == ImageFormat::Svg) {
        const QByteArray svg = drawingAsSvg(drawing, text);
        if (file.write(svg) != svg.size())
            return false;
    } else if (!drawing.image().save(&file, "PNG")) {
        return false;
    }
    return file.commit();
}

void copyDrawing(Drawing &drawing)
{
    QGuiApplication::clipboard()->setImage(drawing.image());
}

} // namespace toolkit
