#include "document/picturetext.h"

#include "plot/axes.h"
#include "toolkit/numbers.h"
#include "toolkit/palette.h"
#include "document/records.h"
#include "document/texts.h"
#include "document/tracings.h"

#include <QColor>
#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace document {

namespace {

// The span [from, to] of a side grown about its middle to the length wanted,
// within 0 to 1, moved inwards where it would pass an end.
void growTo(double &from, double &to, double wanted)
{
    wanted = std::min(wanted, 1.0);
    if (to - from >= wanted)
        return;
    const double middle = (from + to) / 2;
    from = std::clamp(middle - wanted / 2, 0.0, 1.0 - wanted);
    to = from + wanted;
}

} // namespace

QRectF curvesFrame(const toolkit::DrawingModel &model)
{
    // In fractions of the field, which hold whatever user size each group
    // was drawn at; the last tracing's user size turns them into user units.
    // Nothing taken yet: every side beyond the other.
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::infinity();
    double right = std::numeric_limits<double>::lowest();
    double bottom = -std::numeric_limits<double>::infinity();
    toolkit::UserSize size{};
    const auto take = [&](double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (const NumberedTracing &tracing : tracingsOf(model)) {
        const toolkit::DrawingModel::Entry &entry = *tracing.entry;
        if (entry.hidden)
            continue;
        const toolkit::UserSize drawnAt = entry.group->userSize();
        const double width = drawnAt.width;
        const double height = drawnAt.height;
        const std::vector<toolkit::Dot> &dots = entry.group->dots();
        const std::size_t shown = std::min(entry.shownDots, dots.size());
        bool any = false;
        for (std::size_t i = 0; i < shown; ++i) {
            const double x = dots[i].x / width;
            const double y = dots[i].y / height;
            // Only what the field shows; which is never a number that is not finite.
            if (x >= 0 && x <= 1 && y >= 0 && y <= 1) {
                take(x, y);
                any = true;
            }
        }
        if (any) {
            take(plot::crossingX(plot::kPlotAxes, drawnAt.width) / width, plot::crossingY(drawnAt.height) / height);
            size = drawnAt;
        }
    }
    if (!(left <= right) || !(size.width > 0 && size.height > 0))
        return {};
    const double longer = std::max((right - left) * size.width, (bottom - top) * size.height);
    const double margin = std::max(kFrameMargin * longer, kLeastFrameMargin * size.width);
    const double across = margin / size.width;
    const double down = margin / size.height;
    left = std::max(0.0, left - across);
    top = std::max(0.0, top - down);
    right = std::min(1.0, right + across);
    bottom = std::min(1.0, bottom + down);
    // A curve along a line would make a picture kPictureWidth wide and
    // many times as tall: the frame takes more of the field across or down
    // until neither side is more than kFrameLongest times the other.
    const double wide = (right - left) * size.width;
    const double high = (bottom - top) * size.height;
    if (high > kFrameLongest * wide)
        growTo(left, right, high / kFrameLongest / size.width);
    else if (wide > kFrameLongest * high)
        growTo(top, bottom, wide / kFrameLongest / size.height);
    const QRectF frame(QPointF(left, top), QPointF(right, bottom));
    return frame.isEmpty() ? QRectF() : frame;
}

toolkit::PictureText pictureText(const toolkit::DrawingModel &model, const toolkit::PictureChoice &choice)
{
    toolkit::PictureText text{text::kPictureTitle, {}, text::software()};
    // The ratio of the last axes drawn, the one in force.
    double ratio = 0;
    bool hasAxes = false;
    for (const toolkit::DrawingModel::Entry &entry : model.entries()) {
        if (const auto *axes = dynamic_cast<const AxesRecord *>(entry.group->record())) {
            ratio = axes->ratio;
            hasAxes = true;
        }
    }
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    text.heading = text::pageHeading(date, hasAxes ? toolkit::doubleToText(ratio) : QString());
    text.pageNumber = text::kPageNumber;
    for (const NumberedTracing &tracing : tracingsOf(model)) {
        if (!tracing.entry->hidden)
            text.lines.push_back(tracingLine(tracing.number, tracing.record->tracing));
    }
    text.choice = choice;
    text.curvesFrame = curvesFrame(model);
    text.choiceLine = text::pictureLook(choice.framing == toolkit::Framing::Curves && !text.curvesFrame.isEmpty(),
                                  choice.background == toolkit::PageBackground::White);
    return text;
}

toolkit::CaptionLine tracingLine(long long number, const plot::TracingRecord &tracing)
{
    using toolkit::doubleToText;
    const std::array<double, 4> &c = tracing.constants;
    const plot::TracingRecord::Increments first = tracing.incrementsAt(0);
    QString line = text::tracingCaption(toolkit::integerToText(number), doubleToText(c[0]), doubleToText(c[1]),
                                        doubleToText(c[2]), doubleToText(c[3]), doubleToText(first.V1e),
                                        doubleToText(first.V2e));
    for (std::size_t i = 1; i < tracing.increments.size(); ++i) {
        const plot::TracingRecord::Increments &later = tracing.increments[i];
        line += text::laterIncrements(toolkit::integerToText(later.ALFA), doubleToText(later.V1e),
                                      doubleToText(later.V2e));
    }
    // Swatches of the colour of points 1 and 2 and of E; the words in ink.
    const int colour = tracing.colourAt(std::max(tracing.steps - 1, 0));
    return {line, QColor(Qt::black).rgb(),
            {toolkit::paletteColor(colour).rgb(), toolkit::paletteColor(colour + 1).rgb()}};
}

} // namespace document
