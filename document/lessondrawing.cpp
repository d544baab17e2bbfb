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
    // Drawn apart, then put in place at once: the drawing changes in one
    // step. Its lines take their colour when drawn: the drawing's own.
    toolkit::Drawing made;
    made.setColours(drawing.background(), drawing.foreground());
    plot::SinkTo<toolkit::Drawing> dots(made);
    InForce inForce{opened.ratio, setScale(made, plot::kPlotAxes, opened.ratio)};
    std::vector<bool> hidden;
    hidden.reserve(opened.drawing.size());
    for (const lesson::Entry &entry : opened.drawing) {
        if (const auto *axes = std::get_if<lesson::Axes>(&entry)) {
            made.beginGroup();
            inForce = {axes->ratio, drawAxes(made, plot::kPlotAxes, axes->ratio)};
            made.endGroup(std::make_shared<AxesRecord>(axes->ratio));
            hidden.push_back(false);
            continue;
        }
        const auto &tracing = std::get<lesson::Tracing>(entry);
        // A tracing lies on the axes drawn before it; one traced at another
        // ratio takes the scale of its own.
        if (tracing.ratio != inForce.ratio)
            inForce = {tracing.ratio, setScale(made, plot::kPlotAxes, tracing.ratio)};
        // Its record and its dots from one pass.
        made.beginGroup();
        plot::TracingRecord record =
            plot::recordTracing(plot::kP1, inForce.crossing.CX, inForce.crossing.CY, tracing.constants,
                                tracing.counter, tracing.increments[0], tracing.increments[1], dots);
        made.endGroup(std::make_shared<TracingGroupRecord>(tracing.ratio, std::move(record)));
        hidden.push_back(tracing.hidden);
    }

    // Every entry made one group, described by its record.
    std::vector<toolkit::DrawingModel::Entry> entries = made.replaceAll({});
    for (std::size_t i = 0; i < entries.size() && i < hidden.size(); ++i)
        entries[i].hidden = hidden[i];
    drawing.replaceAll(std::move(entries));
    drawing.setPenWidth(made.penWidth());
    drawing.setUserWidth(made.userWidth());
    drawing.setUserHeight(made.userHeight());
    return inForce;
}

} // namespace document
