#include "toolkit/numbers.h"

#include <QLocale>

#include <cmath>

namespace toolkit {

namespace {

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

QString doubleToText(double value)
{
    return writingLocale().toString(value, 'g', 15);
}

} // namespace toolkit
