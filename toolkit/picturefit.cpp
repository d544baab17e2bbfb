/*
 * Scales a shape to the largest size an output holds without changing its proportions, and pads an
 * image out to a whole picture. The floating-point fit does the arithmetic, and the whole-pixel
 * one rounds its result.
 */
#include "toolkit/picturefit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace toolkit {

QRectF fitInside(QSizeF shape, const QRectF &output)
{
    if (shape.isEmpty() || output.isEmpty() || !std::isfinite(shape.width()) || !std::isfinite(shape.height()))
        return {};
    const double proportions = shape.width() / shape.height();
    double width = output.width();
    double height = width / proportions;
    // Full width is tried first; when that is too tall, the height decides: a square in 200 by 100
    // starts as 200 by 200 and ends as 100 by 100, 50 from the left.
    if (height > output.height()) {
        height = output.height();
        width = height * proportions;
    }
    return {output.left() + (output.width() - width) / 2, output.top() + (output.height() - height) / 2, width,
            height};
}

QRect fitInside(QSizeF shape, QSize output)
{
    const QRectF box = fitInside(shape, QRectF(QPointF(0, 0), QSizeF(output)));
    if (box.isEmpty())
        return {};
    // The side that fills the output keeps it whole; the other is rounded and
    // centred on whole pixels.
    const int width = std::clamp(static_cast<int>(std::lround(box.width())), 1, output.width());
    // A flat shape, 1000 by 1 in 100 by 100, rounds to height 0 here and is raised to 1.
    const int height = std::clamp(static_cast<int>(std::lround(box.height())), 1, output.height());
    return {(output.width() - width) / 2, (output.height() - height) / 2, width, height};
}

QSize pictureSize(double ratio, int width)
{
    const double height = std::isfinite(ratio) && ratio > 0 ? std::round(width * ratio) : width;
    return {std::max(width, 1), static_cast<int>(std::clamp(height, 1.0, 1e6))};
}

QImage onCanvas(const QImage &image, QSize output, const QRect &box, QRgb background)
{
    const QSize device = image.size();
    const qreal ratio = image.devicePixelRatio();
    if (box == QRect(QPoint(0, 0), output))
        return image;
    // Output and box are in logical units, so the canvas gets ratio times as many pixels each way.
    QImage canvas(output * ratio, image.format() == QImage::Format_Invalid ? QImage::Format_ARGB32_Premultiplied
                                                                           : image.format());
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(QColor::fromRgba(background));
    QPainter painter(&canvas);
    painter.drawImage(QRectF(box), image, QRectF(QPointF(0, 0), QSizeF(device)));
    painter.end();
    for (const QString &key : image.textKeys())
        canvas.setText(key, image.text(key));
    return canvas;
}

} // namespace toolkit
