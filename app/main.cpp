#include "app/identity.h"
#include "app/registry.h"
#include "windows/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Numbers follow the user's regional settings: QLocale() is the system locale.
    app::Registry registry;
    app::identifyToDesktop(&registry.form1());
    registry.show(windows::WindowName::Form1);
    return QApplication::exec();
}
