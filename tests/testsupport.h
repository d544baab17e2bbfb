#pragma once

#include "toolkit/messagebox.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace testing_support {

// Stands in for the message box: records every text and returns at once, as a
// user pressing OK would. A test may act while a box is "open".
class MessageRecorder final : public toolkit::MessageBox {
public:
    void show(const QString &text) override;

    QStringList texts;
    std::function<void(const QString &)> whileOpen;
};

MessageRecorder &messages();

// Lets queued events, activations and paints through.
void processEvents(int milliseconds = 0);

// Each widget test starts from a program with no window yet, the message
// recorder cleared and the Italian regional settings.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Sets the regional settings for the rest of a test.
void useLocale(const QLocale &locale);

QColor pixelAt(const QImage &image, QPointF pixel);

// The state in which the plot window is first opened on the usual road: the
// ratio 0.55 and the default constants 86, 55, 112 and -27 accepted.
void acceptDefaultConstants();

} // namespace testing_support
