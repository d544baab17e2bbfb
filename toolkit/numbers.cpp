#include "toolkit/numbers.h"

#include <QLocale>

#include <cmath>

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
