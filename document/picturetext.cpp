#include "document/picturetext.h"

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

namespace document {

toolkit::PictureText pictureText(const toolkit::DrawingModel &model)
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
