#include "document/tracingdata.h"

#include "plot/tracing.h"
#include "toolkit/drawingmodel.h"
#include "toolkit/numbers.h"
#include "document/records.h"
#include "document/texts.h"
#include "document/tracings.h"

#include <QStringList>

namespace document {

namespace {

QString field(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void addRow(QString &table, const QStringList &fields, QChar separator)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            table += separator;
        table += field(fields[i], separator);
    }
    table += QLatin1Char('\n');
}

QString valueIf(bool computed, double value)
{
    return computed ? toolkit::doubleToText(value) : QString();
}

QString drawn(bool yes)
{
    return yes ? text::kDrawn : text::kNotDrawn;
}

} // namespace

QString tracingTable(const toolkit::DrawingModel &model, QChar separator)
{
    QString table;
    addRow(table, text::kDataColumns, separator);
    for (const NumberedTracing &numbered : tracingsOf(model)) {
        if (numbered.entry->hidden)
            continue;
        const plot::TracingRecord &tracing = numbered.record->tracing;
        const plot::TracingSetup setup = tracing.setup();
        for (int ALFA = 0; ALFA < tracing.steps; ++ALFA) {
            const plot::TracingRecord::Increments read = tracing.incrementsAt(ALFA);
            const plot::Step step = plot::tracingStep(setup, ALFA, read.V1e, read.V2e);
            addRow(table,
                   {toolkit::integerToText(numbered.number), toolkit::integerToText(ALFA), valueIf(!step.stopped, step.X1),
                    valueIf(!step.stopped, step.Y1), valueIf(step.hasPoint2, step.X2),
                    valueIf(step.hasPoint2, step.Y2), valueIf(step.hasPointE, step.XE),
                    valueIf(step.hasPointE, step.YE), drawn(step.drawsPoint1()), drawn(step.drawsPoint2()),
                    drawn(step.drawsPointE)},
                   separator);
        }
    }
    return table;
}

QByteArray tracingCsv(const toolkit::DrawingModel &model)
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + tracingTable(model, toolkit::fieldSeparator()).toUtf8();
}

} // namespace document
