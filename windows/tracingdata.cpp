/*
 * Writes the visible tracings as a table, one row for each step, for use as text or as a CSV file.
 * Both public functions share tableInUtf8(), which works the points out again from each tracing's
 * setup and recorded increments and hands them to TableWriter. The writer appends straight to the
 * caller's buffer, so its calls must follow the order of the columns.
 */
#include "windows/tracingdata.h"

#include "plot/tracing.h"
#include "toolkit/drawingmodel.h"
#include "toolkit/numbers.h"
#include "windows/records.h"
#include "windows/texts.h"

#include <QStringList>

namespace windows {

namespace {

// Quotes a text only if it holds the separator, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b".
QString field(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The table in UTF-8, built in one buffer: a million rows are written in a
// fraction of a second.
class TableWriter {
public:
    TableWriter(QByteArray &out, QChar separator)
        : m_out(out), m_separator(QString(separator).toUtf8()),
          m_drawn(field(text::kDrawn, separator).toUtf8()), m_notDrawn(field(text::kNotDrawn, separator).toUtf8()),
          m_quoteNumbers(m_numbers.mayWrite(separator) || m_numbers.mayWrite(QLatin1Char('"')))
    {
    }

    void header()
    {
        for (qsizetype i = 0; i < text::kDataColumns.size(); ++i) {
            if (i > 0)
                m_out += m_separator;
            m_out += field(text::kDataColumns[i], m_separatorChar()).toUtf8();
        }
        m_out += '\n';
    }

    // Writes no separator, unlike number() and drawn(), because it opens the row; the caller puts
    // one between two integers.
    void integer(long long value)
    {
        if (m_quoteNumbers)
            return quoted(toolkit::integerToText(value));
        m_numbers.appendInteger(m_out, value);
    }

    // A value that was not computed leaves an empty field. The separator is written all the same,
    // so later columns stay in place.
    void number(bool computed, double value)
    {
        m_out += m_separator;
        if (!computed)
            return;
        // The slower way through a string, taken when a number's own characters may include the
        // separator, as a decimal comma does in a table separated by commas.
        if (m_quoteNumbers)
            return quoted(toolkit::doubleToText(value));
        m_numbers.appendDouble(m_out, value);
    }

    void drawn(bool yes)
    {
        m_out += m_separator;
        m_out += yes ? m_drawn : m_notDrawn;
    }

    void separator() { m_out += m_separator; }
    void endRow() { m_out += '\n'; }

private:
    QChar m_separatorChar() const { return QString::fromUtf8(m_separator).front(); }
    void quoted(const QString &text) { m_out += field(text, m_separatorChar()).toUtf8(); }

    QByteArray &m_out;
    // Must stay declared before m_quoteNumbers, whose initial value is asked of it; members are
    // initialised in the order of declaration.
    const toolkit::NumberWriter m_numbers;
    const QByteArray m_separator;
    const QByteArray m_drawn;
    const QByteArray m_notDrawn;
    const bool m_quoteNumbers;
};

QByteArray tableInUtf8(const toolkit::DrawingModel &model, QChar separator, const QByteArray &start)
{
    QByteArray table = start;
    TableWriter row(table, separator);
    row.header();
    long long tracings = 0;
    for (const toolkit::DrawingModel::Entry &entry : model.entries()) {
        const TracingGroupRecord *made = tracingOf(*entry.group);
        if (made == nullptr)
            continue;
        // Hidden tracings are counted but not written, so the numbers do not shift: with the
        // second of three hidden, the rows carry 1 and 3.
        ++tracings;
        if (entry.hidden)
            continue;
        const plot::TracingRecord &tracing = made->tracing;
        const plot::TracingSetup setup = tracing.setup();
        // About a hundred bytes a row.
        table.reserve(table.size() + 128 * tracing.steps);
        for (int ALFA = 0; ALFA < tracing.steps; ++ALFA) {
            const plot::TracingRecord::Increments read = tracing.incrementsAt(ALFA);
            // A step may stop early or lack some points; its flags decide below which fields stay
            // empty.
            const plot::Step step = plot::tracingStep(setup, ALFA, read.V1e, read.V2e);
            row.integer(tracings);
            row.separator();
            row.integer(ALFA);
            row.number(!step.stopped, step.X1);
            row.number(!step.stopped, step.Y1);
            row.number(step.hasPoint2, step.X2);
            row.number(step.hasPoint2, step.Y2);
            row.number(step.hasPointE, step.XE);
            row.number(step.hasPointE, step.YE);
            row.drawn(step.drawsPoint1());
            row.drawn(step.drawsPoint2());
            row.drawn(step.drawsPointE);
            row.endRow();
        }
    }
    return table;
}

} // namespace

QString tracingTable(const toolkit::DrawingModel &model, QChar separator)
{
    return QString::fromUtf8(tableInUtf8(model, separator, {}));
}

QByteArray tracingCsv(const toolkit::DrawingModel &model)
{
    // The three bytes are UTF-8's byte order mark, by which spreadsheet programs recognise the
    // encoding; tracingTable() starts without it.
    return tableInUtf8(model, toolkit::fieldSeparator(), QByteArrayLiteral("\xEF\xBB\xBF"));
}

} // namespace windows
