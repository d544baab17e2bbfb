/*
 * Keeps one double in step with the text of a spin box's line edit. Typed text goes through typed,
 * which takes over the number and leaves the text as the user wrote it. setRange and the steps go
 * through setValue, which rewrites the text from the number. On both ways valueChanged is emitted
 * only when the number differs from the one held, and text that is not yet a number in range
 * leaves the last good number in place.
 */
#include "toolkit/numberbox.h"

#include "toolkit/numbers.h"

#include <QLineEdit>
#include <QLocale>

#include <algorithm>

namespace toolkit {

NumberBox::NumberBox(QWidget *parent) : QAbstractSpinBox(parent)
{
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->setText(doubleToText(m_value));
    // textEdited reports the user's edits but not setText, so the text that setValue writes does
    // not come back through typed and replace the exact number with its fifteen digits.
    connect(lineEdit(), &QLineEdit::textEdited, this, &NumberBox::typed);
}

void NumberBox::setRange(double lowest, double highest)
{
    m_lowest = lowest;
    m_highest = highest;
    setValue(std::clamp(m_value, lowest, highest));
}

void NumberBox::setValue(double value)
{
    // The text is compared apart from the number: after "1,50" is typed, setting 1.5 again tidies
    // it to "1,5" without a signal.
    const QString shown = doubleToText(value);
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

bool NumberBox::takes(const QString &text, double *number) const
{
    if (!isNumeric(text))
        return false;
    const double read = toDouble(text);
    if (!(read >= m_lowest && read <= m_highest))
        return false;
    if (number != nullptr)
        *number = read;
    return true;
}

void NumberBox::typed(const QString &text)
{
    double number = 0;
    if (!takes(text, &number) || number == m_value)
        return;
    m_value = number;
    emit valueChanged(m_value);
}

void NumberBox::stepBy(int steps)
{
    const double next = m_stepper ? m_stepper(m_value, steps) : m_value + steps;
    setValue(std::clamp(next, m_lowest, m_highest));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (m_value < m_highest)
        enabled |= StepUpEnabled;
    if (m_value > m_lowest)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State NumberBox::validate(QString &input, int & /*position*/) const
{
    if (takes(input))
        return QValidator::Acceptable;
    // Whatever may still become a number while it is typed.
    const QLocale locale;
    // Text out of range stays Intermediate too: with a range of 10 to 50, "5" must be allowed on
    // the way to "50". Empty input also passes, so the field can be cleared.
    const QString allowed = QStringLiteral("0123456789+-eE ") + locale.decimalPoint() + locale.groupSeparator()
                            + locale.negativeSign() + locale.positiveSign() + QChar(0x2212);
    const bool typing = std::all_of(input.begin(), input.end(), [&](QChar c) { return allowed.contains(c); });
    return typing ? QValidator::Intermediate : QValidator::Invalid;
}

void NumberBox::fixup(QString &input) const
{
    input = doubleToText(m_value);
}

} // namespace toolkit
