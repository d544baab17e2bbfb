#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// The desktop program, the part of MORVELTA that shows windows, is a module
// that the executable loads when it starts them (app/desktopmodule.h), so
// that the command line's export starts without the widget library. This is
// what the executable hands it.
struct DesktopStart {
    // The program's own argc and argv: the application object keeps them.
    int *argc = nullptr;
    char **argv = nullptr;
    // The lesson to start with, none when empty, and its name's bytes.
    QString lesson;
    QByteArray lessonNative;
};

// The module's one entry point, by its C name (kDesktopEntry): it starts the
// application object, the windows and their event loop, and returns the
// program's exit status.
using DesktopEntry = int (*)(const DesktopStart &start);
inline constexpr const char *kDesktopEntry = "morvelta_desktop";

} // namespace app
