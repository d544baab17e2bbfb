#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Reading and writing numbers in the user's regional format (the default
// QLocale, which main() leaves at the system locale). This is the only place
// where the program turns texts into numbers or numbers into texts.

namespace toolkit {

// True exactly when the text converts to a finite double. An empty or blank
// text does not; neither do "inf", "nan" nor numbers beyond the double range.
bool isNumeric(const QString &text);

// The number in the text; 0 when the text fails isNumeric.
double toDouble(const QString &text);

QString intToText(std::int16_t value);
// A count or an ordinal, without grouping.
QString integerToText(long long value);

// At most 15 significant digits, trailing zeros dropped, no grouping:
// 0.51 is "0,51" under Italian settings, 0.5700000000000001 is "0,57". The text
// of a finite double always passes isNumeric: the doubles nearest the largest
// one, whose fifteen digits would round beyond the double range, are written
// as 1,79769313486231E+308.
QString doubleToText(double value);

// A fixed number of decimals, rounded, no grouping: 74.5602 with 2 decimals
// is "74,56" under Italian settings. A value that rounds to zero shows no
// minus sign.
QString fixedToText(double value, int decimals);
// The same for a value that may hold no number: empty then. And back: the
// number in a text, none when it fails isNumeric.
QString doubleToText(const std::optional<double> &value);
std::optional<double> numberInText(const QString &text);

// The separator between the numbers of a row in a text file, as a spreadsheet
// under the same settings reads it: ';' where the decimal separator is the
// comma, ',' otherwise.
QChar fieldSeparator();

} // namespace toolkit
