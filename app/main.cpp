#include "app/commandline.h"
#include "app/export.h"
#include "app/registry.h"
#include "app/start.h"
#include "document/texts.h"
#include "toolkit/translation.h"

#include <QApplication>

#include <cstdio>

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

    QApplication application(argc, argv);
    // All the program's words are Italian: Qt's own dialogs speak it too.
    toolkit::speakItalian();
    // Numbers follow the user's regional settings: QLocale() is the system locale.
    app::Registry registry;
    app::start(registry, invocation.lesson, invocation.lessonNative);
    return QApplication::exec();
}
