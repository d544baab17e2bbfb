#pragma once

#include <QAbstractSpinBox>

#include <functional>

namespace toolkit {

// A spin box for a double in the user's regional format: it accepts any
// text that the program reads as a number (isNumeric) within its range,
// keeps the number exactly as read, and shows a number set from outside as
// doubleToText writes it. Its arrows and Page Up/Down step it through the
// stepper it is given (one step or ten), which rounds as its owner wants.
class NumberBox final : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);

    void setRange(double lowest, double highest);
    double lowest() const { return m_lowest; }
    double highest() const { return m_highest; }
    // The value after steps from a value; by default steps of 1.
    void setStepper(std::function<double(double from, int steps)> stepper) { m_stepper = std::move(stepper); }

    double value() const { return m_value; }
    // Shows the value; valueChanged only when it differs.
    void setValue(double value);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;

signals:
    void valueChanged(double value);

protected:
    StepEnabled stepEnabled() const override;

private:
    void typed(const QString &text);
    bool takes(const QString &text, double *number = nullptr) const;

    double m_lowest = 0;
    double m_highest = 0;
    double m_value = 0;
    std::function<double(double, int)> m_stepper;
};

} // namespace toolkit
