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

// Every digit that the double needs to read back the same, no grouping:
// a value shown as it was given, 0.5099999999999999 not rounded to "0,51".
QString exactToText(double value);

// A fixed number of decimals, rounded, no grouping: 74.5602 with 2 decimals
// is "74,56" under Italian settings. A value that rounds to zero shows no
// minus sign.
QString fixedToText(double value, int decimals);
// The same for a value that may hold no number: empty then. And back: the
// number in a text, none when it fails isNumeric.
QString doubleToText(const std::optional<double> &value);
std::optional<double> numberInText(const QString &text);

// Writes numbers as doubleToText and integerToText write them, in UTF-8,
// into a buffer: the regional symbols are looked up once, and the digits come
// from std::to_chars, for tables of hundreds of thousands of numbers. Where
// the regional settings write digits other than 0 to 9, or a symbol of more
// than one character, it writes through doubleToText itself.
class NumberWriter {
public:
    NumberWriter(); // under the regional settings in force
    void appendDouble(QByteArray &out, double value) const;
    void appendInteger(QByteArray &out, long long value) const;
    // The same into a buffer with room for kMostBytes; returns the end.
    static constexpr int kMostBytes = 128;
    char *writeDouble(char *at, double value) const;
    char *writeInteger(char *at, long long value) const;
    // Whether a number it writes could hold this character.
    bool mayWrite(QChar c) const;

private:
    bool m_direct = false;
    bool m_oneByte = false;   // every symbol one byte in UTF-8
    bool m_onlyPoint = false; // and only the decimal point differs from the C notation
    char m_pointByte = '.', m_minusByte = '-', m_plusByte = '+', m_exponentByte = 'e';
    // What takes the place of '.', '-', '+' and 'e' of the C notation.
    QByteArray m_point, m_minus, m_plus, m_exponent;
    QString m_symbols;
};

// The separator between the numbers of a row in a text file, as a spreadsheet
// under the same settings reads it: ';' where the decimal separator is the
// comma, ',' otherwise.
QChar fieldSeparator();

} // namespace toolkit
