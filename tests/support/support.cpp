#include "support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace testing_support {

void MessageRecorder::show(const QString &title, const QString &text)
{
    lastTitle = title;
    texts.append(text);
    if (whileOpen)
        whileOpen(text);
}

MessageRecorder &messages()
{
    static MessageRecorder recorder;
    return recorder;
}

void processEvents(int milliseconds)
{
    QApplication::processEvents();
    QTest::qWait(milliseconds);
    QApplication::processEvents();
}

void useLocale(const QLocale &locale)
{
    QLocale::setDefault(locale);
}

QColor pixelAt(const QImage &image, QPointF pixel)
{
    return image.pixelColor(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    processEvents();
}

void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    ASSERT_EQ(box->text(), text);
}

void WidgetTest::SetUp()
{
    messages().texts.clear();
    messages().lastTitle.clear();
    messages().whileOpen = nullptr;
    toolkit::MessageBox::replace(&messages());
    useLocale(QLocale(QLocale::Italian, QLocale::Italy));
}

void WidgetTest::TearDown()
{
    processEvents();
    toolkit::MessageBox::replace(&messages());
    useLocale(QLocale::c());
}

} // namespace testing_support
