#include "app/commandline.h"
#include "app/desktopmodule.h"
#include "app/export.h"
#include "document/texts.h"

#include <cstdio>
#include <variant>

int main(int argc, char *argv[])
{
    // The command line first: help, version and exports need no display.
    const QStringList arguments = app::argumentsOf(argc, argv);
    const app::Invocation invocation = app::parseCommandLine(arguments, app::nativeArgumentsOf(argc, argv));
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
        return app::runExport(argv[0], invocation.lesson, invocation.lessonNative, invocation.output,
                              invocation.outputNative, invocation.size, {invocation.tracing, invocation.speed},
                              invocation.picture);
    case app::Invocation::Action::Start:
        break;
    }
    // Without a display Qt would end the program with its own lines.
    if (!app::hasGraphicalSession(arguments)) {
        std::fprintf(stderr, "morvelta: %s\n", document::text::kNeedsDisplay.toLocal8Bit().constData());
        return app::kFailed;
    }

    // The windows come from the desktop module: only a run that shows them
    // loads the widget library.
    const std::variant<app::DesktopEntry, QString> desktop = app::loadDesktop();
    if (const auto *complaint = std::get_if<QString>(&desktop)) {
        std::fprintf(stderr, "morvelta: %s\n", complaint->toLocal8Bit().constData());
        return app::kFailed;
    }
    return std::get<app::DesktopEntry>(desktop)({&argc, argv, invocation.lesson, invocation.lessonNative});
}
