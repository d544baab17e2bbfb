// Writes the default lesson for the start-up benchmark to export: the plot
// window's drawing on the program's shortest road, saved as the plot window
// saves a lesson. The road: the calibration bar moved once, to the first ratio
// the window accepts (0,55), "OK - continua", "AVANTI" with the default
// constants, and the plot window's first drawing (its axes and one tracing).
// With a count, "TRACCIA" is pressed until the drawing holds that many
// tracings of the same constants (the export benchmark's larger lesson). It
// runs on the offscreen platform and shows nothing.
//
//   morvelta-default-lesson FILE.morvelta [TRACINGS]

#include "app/registry.h"
#include "lesson/lesson.h"
#include "toolkit/savedialog.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>

namespace {

// Window switches arrive through the event loop; a road that is not done in
// a few seconds never will be.
bool settlesOn(const app::Registry &registry, const toolkit::Window &window)
{
    const QDeadlineTimer deadline(5000);
    while (registry.current() != &window && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return registry.current() == &window;
}

} // namespace

int main(int argc, char *argv[])
{
    const int tracings = argc == 3 ? std::atoi(argv[2]) : 1;
    if ((argc != 2 && argc != 3) || tracings < 1) {
        std::fputs("usage: morvelta-default-lesson FILE.morvelta [TRACINGS]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    app::Registry registry;

    windows::Form2 &calibration = registry.form2();
    registry.show(windows::WindowName::Form2);
    if (!settlesOn(registry, calibration))
        return 1;
    calibration.HScroll1->setValue(calibration.HScroll1->value() + 1);
    calibration.Command1_Click();
    windows::Form3 &constants = registry.form3();
    if (!settlesOn(registry, constants))
        return 1;
    constants.Command2_Click();
    windows::Form4 &plot = registry.form4();
    if (!settlesOn(registry, plot))
        return 1;
    for (int i = 1; i < tracings; ++i)
        plot.Command5_Click();

    if (!toolkit::writeWhole(QByteArray(argv[1]), lesson::write(plot.lesson())).ok()) {
        std::fprintf(stderr, "morvelta-default-lesson: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
