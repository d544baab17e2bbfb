// Fuzz target for the regional number conversions. Every input is read as a
// text under the Italian and under the C regional settings, and its first
// bytes also as a double and as a 16-bit integer to be written and read back.
//
// What must hold for every input:
// - isNumeric is true exactly when the conversion gives a finite double, and
//   toDouble gives 0 for a text that is not a number;
// - a text taken as a number holds only digits, signs, the exponent letter and
//   the separators of the regional settings, and its value is the one the C
//   library reads from the same text with the grouping taken out;
// - a plain number written the regional way (digits, one decimal separator,
//   an exponent, no grouping, no blanks) is taken, unless it lies beyond the
//   double range or underflows;
// - the text of a finite double has at most 15 significant digits and no
//   grouping, and reads back as the double rounded to 15 digits (or, for the
//   few doubles whose 15 digits round past the range, as the largest
//   15-digit number below them);
// - the text of a 16-bit integer reads back as that integer.

#include "toolkit/numbers.h"

#include <QLocale>
#include <QString>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(const char *what, const QString &text, const QLocale &locale)
{
    std::fprintf(stderr, "numbers fuzz: %s\n  locale %s, text \"%s\"\n", what, qPrintable(locale.name()),
                 text.toUtf8().constData());
    std::abort();
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// What the C library reads from the text, once the regional separators are
// turned into C's and the grouping is dropped; false when the whole text
// is not a C number.
bool readAsC(const QString &text, const QLocale &locale, double &value, bool &outOfRange)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    std::string plain;
    for (const QChar c : text.trimmed()) {
        if (QString(c) == group)
            continue;
        if (QString(c) == decimal)
            plain += '.';
        else if (c == QChar(0x2212))
            plain += '-';
        else if (c.unicode() < 128)
            plain += static_cast<char>(c.unicode());
        else
            return false;
    }
    if (plain.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    value = std::strtod(plain.c_str(), &end);
    outOfRange = errno == ERANGE;
    return end == plain.c_str() + plain.size();
}

// Digits with at most one decimal separator, an optional sign in front and an
// optional exponent: what anyone would type for a number.
bool isPlainNumber(const QString &text, const QLocale &locale)
{
    const QChar decimal = locale.decimalPoint().at(0);
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == decimal) {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ++i;
        qsizetype exponent = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return false;
    }
    return i == n;
}

void checkText(const QString &text, const QLocale &locale)
{
    const bool numeric = toolkit::isNumeric(text);
    const double value = toolkit::toDouble(text);
    bool ok = false;
    const double converted = locale.toDouble(text, &ok);
    if (numeric != (ok && std::isfinite(converted)))
        fail("isNumeric disagrees with the conversion", text, locale);
    if (!numeric && value != 0.0)
        fail("a text that is not a number does not read as 0", text, locale);
    if (numeric && value != converted)
        fail("toDouble differs from the conversion", text, locale);

    double expected = 0;
    bool outOfRange = false;
    const bool cNumber = readAsC(text, locale, expected, outOfRange);
    if (numeric) {
        if (!cNumber)
            fail("taken as a number, but it is not one", text, locale);
        if (value != expected)
            fail("taken with another value than the C library reads", text, locale);
    }
    if (!numeric && isPlainNumber(text, locale) && cNumber && !outOfRange && std::isfinite(expected))
        fail("a plain number is refused", text, locale);
}

int significantDigits(const QString &text)
{
    int digits = 0;
    bool leading = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            break;
        if (!isDigit(c))
            continue;
        if (leading && c == QLatin1Char('0'))
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// The double rounded to 15 significant digits by the C library, or the largest
// 15-digit number when that rounding leaves the double range.
double fifteenDigits(double number)
{
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.14e", number);
    const double value = std::strtod(rounded, nullptr);
    return std::isfinite(value) ? value : std::copysign(1.79769313486231e308, number);
}

// Whether the digits after the 15th are exactly 5000…: the C library writes a
// double's full decimal expansion, which never needs more than 767 digits.
bool halfway(double number)
{
    static char exact[1024];
    std::snprintf(exact, sizeof exact, "%.780e", std::fabs(number));
    // "d.dddddddddddddd|5000…e+xx": the 16th significant digit is at index 16.
    if (exact[16] != '5')
        return false;
    for (const char *c = exact + 17; *c != 'e'; ++c) {
        if (*c != '0')
            return false;
    }
    return true;
}

void checkWriting(double number, const QLocale &locale)
{
    if (!std::isfinite(number))
        return;
    const QString text = toolkit::doubleToText(number);
    if (!toolkit::isNumeric(text))
        fail("the text of a finite double is not a number", text, locale);
    if (text.contains(locale.groupSeparator()))
        fail("the text of a double is grouped", text, locale);
    if (significantDigits(text) > 15)
        fail("the text of a double has more than 15 significant digits", text, locale);

    // A double that lies exactly halfway between two 15-digit numbers may be
    // written as either of them.
    const double read = toolkit::toDouble(text);
    const bool matches = halfway(number) ? read == fifteenDigits(std::nextafter(number, HUGE_VAL))
                                               || read == fifteenDigits(std::nextafter(number, -HUGE_VAL))
                                         : read == fifteenDigits(number);
    if (!matches)
        fail("the text of a double reads back as another number", text, locale);
}

void checkInteger(std::int16_t number, const QLocale &locale)
{
    const QString text = toolkit::intToText(number);
    if (!toolkit::isNumeric(text) || toolkit::toDouble(text) != number)
        fail("the text of an integer does not read back", text, locale);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    double bits = 0;
    if (size >= sizeof bits)
        std::memcpy(&bits, data, sizeof bits);
    std::int16_t integer = 0;
    if (size >= sizeof integer)
        std::memcpy(&integer, data, sizeof integer);

    for (const QLocale &locale : {QLocale(QLocale::Italian, QLocale::Italy), QLocale::c()}) {
        QLocale::setDefault(locale);
        checkText(text, locale);
        if (toolkit::isNumeric(text))
            checkWriting(toolkit::toDouble(text), locale);
        checkWriting(bits, locale);
        checkInteger(integer, locale);
    }
    return 0;
}
