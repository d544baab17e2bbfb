#pragma once

#include "app/desktop.h"

#include <QString>

#include <variant>

namespace app {

// Where the desktop module lies: beside the executable (toolkit/
// modulepath.h), the way there MORVELTA_DESKTOP_MODULE. Empty when the
// executable cannot be found.
QString desktopModulePath();

// The module's entry, loaded from there; or what stops it loading, as one
// line for the user.
std::variant<DesktopEntry, QString> loadDesktop();

} // namespace app
