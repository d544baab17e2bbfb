#include "windows/dottip.h"

#include "toolkit/surface.h"
#include "windows/records.h"
#include "windows/texts.h"

#include <QHelpEvent>
#include <QToolTip>

namespace windows {

namespace {

const TracingGroupRecord *tracingOf(const toolkit::DrawingModel::Entry &entry)
{
    return dynamic_cast<const TracingGroupRecord *>(entry.group->record());
}

// The tracing's number: how many groups of the drawing up to it are tracings.
int numberOf(const toolkit::DrawingModel &model, std::size_t index)
{
    int number = 0;
    for (std::size_t i = 0; i <= index; ++i)
        number += tracingOf(model.entries()[i]) != nullptr ? 1 : 0;
    return number;
}

} // namespace

std::optional<TracingDot> tracingDotAt(const toolkit::Drawing &drawing, QPoint logical)
{
    const auto place = drawing.dotAt(logical);
    if (!place)
        return std::nullopt;
    const toolkit::DrawingModel &model = drawing.model();
    const toolkit::DrawingModel::Entry &entry = model.entries()[place->index];
    const TracingGroupRecord *record = tracingOf(entry);
    if (record == nullptr)
        return std::nullopt;
    return TracingDot{place->index, entry.group->id(), record, numberOf(model, place->index),
                      entry.group->dots()[place->dot].label};
}

std::optional<TracingDot> lastTracing(const toolkit::Drawing &drawing)
{
    const toolkit::DrawingModel &model = drawing.model();
    for (std::size_t index = model.groupCount(); index-- > 0;) {
        const toolkit::DrawingModel::Entry &entry = model.entries()[index];
        const TracingGroupRecord *record = tracingOf(entry);
        if (record != nullptr && !entry.hidden)
            return TracingDot{index, entry.group->id(), record, numberOf(model, index), 0};
    }
    return std::nullopt;
}

DotTip::DotTip(toolkit::Surface &surface) : QObject(&surface), m_surface(surface)
{
    surface.installEventFilter(this);
}

bool DotTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_surface || event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const auto dot = tracingDotAt(m_surface.drawing(), help->pos());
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
