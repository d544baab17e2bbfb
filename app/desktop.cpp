#include "app/desktop.h"

#include "app/registry.h"
#include "app/start.h"
#include "toolkit/translation.h"

#include <QApplication>

// The entry of the desktop module (app/CMakeLists.txt): the only name it
// exports.
extern "C" Q_DECL_EXPORT int morvelta_desktop(const app::DesktopStart &start)
{
    QApplication application(*start.argc, start.argv);
    // All the program's words are Italian: Qt's own dialogs speak it too.
    toolkit::speakItalian();
    // Numbers follow the user's regional settings: QLocale() is the system locale.
    app::Registry registry;
    app::start(registry, start.lesson, start.lessonNative);
    return QApplication::exec();
}
