/*
 * Turns the visible tracings of a drawing into a delimited text table, one row for each step. The
 * entry points at the end share one builder, which works every step out again from the tracing's
 * setup and increments and hands the values to a row writer. The writer fills the caller's buffer
 * through a raw pointer: the heading is appended first, then each tracing gets worst-case room,
 * its rows, and a cut back to the bytes used. Nothing else may resize the buffer between making
 * room and that cut.
 */
#include "document/tracingdata.h"

#include "plot/tracing.h"
#include "toolkit/drawingmodel.h"
#include "toolkit/numbers.h"
#include "document/records.h"
#include "document/texts.h"
#include "document/tracings.h"

#include <QStringList>

#include <cstring>

namespace document {

namespace {

// Quotes a text only if it holds the separator, a quote or a line break; inner quotes are doubled,
// so a"b becomes "a""b".
QString field(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The table in UTF-8, written straight into one buffer: a million rows
// are written in a fraction of a second.
class TableWriter {
public:
    // Numbers need quoting when their own characters can include the separator, as a decimal comma
    // does in a comma-separated table. That is settled once here, so the usual row skips the check
    // and the conversion through QString.
    TableWriter(QByteArray &out, QChar separator)
        : m_out(out), m_separatorChar(separator), m_separator(QString(separator).toUtf8()),
          m_drawn(field(text::kDrawn, separator).toUtf8()), m_notDrawn(field(text::kNotDrawn, separator).toUtf8()),
          m_quoteNumbers(m_numbers.mayWrite(separator) || m_numbers.mayWrite(QLatin1Char('"')))
    {
    }

    void header()
    {
        QStringList fields;
        for (const QString &column : text::kDataColumns)
            fields << field(column, m_separatorChar);
        m_out += fields.join(m_separatorChar).toUtf8();
        m_out += '\n';
    }

    // Room for rows more: eleven fields of at most a number's bytes each.
    void makeRoom(int rows)
    {
        const qsizetype most = static_cast<qsizetype>(rows) * 11
                               * (toolkit::NumberWriter::kMostBytes + m_separator.size() + m_drawn.size()
                                  + m_notDrawn.size() + 2);
        m_used = m_out.size();
        m_out.resize(m_used + most);
        // Taken only after the resize, which may move the buffer and leave an older pointer
        // dangling.
        m_at = m_out.data() + m_used;
    }
    // Drops the unused tail, so the next makeRoom starts right after the last row.
    void done() { m_out.resize(m_at - m_out.constData()); }

    void integer(long long value)
    {
        if (m_quoteNumbers)
            return put(field(toolkit::integerToText(value), m_separatorChar).toUtf8());
        m_at = m_numbers.writeInteger(m_at, value);
    }

    // The separator goes out even when the value was not computed: the field stays empty and later
    // columns keep their places.
    void number(bool computed, double value)
    {
        separator();
        if (!computed)
            return;
        if (m_quoteNumbers)
            return put(field(toolkit::doubleToText(value), m_separatorChar).toUtf8());
        m_at = m_numbers.writeDouble(m_at, value);
    }

    void drawn(bool yes)
    {
        separator();
        put(yes ? m_drawn : m_notDrawn);
    }

    // Most separators are one byte; one outside ASCII takes several in UTF-8 and is copied whole.
    void separator()
    {
        if (m_separator.size() == 1)
            *m_at++ = m_separator.front();
        else
            put(m_separator);
    }
    void endRow() { *m_at++ = '\n'; }

private:
    void put(const QByteArray &bytes)
    {
        std::memcpy(m_at, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        m_at += bytes.size();
    }

    QByteArray &m_out;
    // Must stay declared before m_quoteNumbers, whose initializer calls it; members are
    // initialized in declaration order.
    const toolkit::NumberWriter m_numbers;
    const QChar m_separatorChar;
    const QByteArray m_separator;
    const QByteArray m_drawn;
    const QByteArray m_notDrawn;
    const bool m_quoteNumbers;
    qsizetype m_used = 0;
    char *m_at = nullptr;
};

QByteArray tableInUtf8(const toolkit::DrawingModel &model, QChar separator, const QByteArray &start)
{
    QByteArray table = start;
    // About a hundred bytes a row, in one allocation.
    qsizetype rows = 0;
    for (const toolkit::DrawingModel::Entry &entry : model.entries()) {
        // Counts the same tracings the loop below writes: hidden ones and entries that are no
        // tracing add no rows.
        if (const TracingGroupRecord *made = tracingOf(*entry.group); made != nullptr && !entry.hidden)
            rows += made->tracing.steps;
    }
    table.reserve(start.size() + 1024 + rows * 112);
    TableWriter row(table, separator);
    row.header();
    for (const NumberedTracing &numbered : tracingsOf(model)) {
        // Skipped after numbering, so the remaining rows keep the numbers tracingsOf gave them.
        if (numbered.entry->hidden)
            continue;
        const plot::TracingRecord &tracing = numbered.record->tracing;
        const plot::TracingSetup setup = tracing.setup();
        row.makeRoom(tracing.steps);
        for (int ALFA = 0; ALFA < tracing.steps; ++ALFA) {
            // Increments can change during a tracing, so they are looked up for each step.
            const plot::TracingRecord::Increments read = tracing.incrementsAt(ALFA);
            const plot::Step step = plot::tracingStep(setup, ALFA, read.V1e, read.V2e);
            row.integer(numbered.number);
            row.separator();
            row.integer(ALFA);
            row.number(!step.stopped, step.X1);
            row.number(!step.stopped, step.Y1);
            row.number(step.hasPoint2, step.X2);
            row.number(step.hasPoint2, step.Y2);
            row.number(step.hasPointE, step.XE);
            row.number(step.hasPointE, step.YE);
            // Separate from the coordinates: a point can be computed, and so have numbers, yet not
            // be drawn.
            row.drawn(step.drawsPoint1());
            row.drawn(step.drawsPoint2());
            row.drawn(step.drawsPointE);
            row.endRow();
        }
        row.done();
    }
    return table;
}

} // namespace

QString tracingTable(const toolkit::DrawingModel &model, QChar separator)
{
    return QString::fromUtf8(tableInUtf8(model, separator, {}));
}

QByteArray tracingTableUtf8(const toolkit::DrawingModel &model, QChar separator)
{
    return tableInUtf8(model, separator, {});
}

QByteArray tracingCsv(const toolkit::DrawingModel &model)
{
    // The three leading bytes are the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding of accented letters.
    return tableInUtf8(model, toolkit::fieldSeparator(), QByteArrayLiteral("\xEF\xBB\xBF"));
}

} // namespace document
