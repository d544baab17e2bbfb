#include "app/identity.h"

#include <QApplication>

namespace app {

QString desktopId()
{
    return QStringLiteral(MORVELTA_DESKTOP_ID);
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(desktopId()), QSize(size, size));
    return icon;
}

void identifyToDesktop()
{
    QCoreApplication::setApplicationName(QStringLiteral("morvelta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVELTA_VERSION));
    QGuiApplication::setDesktopFileName(desktopId());
    QApplication::setWindowIcon(programIcon());
}

} // namespace app
