#include "app/identity.h"
#include "app/registry.h"
#include "windows/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Numbers follow the user's regional settings: QLocale() is the system locale.
    app::Registry &registry = app::registry();
    app::identifyToDesktop(&registry.form1());
    registry.show(registry.form1());
    const int status = QApplication::exec();
    registry.reset();
    return status;
}
