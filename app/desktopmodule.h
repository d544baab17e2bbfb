#pragma once

#include "app/desktop.h"

#include <QString>

#include <variant>

namespace app {

// Where the desktop module lies: at a fixed place relative to the executable
// itself (MORVELTA_DESKTOP_MODULE, set by the build: the same from the build
// folder as once installed), never in the working folder nor anywhere the
// environment could name. Empty when the executable cannot be found.
QString desktopModulePath();

// The module's entry, loaded from there; or what stops it loading, as one
// line for the user.
std::variant<DesktopEntry, QString> loadDesktop();

} // namespace app
