#include "document/lessondrawing.h"

#include "plot/axes.h"
#include "plot/precision.h"
#include "plot/tracing.h"
#include "toolkit/drawing.h"
#include "document/records.h"

#include <memory>
#include <utility>

namespace document {

std::vector<lesson::Entry> lessonDrawing(const toolkit::DrawingModel &model)
{
    std::vector<lesson::Entry> entries;
    entries.reserve(model.groupCount());
    for (const toolkit::DrawingModel::Entry &entry : model.entries()) {
        const toolkit::GroupRecord *record = entry.group->record();
        if (const auto *axes = dynamic_cast<const AxesRecord *>(record)) {
            entries.emplace_back(lesson::Axes{axes->ratio});
        } else if (const auto *tracing = dynamic_cast<const TracingGroupRecord *>(record)) {
            const plot::TracingRecord &made = tracing->tracing;
            const plot::TracingRecord::Increments first = made.incrementsAt(0);
            entries.emplace_back(
                lesson::Tracing{tracing->ratio, made.constants, {first.V1e, first.V2e}, made.counterBefore, entry.hidden});
        }
    }
    return entries;
}

InForce showLesson(toolkit::Drawing &drawing, const lesson::Lesson &opened)
{
    // Drawn straight into the drawing, as tracing them anew draws them, with
    // no event between: the image is made as the dots come, not once more
    // from a drawing made apart. Its lines take their colour when drawn: the
    // drawing's own; its pen starts as a new drawing's.
    drawing.clear();
    drawing.setPenWidth(toolkit::Drawing::kFirstPen);
    plot::SinkTo<toolkit::Drawing> dots(drawing);
    InForce inForce{opened.ratio, setScale(drawing, plot::kPlotAxes, opened.ratio)};
    // Every entry makes one group, described by its record.
    std::vector<std::size_t> hidden;
    for (std::size_t index = 0; index < opened.drawing.size(); ++index) {
        const lesson::Entry &entry = opened.drawing[index];
        if (const auto *axes = std::get_if<lesson::Axes>(&entry)) {
            drawing.beginGroup();
            inForce = {axes->ratio, drawAxes(drawing, plot::kPlotAxes, axes->ratio)};
            drawing.endGroup(std::make_shared<AxesRecord>(axes->ratio));
            continue;
        }
        const auto &tracing = std::get<lesson::Tracing>(entry);
        // A tracing lies on the axes drawn before it; one traced at another
        // ratio takes the scale of its own.
        if (tracing.ratio != inForce.ratio)
            inForce = {tracing.ratio, setScale(drawing, plot::kPlotAxes, tracing.ratio)};
        // Its record and its dots from one pass.
        drawing.beginGroup();
        plot::TracingRecord record =
            plot::recordTracing(plot::kP1, inForce.crossing.CX, inForce.crossing.CY, tracing.constants,
                                tracing.counter, tracing.increments[0], tracing.increments[1], dots);
        drawing.endGroup(std::make_shared<TracingGroupRecord>(tracing.ratio, std::move(record)));
        if (tracing.hidden)
            hidden.push_back(index);
    }
    for (const std::size_t index : hidden)
        drawing.setHidden(index, true);
    return inForce;
}

} // namespace document
