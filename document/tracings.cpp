#include "document/tracings.h"

#include "document/records.h"
#include "toolkit/drawing.h"

namespace document {

namespace {

// The tracing's number: how many groups of the drawing up to it are tracings.
int numberOf(const toolkit::DrawingModel &model, std::size_t index)
{
    int number = 0;
    for (std::size_t i = 0; i <= index; ++i)
        number += tracingOf(*model.entries()[i].group) != nullptr ? 1 : 0;
    return number;
}

} // namespace

std::vector<NumberedTracing> tracingsOf(const toolkit::DrawingModel &model)
{
    std::vector<NumberedTracing> tracings;
    long long number = 0;
    for (std::size_t i = 0; i < model.entries().size(); ++i) {
        const toolkit::DrawingModel::Entry &entry = model.entries()[i];
        if (const TracingGroupRecord *record = tracingOf(*entry.group))
            tracings.push_back({i, ++number, record, &entry});
    }
    return tracings;
}

std::optional<TracingDot> tracingDotAt(const toolkit::Drawing &drawing, QPoint logical)
{
    const auto place = drawing.dotAt(logical);
    if (!place)
        return std::nullopt;
    const toolkit::DrawingModel &model = drawing.model();
    const toolkit::DrawingModel::Entry &entry = model.entries()[place->index];
    const TracingGroupRecord *record = tracingOf(*entry.group);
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
        const TracingGroupRecord *record = tracingOf(*entry.group);
        if (record != nullptr && !entry.hidden)
            return TracingDot{index, entry.group->id(), record, numberOf(model, index), 0};
    }
    return std::nullopt;
}

} // namespace document
