/*
 * Turns the words of a command line into one Invocation, or into a complaint about the first thing
 * found wrong. argumentsOf and nativeArgumentsOf make two lists, decoded text and raw bytes, that
 * share their indexes. parseCommandLine lets the parser work on the text, then uses nativeOf to go
 * back to the bytes of the file names. Help and version are settled first, then a run without an
 * export, then an export with its options. Nothing here opens a lesson or writes an output, and
 * the functions keep no state between calls.
 */
#include "app/commandline.h"

#include "app/export.h"
#include "document/picturechoices.h"
#include "document/texts.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace app {

namespace {

// Refusals in parseCommandLine leave through a fresh Invocation, so a lesson, output or size
// already filled in never travels with a complaint.
Invocation wrongUsage(const QString &complaint)
{
    Invocation wrong;
    wrong.action = Invocation::Action::WrongUsage;
    wrong.complaint = complaint;
    return wrong;
}

// A file manager may hand over a file as a URL.
QString localPath(const QString &argument)
{
    if (argument.startsWith(QLatin1String("file:"))) {
        QString local = QUrl(argument).toLocalFile();
        if (!local.isEmpty())
            return local;
    }
    return argument;
}

// On failure size is left untouched; the caller has to look at the result before using it.
bool readSize(const QString &text, QSize &size)
{
    // Five digits at most keep toInt from overflowing. The anchors refuse signs, spaces and units,
    // so 800x600 and 800X600 pass while 800x600px does not.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    // The pattern still lets through 0x600 and 99999x10; this refuses both. 8192x8192 is the
    // largest size accepted.
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return false;
    size = QSize(width, height);
    return true;
}

// An option as the user wrote it, up to its value: the parser gives its
// name alone, and a single dash and a double dash alike.
QString asGiven(const QStringList &arguments, const QString &name)
{
    // Index 0 is the program's name, which is not an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        for (const QString &dashes : {QStringLiteral("--"), QStringLiteral("-")}) {
            QString option = dashes + name;
            // The '=' has to follow the whole name, so a longer option that merely begins with it
            // does not match. For the name foo, -foo=3 gives back -foo, without the value.
            if (argument == option || argument.startsWith(option + QLatin1Char('=')))
                return option;
        }
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The bytes of the argument that gave this value.
QByteArray nativeOf(const QString &value, const QStringList &arguments, const QList<QByteArray> &native,
                    bool isOptionValue)
{
    // Text and bytes are paired by index, which means something only when the lists are equally
    // long. With the default empty native, the name is encoded from its text at the end.
    if (native.size() == arguments.size()) {
        // The search runs backwards because the parser's value() gives the last value of a
        // repeated option. Stopping before 0 skips the program's name and keeps arguments[i - 1]
        // in range.
        for (qsizetype i = arguments.size() - 1; i > 0; --i) {
            if (isOptionValue) {
                const QString &argument = arguments[i];
                for (const char *option : {"--export=", "-export="}) {
                    const QLatin1String prefix(option);
                    // The prefix is plain ASCII, as many bytes as characters, so one count cuts
                    // both forms: for --export=a.png, 9 come off the text and 9 off the bytes.
                    if (argument.startsWith(prefix) && argument.mid(prefix.size()) == value)
                        return native[i].mid(prefix.size());
                }
                // The value may also be a word of its own, after --export or -export; its bytes
                // are then the whole argument.
                if ((arguments[i - 1] == QLatin1String("--export") || arguments[i - 1] == QLatin1String("-export"))
                    && arguments[i] == value)
                    return native[i];
            } else if (arguments[i] == value) {
                return native[i];
            }
        }
    }
    return QFile::encodeName(value);
}

// The outputs that --frame, --background and --legend apply to.
bool isPicture(const QString &output)
{
    // Only what follows the last dot counts, in any case: plot.v2.PNG is a picture, while .gif and
    // .csv outputs are not.
    const QString suffix = QFileInfo(output).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("svg") || suffix == QLatin1String("pdf");
}

} // namespace

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

// Keeps the order and count of argumentsOf, which nativeOf relies on to find the bytes of a
// decoded argument.
QList<QByteArray> nativeArgumentsOf(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

bool hasGraphicalSession(const QStringList &arguments)
{
    // A variable that is set but empty counts as absent. No connection is tried: a name in the
    // environment is enough for a yes.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    for (const QString &argument : arguments) {
        // Words after a bare -- are file names, even one spelled -platform.
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform")
            || argument.startsWith(QLatin1String("-platform=")) || argument.startsWith(QLatin1String("--platform=")))
            return true;
    }
    return false;
}

// The order of the checks decides which complaint the user sees, since the first one returns.
// Options are judged together with the output's format, so formatRefused has to pass before their
// values are read.
Invocation parseCommandLine(const QStringList &arguments, const QList<QByteArray> &native)
{
    QCommandLineParser parser;
    // Qt's own options are words after a single dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption exportTo(QStringLiteral("export"), QString(), QStringLiteral("USCITA"));
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("LARGHEZZAxALTEZZA"));
    const QCommandLineOption tracing(QStringLiteral("tracing"), QString(), QStringLiteral("N"));
    const QCommandLineOption speed(QStringLiteral("speed"), QString(), QStringLiteral("S"));
    const QCommandLineOption frame(QStringLiteral("frame"), QString(), QStringLiteral("curves|field"));
    const QCommandLineOption background(QStringLiteral("background"), QString(), QStringLiteral("white|screen"));
    const QCommandLineOption legend(QStringLiteral("legend"));
    parser.addOptions({help, version, exportTo, size, tracing, speed, frame, background, legend});
    // Declaring these with a value makes the parser take the next word along with them. In "-style
    // fusion a b", fusion is the style's value and only a and b are left as positional arguments.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet",
                             "session", "qmljsdebugger"})
        parser.addOption(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("valore")));
    // These take no value, so the word after them stays a positional argument.
    for (const char *name : {"reverse", "nograb", "dograb", "sync", "widgetcount"})
        parser.addOption(QCommandLineOption(QLatin1String(name)));

    // parse() only reports failure, where process() would print a message and end the program
    // itself.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return wrongUsage(document::text::unknownOption(asGiven(arguments, unknown.constFirst())));
        }
        // The only other failure: an option that takes a value came last.
        return wrongUsage(document::text::missingValue(arguments.constLast()));
    }
    // Asked for help, the run ignores misused options and wrong values further on, but an unknown
    // option has already been refused above.
    if (parser.isSet(help)) {
        Invocation asked;
        asked.action = Invocation::Action::Help;
        return asked;
    }
    if (parser.isSet(version)) {
        Invocation asked;
        asked.action = Invocation::Action::Version;
        return asked;
    }

    const QStringList positional = parser.positionalArguments();
    Invocation invocation;
    // Without an export, options that only shape one are refused instead of being silently
    // dropped. The action stays Start, and no positional argument leaves the lesson empty.
    if (!parser.isSet(exportTo)) {
        if (parser.isSet(size))
            return wrongUsage(document::text::kSizeWithoutExport);
        if (parser.isSet(tracing) || parser.isSet(speed))
            return wrongUsage(document::text::kTracingOrSpeedWithoutGif);
        if (parser.isSet(frame) || parser.isSet(background) || parser.isSet(legend))
            return wrongUsage(document::text::kPictureOptionsWithoutExport);
        if (positional.size() > 1)
            return wrongUsage(document::text::kOneLessonAtATime);
        if (!positional.isEmpty()) {
            invocation.lesson = localPath(positional.constFirst());
            // If localPath changed the argument, its original bytes spell a URL and not a file
            // name, so the bytes are made from the decoded path instead.
            invocation.lessonNative = invocation.lesson == positional.constFirst()
                                          ? nativeOf(invocation.lesson, arguments, native, false)
                                          : QFile::encodeName(invocation.lesson);
        }
        return invocation;
    }

    if (positional.size() != 1)
        return wrongUsage(document::text::kExportNeedsOne);
    invocation.action = Invocation::Action::Export;
    invocation.output = parser.value(exportTo);
    invocation.outputNative = nativeOf(invocation.output, arguments, native, true);
    invocation.lesson = localPath(positional.constFirst());
    invocation.lessonNative = invocation.lesson == positional.constFirst()
                                  ? nativeOf(invocation.lesson, arguments, native, false)
                                  : QFile::encodeName(invocation.lesson);
    // Refuses an empty output, a folder or a suffix that cannot be written, before the lesson is
    // read at all.
    if (const std::optional<QString> refused = formatRefused(invocation.output))
        return wrongUsage(*refused);
    if (parser.isSet(size)) {
        QSize asked;
        if (!readSize(parser.value(size), asked))
            return wrongUsage(document::text::badSize(parser.value(size), kLargestSide));
        invocation.size = asked;
    }
    if (parser.isSet(tracing) || parser.isSet(speed)) {
        if (!invocation.output.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            return wrongUsage(document::text::kTracingOrSpeedWithoutGif);
    }
    if (parser.isSet(tracing)) {
        bool ok = false;
        // Words, an empty value and numbers too large for a long long all clear ok. Whether the
        // lesson has a tracing of this number is found out later, by exportLesson.
        const long long number = parser.value(tracing).toLongLong(&ok);
        if (!ok || number < 1)
            return wrongUsage(document::text::badTracing(parser.value(tracing)));
        invocation.tracing = number;
    }
    if (parser.isSet(speed)) {
        bool ok = false;
        // A failed toInt stores 0 here, but the refusal below returns another Invocation. Both
        // bounds are allowed, 1 and 60; without the option the pace stays 15.
        invocation.speed = parser.value(speed).toInt(&ok);
        if (!ok || invocation.speed < kSlowestSpeed || invocation.speed > kFastestSpeed)
            return wrongUsage(document::text::badSpeed(parser.value(speed)));
    }
    if (parser.isSet(frame) || parser.isSet(background) || parser.isSet(legend)) {
        // An animation shows the window as it is, a table has no picture.
        if (!isPicture(invocation.output))
            return wrongUsage(document::text::kPictureOptionsNotForFormat);
    }
    if (parser.isSet(frame)) {
        // An unknown name comes back as an empty optional, so it is refused and does not fall back
        // to the default framing.
        const std::optional<toolkit::Framing> framing = document::framingNamed(parser.value(frame));
        if (!framing)
            return wrongUsage(document::text::badFrame(parser.value(frame)));
        invocation.picture.framing = *framing;
    }
    if (parser.isSet(background)) {
        const std::optional<toolkit::PageBackground> chosen = document::backgroundNamed(parser.value(background));
        if (!chosen)
            return wrongUsage(document::text::badBackground(parser.value(background)));
        invocation.picture.background = *chosen;
    }
    // Can be true only for a png, svg or pdf output: the check on isPicture has already turned
    // away a legend for the other formats.
    invocation.picture.legend = parser.isSet(legend);
    return invocation;
}

} // namespace app
