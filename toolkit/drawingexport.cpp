#include "toolkit/drawingexport.h"

#include "toolkit/surface.h"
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

QByteArray drawingAsSvg(const Surface &surface)
{
    const QSize size = surface.size();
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
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("MORVELTA"));

    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("width"), number(size.width()));
    xml.writeAttribute(QStringLiteral("height"), number(size.height()));
    xml.writeAttribute(QStringLiteral("fill"), colourName(surface.palette().color(surface.backgroundRole()).rgb()));

    for (const Surface::Item &item : surface.items()) {
        const UserMapping mapping(item.userWidth, item.userHeight, size);
        const QPointF from = mapping.toPixels(item.x1, item.y1);
        if (item.kind == Surface::Item::Kind::Dot) {
            const double half = item.pen / 2.0;
            xml.writeEmptyElement(QStringLiteral("rect"));
            xml.writeAttribute(QStringLiteral("x"), number(from.x() - half));
            xml.writeAttribute(QStringLiteral("y"), number(from.y() - half));
            xml.writeAttribute(QStringLiteral("width"), number(item.pen));
            xml.writeAttribute(QStringLiteral("height"), number(item.pen));
            xml.writeAttribute(QStringLiteral("fill"), colourName(item.colour));
        } else {
            const QPointF to = mapping.toPixels(item.x2, item.y2);
            xml.writeEmptyElement(QStringLiteral("line"));
            xml.writeAttribute(QStringLiteral("x1"), number(from.x()));
            xml.writeAttribute(QStringLiteral("y1"), number(from.y()));
            xml.writeAttribute(QStringLiteral("x2"), number(to.x()));
            xml.writeAttribute(QStringLiteral("y2"), number(to.y()));
            xml.writeAttribute(QStringLiteral("stroke"), colourName(item.colour));
            xml.writeAttribute(QStringLiteral("stroke-width"), number(item.pen));
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return svg;
}

bool saveDrawing(Surface &surface, const QString &path, ImageFormat format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (format == ImageFormat::Svg) {
        const QByteArray svg = drawingAsSvg(surface);
        if (file.write(svg) != svg.size())
            return false;
    } else if (!surface.image().save(&file, "PNG")) {
        return false;
    }
    return file.commit();
}

void copyDrawing(Surface &surface)
{
    QGuiApplication::clipboard()->setImage(surface.image());
}

} // namespace toolkit
