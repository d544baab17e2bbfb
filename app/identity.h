#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace app {

// The name of the program's desktop entry, its AppStream id and its icon's name.
QString desktopId();

// The program's icon, from the PNG sizes built into the program.
QIcon programIcon();

// How the program presents itself to the desktop: its name (the window class
// on X11), the desktop entry that launches it and its icon, so that a task bar
// groups its four windows under the launcher's entry and icon. The display
// name stays unset: Qt would append it to every window caption, and the
// captions are the windows' own. Given the first window, the icon is set once
// that window has painted its first frame, so that it appears sooner.
void identifyToDesktop(QWidget *firstWindow = nullptr);

} // namespace app
