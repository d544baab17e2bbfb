#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace toolkit {
class DrawingModel;
}

namespace document {

// The numbers of the plot window's tracings, for a spreadsheet: a header row,
// then one row for every step of every visible tracing, oldest first. A row
// holds the tracing's number among the drawing's tracings (as the list of
// tracings numbers them), ALFA, the three points as the step computed them
// (X1, Y1, X2, Y2, XE, YE: from the crossing of the axes, y upwards) and
// whether each point was drawn. Numbers are written as the program writes
// them (toolkit::doubleToText, under the regional settings in force), and a
// value the step did not compute is an empty field. Fields are separated by
// the separator given, rows end with a line feed; a field that holds the
// separator, a quote or a line break is quoted.
QString tracingTable(const toolkit::DrawingModel &model, QChar separator);
// The same in UTF-8, as the clipboard takes plain text without a conversion.
QByteArray tracingTableUtf8(const toolkit::DrawingModel &model, QChar separator);

// The same table as a CSV file under the regional settings in force:
// toolkit::fieldSeparator() between the fields, UTF-8 with its mark, by which
// spreadsheets tell it from older encodings.
QByteArray tracingCsv(const toolkit::DrawingModel &model);

} // namespace document
