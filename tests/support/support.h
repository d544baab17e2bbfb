#pragma once

#include "toolkit/messagebox.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QStringList>
#include <QStyle>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QScrollBar;

namespace testing_support {

// Stands in for the message box: records every text and returns at once, as a
// user pressing OK would. A test may act while a box is "open".
class MessageRecorder final : public toolkit::MessageBox {
public:
    void show(const QString &title, const QString &text) override;
    // Notes the question to save and answers as set.
    Choice askToSave(const QString &title, const QString &question) override;

    QStringList texts;
    QString lastTitle;
    std::function<void(const QString &)> whileOpen;
    QStringList questions;
    Choice answer = Choice::Cancel;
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

// A PDF document as the outside tools read it (Debian's poppler-utils,
// which ./test.sh installs): a tool that is missing, fails or complains of
// the document fails the test. A page is rendered without antialiasing, so
// that every pixel has the colour of what covers its centre.
QImage pdfPage(const QString &path, int page, int dpi);
QString pdfText(const QString &path);
// The document information (Title, Subject, Creator, Pages, Page size, …).
QMap<QString, QString> pdfInfo(const QString &path);

// The smallest rectangle holding every pixel of exactly this colour; empty
// when there is none.
QRect boundsOf(const QImage &image, QColor colour);

// The pixels a region covers.
std::int64_t areaOf(const QRegion &region);
// How many pixels differ between two images of one size; one that lies
// outside the region fails the test (the first such, named).
int changedPixelsWithin(const QImage &before, const QImage &after, const QRegion &region);

// Collects the region of every paint event of the widgets it watches.
class PaintRecorder final : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Where a part of a scroll bar lies, as its style places it.
QRect scrollBarPart(const QScrollBar &bar, QStyle::SubControl part);

// A widget test starts with the message recorder cleared and the Italian
// regional settings, and leaves the C settings behind.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testing_support
