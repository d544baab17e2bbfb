/*
 * Picks the first window: the plot window when a given lesson can be read, otherwise the title
 * window. The shorter overload encodes the path and calls the longer one, which reads the file by
 * its bytes.
 */
#include "app/start.h"

#include "app/identity.h"
#include "app/registry.h"
#include "lesson/lesson.h"
#include "windows/form1.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QFile>

namespace app {

void start(Registry &registry, const QString &lessonPath)
{
    start(registry, lessonPath, QFile::encodeName(lessonPath));
}

void start(Registry &registry, const QString &lessonPath, const QByteArray &lessonNative)
{
    if (!lessonPath.isEmpty() || !lessonNative.isEmpty()) {
        const lesson::ReadResult read = lesson::readNativeFile(lessonNative);
        if (const auto *opened = std::get_if<lesson::Lesson>(&read)) {
            windows::Form4 &plot = registry.form4();
            plot.loadLesson(*opened, lessonPath);
            // Identity comes before showing, so that the event filter that sets the icon is in
            // place for the first paint.
            identifyToDesktop(&plot);
            registry.showSetUp(windows::WindowName::Form4);
            return;
        }
        identifyToDesktop(&registry.form1());
        windows::tell(document::text::lessonRefused(lessonPath, std::get<lesson::Error>(read)));
    } else {
        identifyToDesktop(&registry.form1());
    }
    registry.show(windows::WindowName::Form1);
}

} // namespace app
