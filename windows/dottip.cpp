/*
 * Answers a surface's tooltip events with the description of the tracing dot under the mouse,
 * looked up in the current drawing each time.
 */
#include "windows/dottip.h"

#include "toolkit/surface.h"
#include "document/records.h"
#include "document/tracings.h"
#include "windows/texts.h"

#include <QHelpEvent>
#include <QToolTip>

namespace windows {

// The surface is also the parent, so the filter goes with it and the reference stays valid.
DotTip::DotTip(toolkit::Surface &surface) : QObject(&surface), m_surface(surface)
{
    surface.installEventFilter(this);
}

bool DotTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_surface || event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const auto dot = document::tracingDotAt(m_surface.drawing(), help->pos());
    // Between dots an old tip is taken down; returning true keeps the event from the surface.
    if (!dot) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tooltip goes once the mouse moves a few pixels on: the next dot has its own.
    const QRect square(help->pos() - QPoint(2, 2), QSize(5, 5));
    QToolTip::showText(help->globalPos(), text::dotDescription(dot->record->tracing, dot->number, dot->label),
                       &m_surface, square);
    return true;
}

} // namespace windows
