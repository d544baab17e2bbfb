// What the export benchmark gives the plotting tool it is measured beside,
// and how it checks the program's picture before timing anything. From a
// lesson drawn as `morvelta --export` draws it (1920 wide in its ratio's proportions, the palette's
// colours), it writes:
//   POINTS   every visible dot, in the order drawn: its centre in pixels
//            (x to the right, y down) and its colour as 0xRRGGBB;
//   SCRIPT   the plotting tool's lines for the background and each line of
//            the drawing (the two axes), at their pixels and pen widths.
// With a PNG it checks that picture instead: every pixel must be what plain
// QPainter paints from the same model (squares filled, lines at their pen
// with flat caps), and says how many are not.
//
//   morvelta-export-points LESSON POINTS SCRIPT
//   morvelta-export-points LESSON --check PICTURE.png

#include "lesson/lesson.h"
#include "toolkit/drawing.h"
#include "toolkit/picturefit.h"
#include "toolkit/rasterizer.h"
#include "toolkit/usermapping.h"
#include "document/lessondrawing.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cstdio>

namespace {


QString colourText(QRgb colour)
{
    return QStringLiteral("0x%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

bool writePoints(const toolkit::Drawing &drawing, const QString &points, const QString &script)
{
    const QSize kSize = drawing.logicalSize();
    QFile dots(points);
    QFile lines(script);
    if (!dots.open(QIODevice::WriteOnly) || !lines.open(QIODevice::WriteOnly))
        return false;
    QByteArray dotText;
    QByteArray lineText;
    int arrows = 0;
    for (const toolkit::DrawingModel::Entry &entry : drawing.model().entries()) {
        if (entry.hidden)
            continue;
        const toolkit::UserMapping mapping(entry.group->userSize().width, entry.group->userSize().height, kSize);
        entry.group->forEachItem(
            [&](const toolkit::Dot &dot) {
                const QPointF at = mapping.toPixels(dot.x, dot.y);
                dotText += QStringLiteral("%1 %2 %3\n")
                               .arg(at.x(), 0, 'g', 9)
                               .arg(at.y(), 0, 'g', 9)
                               .arg(colourText(toolkit::Rasterizer::dotColour(dot.colour)))
                               .toLatin1();
            },
            [&](const toolkit::Line &line) {
                const QPointF from = mapping.toPixels(line.x1, line.y1);
                const QPointF to = mapping.toPixels(line.x2, line.y2);
                lineText += QStringLiteral("set arrow %1 from %2,%3 to %4,%5 nohead lw %6 lc rgb '#%7' front\n")
                                .arg(++arrows)
                                .arg(from.x(), 0, 'g', 9)
                                .arg(from.y(), 0, 'g', 9)
                                .arg(to.x(), 0, 'g', 9)
                                .arg(to.y(), 0, 'g', 9)
                                .arg(line.pen)
                                .arg(line.colour & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                                .toLatin1();
            });
    }
    // The picture's size, which the plotting tool takes too.
    lineText += QStringLiteral("width = %1; height = %2; png_size = '%1,%2'; pdf_size = '20in,%3in'\n")
                    .arg(kSize.width())
                    .arg(kSize.height())
                    .arg(20.0 * kSize.height() / kSize.width(), 0, 'g', 9)
                    .toLatin1();
    lineText += QStringLiteral("background = '#%1'\n")
                    .arg(drawing.background() & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                    .toLatin1();
    return dots.write(dotText) == dotText.size() && lines.write(lineText) == lineText.size();
}

// The model painted by plain QPainter, as an independent check of the picture.
QImage painted(const toolkit::Drawing &drawing)
{
    const QSize kSize = drawing.logicalSize();
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(drawing.background());
    QPainter painter(&image);
    for (const toolkit::DrawingModel::Entry &entry : drawing.model().entries()) {
        if (entry.hidden)
            continue;
        const toolkit::UserMapping mapping(entry.group->userSize().width, entry.group->userSize().height, kSize);
        entry.group->forEachItem(
            [&](const toolkit::Dot &dot) {
                const QPointF at = mapping.toPixels(dot.x, dot.y);
                const double half = dot.pen / 2.0;
                painter.fillRect(QRectF(at.x() - half, at.y() - half, dot.pen, dot.pen),
                                 QColor::fromRgb(toolkit::Rasterizer::dotColour(dot.colour)));
            },
            [&](const toolkit::Line &line) {
                painter.setPen(QPen(QColor::fromRgb(line.colour), line.pen, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(mapping.toPixels(line.x1, line.y1), mapping.toPixels(line.x2, line.y2));
            });
    }
    painter.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: morvelta-export-points LESSON POINTS SCRIPT | LESSON --check PICTURE.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const lesson::ReadResult read = lesson::readFile(QString::fromLocal8Bit(argv[1]));
    if (!std::holds_alternative<lesson::Lesson>(read)) {
        std::fprintf(stderr, "morvelta-export-points: cannot read %s\n", argv[1]);
        return 1;
    }
    // As the export draws it (app/export.cpp): in the picture that the
    // lesson's proportions give.
    toolkit::Drawing drawing;
    const QPalette palette = QApplication::palette();
    drawing.setColours(palette.color(QPalette::Window).rgba(), palette.color(QPalette::WindowText).rgba());
    document::showLesson(drawing, std::get<lesson::Lesson>(read));
    drawing.setTarget(toolkit::pictureSize(static_cast<double>(drawing.userHeight()) / drawing.userWidth()), 1.0);

    if (qstrcmp(argv[2], "--check") != 0)
        return writePoints(drawing, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;

    const QImage picture = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_ARGB32);
    const QImage expected = painted(drawing).convertToFormat(QImage::Format_ARGB32);
    if (picture.size() != expected.size()) {
        std::fprintf(stderr, "the picture is %dx%d, not %dx%d\n", picture.width(), picture.height(), expected.width(),
                     expected.height());
        return 1;
    }
    long differing = 0;
    long inked = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            differing += a[x] != b[x] ? 1 : 0;
            inked += b[x] != drawing.background() ? 1 : 0;
        }
    }
    std::printf("%ld pixels differ of %ld drawn\n", differing, inked);
    return differing == 0 && inked > 0 ? 0 : 1;
}
