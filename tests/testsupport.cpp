/*
 * Gives each program test a clean start in state the whole process shares: the registry, the one
 * message recorder and the default locale. TearDown resets the registry and lets pending events
 * run before it leaves the C locale.
 */
#include "testsupport.h"

#include "app/registry.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include <QApplication>
#include <QTest>

namespace testing_support {

void MessageRecorder::show(const QString &text)
{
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

void ProgramTest::SetUp()
{
    app::registry().reset();
    messages().texts.clear();
    // A callback left by an earlier test could refer to locals that are gone.
    messages().whileOpen = nullptr;
    toolkit::MessageBox::replace(&messages());
    useLocale(QLocale(QLocale::Italian, QLocale::Italy));
}

void ProgramTest::TearDown()
{
    app::registry().reset();
    processEvents();
    toolkit::MessageBox::replace(&messages());
    useLocale(QLocale::c());
}

QColor pixelAt(const QImage &image, QPointF pixel)
{
    // The cast cuts the fraction off: (10.9, 3.2) reads pixel (10, 3).
    return image.pixelColor(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
}

void acceptDefaultConstants()
{
    app::registry().form2().Incr = 0.55;
    windows::Form3 &constants = app::registry().form3();
    constants.VALa = 86.0;
    constants.VALb = 55.0;
    constants.VALc = 112.0;
    constants.VALd = -27.0;
}

} // namespace testing_support
