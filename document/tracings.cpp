/*
 * Finds the tracings among the entries of the drawing and numbers them. tracingsOf() walks the
 * entries in order and is the one place where numbers are worked out; the other functions take
 * theirs from its result, so they agree. The pointers handed out lead into the model and are for
 * use before it changes.
 */
#include "document/tracings.h"

#include "document/records.h"
#include "toolkit/drawing.h"

#include <algorithm>

namespace document {

namespace {

// The number of the tracing whose group is at the index.
int numberOf(const toolkit::DrawingModel &model, std::size_t index)
{
    const std::vector<NumberedTracing> tracings = tracingsOf(model);
    const auto found = std::find_if(tracings.begin(), tracings.end(),
                                    [index](const NumberedTracing &tracing) { return tracing.index == index; });
    // Numbers start at 1, so 0 says that no tracing is at the index. Both callers have found a
    // record there first.
    return found != tracings.end() ? static_cast<int>(found->number) : 0;
}

} // namespace

std::vector<NumberedTracing> tracingsOf(const toolkit::DrawingModel &model)
{
    std::vector<NumberedTracing> tracings;
    // Numbers rise strictly, whatever the records hold: records with 0, 0, 5 and 3 give 1, 2, 5
    // and 6.
    long long number = 0;
    for (std::size_t i = 0; i < model.entries().size(); ++i) {
        const toolkit::DrawingModel::Entry &entry = model.entries()[i];
        if (const TracingGroupRecord *record = tracingOf(*entry.group)) {
            // The number given when traced; else the next after the one before.
            number = record->number > number ? record->number : number + 1;
            tracings.push_back({i, number, record, &entry});
        }
    }
    return tracings;
}

long long nextTracingNumber(const toolkit::DrawingModel &model)
{
    const std::vector<NumberedTracing> tracings = tracingsOf(model);
    // The last number is the highest, as they rise: after 1, 2 and 5 comes 6.
    return tracings.empty() ? 1 : tracings.back().number + 1;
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
    // The index is unsigned, so it is tested before it is lowered: the loop ends after entry 0 and
    // is skipped when there are no groups.
    for (std::size_t index = model.groupCount(); index-- > 0;) {
        const toolkit::DrawingModel::Entry &entry = model.entries()[index];
        const TracingGroupRecord *record = tracingOf(*entry.group);
        if (record != nullptr && !entry.hidden)
            return TracingDot{index, entry.group->id(), record, numberOf(model, index), 0};
    }
    return std::nullopt;
}

} // namespace document
