#pragma once

#include "toolkit/messagebox.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace testing_support {

// Stands in for the message box: records every text and returns at once, as a
// user pressing OK would. A test may act while a box is "open".
class MessageRecorder final : public toolkit::MessageBox {
public:
    void show(const QString &title, const QString &text) override;

    QStringList texts;
    QString lastTitle;
    std::function<void(const QString &)> whileOpen;
};

MessageRecorder &messages();

// Lets queued events, activations and paints through.
void processEvents(int milliseconds = 0);

// Sets the regional settings for the rest of a test.
void useLocale(const QLocale &locale);

QColor pixelAt(const QImage &image, QPointF pixel);

// A click with the mouse, and the events it leads to.
void click(QAbstractButton *button);
// Replaces a box's text the way a user does: focus, select all, delete, type.
void retype(QLineEdit *box, const QString &text);

// A widget test starts with the message recorder cleared and the Italian
// regional settings, and leaves the C settings behind.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testing_support
