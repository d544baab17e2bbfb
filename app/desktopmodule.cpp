#include "app/desktopmodule.h"

#include "document/texts.h"
#include "toolkit/modulepath.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace app {

QString desktopModulePath()
{
    return toolkit::besideProgram(QStringLiteral(MORVELTA_DESKTOP_MODULE));
}

std::variant<DesktopEntry, QString> loadDesktop()
{
    const QString path = desktopModulePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return document::text::windowsMissing(path.isEmpty() ? QStringLiteral(MORVELTA_DESKTOP_MODULE) : path);
    // Its own symbols stay its own; what it calls is bound as it is called,
    // as in the executable.
    void *module = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr)
        return document::text::windowsNotLoaded(path, QString::fromLocal8Bit(dlerror()));
    void *entry = dlsym(module, kDesktopEntry);
    if (entry == nullptr)
        return document::text::windowsNotLoaded(path, QString::fromLocal8Bit(dlerror()));
    return reinterpret_cast<DesktopEntry>(entry);
}

} // namespace app
