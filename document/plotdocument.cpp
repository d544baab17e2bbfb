#include "document/plotdocument.h"

#include "document/lessondrawing.h"
#include "document/records.h"
#include "document/texts.h"
#include "document/tracings.h"
#include "plot/axes.h"
#include "toolkit/drawing.h"
#include "toolkit/numbers.h"

#include <algorithm>
#include <variant>
#include <memory>

namespace document {

namespace {

QString captionOf(PlotDocument::Step step)
{
    switch (step) {
    case PlotDocument::Step::Activation:
        return text::kActivationStep;
    case PlotDocument::Step::Tracing:
        return text::kTracingStep;
    case PlotDocument::Step::Clear:
        return text::kClearStep;
    case PlotDocument::Step::Calibration:
        return text::kCalibrationStep;
    case PlotDocument::Step::Lesson:
        break;
    }
    return text::kLessonStep;
}

// The number of the tracing at an entry of the drawing, if it is one.
std::optional<long long> tracingNumberAt(const toolkit::DrawingModel &model, std::size_t entry)
{
    const std::vector<NumberedTracing> tracings = tracingsOf(model);
    const auto found = std::find_if(tracings.begin(), tracings.end(),
                                    [entry](const NumberedTracing &tracing) { return tracing.index == entry; });
    return found != tracings.end() ? std::optional(found->number) : std::nullopt;
}

// The lesson with every axes and tracing at one ratio.
lesson::Lesson atRatio(lesson::Lesson made, double ratio)
{
    made.ratio = ratio;
    for (lesson::Entry &entry : made.drawing)
        std::visit([ratio](auto &drawn) { drawn.ratio = ratio; }, entry);
    return made;
}

} // namespace

PlotDocument::PlotDocument(toolkit::Drawing &drawing, SharedValues &shared) : m_drawing(drawing), m_shared(shared) {}

void PlotDocument::change(Step step, const std::function<void()> &change)
{
    this->change(captionOf(step), change);
}

void PlotDocument::change(const QString &caption, const std::function<void()> &change)
{
    if (m_beforeChange)
        m_beforeChange();
    m_history.record(caption, change);
}

void PlotDocument::undo()
{
    if (m_beforeChange)
        m_beforeChange();
    m_history.undo();
}

void PlotDocument::redo()
{
    if (m_beforeChange)
        m_beforeChange();
    m_history.redo();
}

void PlotDocument::drawAxes(double ratio)
{
    m_ratio = ratio;
    m_drawing.beginGroup();
    m_crossing = document::drawAxes(m_drawing, plot::kPlotAxes, ratio);
    m_drawing.endGroup(std::make_shared<AxesRecord>(ratio));
}

void PlotDocument::setVisible(std::size_t entry, bool visible)
{
    const std::optional<long long> number = tracingNumberAt(m_drawing.model(), entry);
    if (!number)
        return;
    if (m_beforeChange)
        m_beforeChange();
    m_history.record(visible ? text::showStep(*number) : text::hideStep(*number),
                     [&] { m_drawing.setHidden(entry, !visible); });
}

void PlotDocument::remove(std::size_t entry)
{
    const std::optional<long long> number = tracingNumberAt(m_drawing.model(), entry);
    if (!number)
        return;
    if (m_beforeChange)
        m_beforeChange();
    m_history.record(text::deleteStep(*number), [&] { m_drawing.take(entry); });
}

lesson::Lesson PlotDocument::lesson(const std::array<std::optional<double>, 2> &increments) const
{
    lesson::Lesson made;
    made.ratio = m_shared.Incr;
    made.constants = {toolkit::numberIn(m_shared.VALa), toolkit::numberIn(m_shared.VALb),
                      toolkit::numberIn(m_shared.VALc), toolkit::numberIn(m_shared.VALd)};
    made.increments = increments;
    made.counter = m_shared.Miocolor;
    made.drawing = lessonDrawing(m_drawing.model());
    return made;
}

void PlotDocument::open(const lesson::Lesson &opened, double ratio)
{
    open(atRatio(opened, ratio));
}

void PlotDocument::recalibrate(double ratio)
{
    change(Step::Calibration, [this, ratio] {
        lesson::Lesson drawn;
        drawn.ratio = ratio;
        drawn.drawing = lessonDrawing(m_drawing.model());
        const InForce inForce = showLesson(m_drawing, atRatio(std::move(drawn), ratio));
        // What was hidden stays hidden: the lesson's entries say so.
        m_ratio = inForce.ratio;
        m_crossing = inForce.crossing;
        m_shared.Incr = ratio;
    });
}

void PlotDocument::open(const lesson::Lesson &opened)
{
    // One step of the history: its undo gives back the drawing, the colour
    // counter and the scale, as any change's does.
    change(Step::Lesson, [this, &opened] {
        // The scale in force afterwards is that of the lesson's last axes, as
        // an activation would have left it: the next tracing lands where it
        // would have landed in the program that saved it.
        const InForce inForce = showLesson(m_drawing, opened);
        m_ratio = inForce.ratio;
        m_crossing = inForce.crossing;
        m_shared.Incr = opened.ratio;
        toolkit::NumberOrText *const values[] = {&m_shared.VALa, &m_shared.VALb, &m_shared.VALc, &m_shared.VALd};
        for (std::size_t i = 0; i < opened.constants.size(); ++i) {
            // The empty text is what a box that held no number leaves in its value.
            *values[i] = opened.constants[i] ? toolkit::NumberOrText(*opened.constants[i])
                                             : toolkit::NumberOrText(QString());
        }
        // The constants window no longer loads its defaults.
        m_shared.Contr = 1.0;
        m_shared.Miocolor = opened.counter;
    });
    m_shared.announce();
}

History::Setting PlotDocument::setting() const
{
    return {m_shared.Miocolor, m_ratio};
}

void PlotDocument::restore(const History::Setting &setting)
{
    m_shared.Miocolor = setting.Miocolor;
    // The next tracing follows the axes as they were; before the first
    // activation there were none, and the scale stays.
    if (setting.ratio == m_ratio || setting.ratio == 0)
        return;
    m_ratio = setting.ratio;
    m_crossing = setScale(m_drawing, plot::kPlotAxes, m_ratio);
}

} // namespace document
