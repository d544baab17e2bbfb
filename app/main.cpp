#include "app/commandline.h"
#include "app/export.h"
#include "app/registry.h"
#include "app/start.h"
#include "document/texts.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The command line first: help, version and exports need no display.
    const app::Invocation invocation = app::parseCommandLine(app::argumentsOf(argc, argv));
    switch (invocation.action) {
    case app::Invocation::Action::Help:
        std::fputs(document::text::commandLineHelp(app::writableSuffixes()).toLocal8Bit().constData(), stdout);
        return app::kSucceeded;
    case app::Invocation::Action::Version:
        std::printf("morvelta %s\n", MORVELTA_VERSION);
        return app::kSucceeded;
    case app::Invocation::Action::WrongUsage:
        std::fprintf(stderr, "morvelta: %s\n", invocation.complaint.toLocal8Bit().constData());
        return app::kWrongUsage;
    case app::Invocation::Action::Export:
        return app::runExport(argv[0], invocation.lesson, invocation.output, invocation.size,
                              {invocation.tracing, invocation.speed});
    case app::Invocation::Action::Start:
        break;
    }

    QApplication application(argc, argv);
    // Numbers follow the user's regional settings: QLocale() is the system locale.
    app::Registry registry;
    app::start(registry, invocation.lesson);
    return QApplication::exec();
}
