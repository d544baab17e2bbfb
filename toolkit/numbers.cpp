#include "toolkit/numbers.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace toolkit {

namespace {

constexpr double kLargestFifteenDigits = 1.79769313486231e308;

QLocale writingLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

bool isNumeric(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok && std::isfinite(value);
}

double toDouble(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString intToText(std::int16_t value)
{
    return writingLocale().toString(value);
}

QString integerToText(long long value)
{
    return writingLocale().toString(value);
}

QString doubleToText(double value)
{
    const QLocale locale = writingLocale();
    QString text = locale.toString(value, 'g', 15);
    // Fifteen digits round the few doubles next to the largest one up past the
    // double range, and such a text would not read back as a number: those
    // show as the largest fifteen-digit number below them instead.
    if (std::isfinite(value) && !isNumeric(text))
        return locale.toString(std::copysign(kLargestFifteenDigits, value), 'g', 15);
    return text;
}

QString exactToText(double value)
{
    return writingLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString fixedToText(double value, int decimals)
{
    const QLocale locale = writingLocale();
    QString text = locale.toString(value, 'f', decimals);
    // -0.001 would read "-0,00".
    bool ok = false;
    if (locale.toDouble(text, &ok) == 0 && ok)
        text = locale.toString(0.0, 'f', decimals);
    return text;
}

QString doubleToText(const std::optional<double> &value)
{
    return value ? doubleToText(*value) : QString();
}

std::optional<double> numberInText(const QString &text)
{
    if (!isNumeric(text))
        return std::nullopt;
    return toDouble(text);
}

QChar fieldSeparator()
{
    return QLocale().decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace toolkit

namespace toolkit {

NumberWriter::NumberWriter()
{
    const QLocale locale;
    const QString point = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    const QString exponent = locale.exponential();
    m_symbols = point + minus + plus + exponent + locale.zeroDigit();
    m_direct = locale.zeroDigit() == QStringLiteral("0") && point.size() == 1 && minus.size() == 1
               && plus.size() == 1 && exponent.size() == 1;
    m_point = point.toUtf8();
    m_minus = minus.toUtf8();
    m_plus = plus.toUtf8();
    m_exponent = exponent.toUtf8();
    if (!m_direct)
        m_symbols += QStringLiteral("0123456789");
    m_oneByte = m_point.size() == 1 && m_minus.size() == 1 && m_plus.size() == 1 && m_exponent.size() == 1;
    if (m_oneByte) {
        m_pointByte = m_point.front();
        m_minusByte = m_minus.front();
        m_plusByte = m_plus.front();
        m_exponentByte = m_exponent.front();
        m_onlyPoint = m_minusByte == '-' && m_plusByte == '+' && m_exponentByte == 'e';
    }
}

bool NumberWriter::mayWrite(QChar c) const
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || m_symbols.contains(c);
}

namespace {

// Puts the regional symbols in place of the C ones, into a buffer large
// enough for any: at most 24 characters, none more than 4 bytes in UTF-8.
qsizetype regional(const char *from, const char *to, char *out, const QByteArray &point, const QByteArray &minus,
                   const QByteArray &plus, const QByteArray &exponent)
{
    char *at = out;
    const auto put = [&at](const QByteArray &symbol) {
        for (const char b : symbol)
            *at++ = b;
    };
    for (const char *c = from; c != to; ++c) {
        switch (*c) {
        case '.':
            put(point);
            break;
        case '-':
            put(minus);
            break;
        case '+':
            put(plus);
            break;
        case 'e':
            put(exponent);
            break;
        default:
            *at++ = *c;
            break;
        }
    }
    return at - out;
}

// Whether the double lies exactly half-way between two numbers of fifteen
// significant digits. Qt rounds those away from zero, std::to_chars to the
// even digit. Such a double is P × 10^q exactly, with P an integer of sixteen
// digits that ends in 5. With the double as m × 2^e, m odd: for e < 0 it is
// m × 5^-e / 10^-e, and m × 5^-e, which ends in 5, must have sixteen digits;
// for e >= 0, P odd makes q = e, and P = m / 5^e.
bool isFifteenDigitTie(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52U) & 0x7FFU);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52U) - 1);
    int exponent = 0;
    if (biased == 0) {
        exponent = -1074; // below the normal doubles
    } else {
        mantissa |= std::uint64_t{1} << 52U;
        exponent = biased - 1075;
    }
    if (mantissa == 0)
        return false;
    // Most doubles of a table have every bit of their mantissa in use and
    // an exponent that no tie can have.
    if (exponent < -22 - 52)
        return false;
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= static_cast<unsigned>(zeros);
    exponent += zeros;
    constexpr std::uint64_t kLow = 1'000'000'000'000'000ULL; // 10^15
    constexpr std::uint64_t kHigh = 10 * kLow;
    if (exponent < 0) {
        std::uint64_t digits = mantissa;
        for (int i = 0; i < -exponent; ++i) {
            if (digits >= kHigh)
                return false;
            digits *= 5;
        }
        return digits >= kLow && digits < kHigh;
    }
    // m × 2^e = P × 10^q with P odd: q = e, and P = m / 5^e.
    std::uint64_t digits = mantissa;
    for (int i = 0; i < exponent; ++i) {
        if (digits % 5 != 0)
            return false;
        digits /= 5;
    }
    return digits % 5 == 0 && digits >= kLow && digits < kHigh;
}

} // namespace

char *NumberWriter::writeDouble(char *at, double value) const
{
    // The few doubles that doubleToText writes otherwise, and every one
    // that is not finite, go through it.
    if (!m_direct || !(std::fabs(value) <= kLargestFifteenDigits)) {
        const QByteArray text = doubleToText(value).toUtf8();
        std::memcpy(at, text.constData(), static_cast<std::size_t>(std::min<qsizetype>(text.size(), kMostBytes)));
        return at + std::min<qsizetype>(text.size(), kMostBytes);
    }
    // Qt writes a negative zero as 0.
    if (value == 0) {
        *at = '0';
        return at + 1;
    }
    // A tie rounds away from zero: the next double beyond it rounds the same
    // way, and no fifteen-digit number lies between them.
    const double written = isFifteenDigitTie(value) ? std::nextafter(value, std::copysign(HUGE_VAL, value)) : value;
    if (m_onlyPoint) {
        // Only the decimal point differs from the C notation, and it comes once at most.
        char *end = std::to_chars(at, at + 32, written, std::chars_format::general, 15).ptr;
        if (void *point = std::memchr(at, '.', static_cast<std::size_t>(end - at)))
            *static_cast<char *>(point) = m_pointByte;
        return end;
    }
    if (m_oneByte) {
        char *end = std::to_chars(at, at + 32, written, std::chars_format::general, 15).ptr;
        for (char *c = at; c != end; ++c) {
            switch (*c) {
            case '.':
                *c = m_pointByte;
                break;
            case '-':
                *c = m_minusByte;
                break;
            case '+':
                *c = m_plusByte;
                break;
            case 'e':
                *c = m_exponentByte;
                break;
            default:
                break;
            }
        }
        return end;
    }
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, written, std::chars_format::general, 15);
    return at + regional(digits, end.ptr, at, m_point, m_minus, m_plus, m_exponent);
}

char *NumberWriter::writeInteger(char *at, long long value) const
{
    if (!m_direct) {
        const QByteArray text = integerToText(value).toUtf8();
        std::memcpy(at, text.constData(), static_cast<std::size_t>(std::min<qsizetype>(text.size(), kMostBytes)));
        return at + std::min<qsizetype>(text.size(), kMostBytes);
    }
    if (m_oneByte && value >= 0)
        return std::to_chars(at, at + 24, value).ptr;
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value);
    return at + regional(digits, end.ptr, at, m_point, m_minus, m_plus, m_exponent);
}

void NumberWriter::appendDouble(QByteArray &out, double value) const
{
    char text[kMostBytes];
    out.append(text, writeDouble(text, value) - text);
}

void NumberWriter::appendInteger(QByteArray &out, long long value) const
{
    char text[kMostBytes];
    out.append(text, writeInteger(text, value) - text);
}

} // namespace toolkit
