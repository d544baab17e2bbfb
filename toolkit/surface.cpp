#include "toolkit/surface.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace toolkit {

Surface::Surface(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    takeColours();
    m_drawing.setOnChange([this] {
        // The changes of a whole handler are shown together, once the event
        // loop has the control again.
        if (m_updatePending)
            return;
        m_updatePending = true;
        QMetaObject::invokeMethod(this, &Surface::flushUpdate, Qt::QueuedConnection);
    });
}

Drawing &Surface::drawing()
{
    followWidget();
    return m_drawing;
}

const QImage &Surface::image()
{
    followWidget();
    return m_drawing.image();
}

void Surface::followWidget()
{
    m_drawing.setTarget(size(), devicePixelRatioF());
}

void Surface::takeColours()
{
    m_drawing.setColours(palette().color(backgroundRole()).rgba(), palette().color(QPalette::WindowText).rgba());
}

void Surface::flushUpdate()
{
    m_updatePending = false;
    const QRegion changed = m_drawing.takeChanges();
    if (!changed.isEmpty())
        update(changed);
}

void Surface::setOverlay(Overlay overlay)
{
    const QRegion changed = m_overlay.changesTo(overlay, size(), font());
    m_overlay = std::move(overlay);
    if (!changed.isEmpty())
        update(changed);
}

void Surface::paintEvent(QPaintEvent *event)
{
    followWidget();
    const QImage &shown = m_drawing.image();
    const qreal ratio = m_drawing.pixelRatio();
    QPainter painter(this);
    for (const QRect &r : event->region()) {
        // The bands of tiles and lines that an update repaints are copied
        // rather than blended when the image is opaque: the same pixels, and
        // far cheaper for so many small rectangles. Large areas blend as fast.
        // Fast path: the repaints after a pass and a player step
        // (bench/redraw.cpp; BENCHMARKS.md).
        const bool copy = m_drawing.isOpaque() && r.height() <= DirtyRegion::kTile;
        painter.setCompositionMode(copy ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
        painter.drawImage(r, shown, QRectF(r.topLeft() * ratio, QSizeF(r.size()) * ratio));
    }
    if (!m_overlay.isEmpty()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setClipRegion(event->region());
        m_overlay.paint(painter, size(), font());
    }
}

void Surface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWidget();
}

void Surface::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        takeColours();
}

} // namespace toolkit
