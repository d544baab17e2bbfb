#include "app/export.h"

#include "lesson/lesson.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/gifwriter.h"
#include "toolkit/picturefit.h"
#include "toolkit/safefile.h"
#include "document/constructionshow.h"
#include "document/lessondrawing.h"
#include "document/picturefile.h"
#include "document/picturetext.h"
#include "document/texts.h"
#include "document/tracingdata.h"
#include "document/tracings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace app {

namespace {

// What the plot window saves, with what its pictures say of themselves,
// through the one path the window takes too (document/picturefile.h).
template <toolkit::ImageFormat format>
QByteArray picture(toolkit::Drawing &drawing, std::optional<QSize> size, const AnimationChoice & /*choice*/,
                   const toolkit::PictureChoice &look)
{
    return document::pictureFile(drawing, format, document::pictureText(drawing.model(), look), size);
}

// The numbers of its visible tracings, as the plot window saves them. Not
// const: every format's writer takes the drawing alike.
// cppcheck-suppress constParameterCallback
QByteArray table(toolkit::Drawing &drawing, std::optional<QSize> /*size*/, const AnimationChoice & /*choice*/,
                 const toolkit::PictureChoice & /*look*/)
{
    return document::tracingCsv(drawing.model());
}

// The tracing an animation shows: the one named, or the last visible one.
std::optional<std::size_t> animatedTracing(const toolkit::Drawing &drawing, const AnimationChoice &choice)
{
    if (!choice.tracing) {
        const auto last = document::lastTracing(drawing);
        return last ? std::optional(last->index) : std::nullopt;
    }
    const std::vector<document::NumberedTracing> tracings = document::tracingsOf(drawing.model());
    const auto named = std::find_if(tracings.begin(), tracings.end(),
                                    [&](const document::NumberedTracing &t) { return t.number == *choice.tracing; });
    return named != tracings.end() ? std::optional(named->index) : std::nullopt;
}

// The construction of a tracing, one frame a step, as the plot window's
// player shows it in a window of the drawing's size and the program's font.
// Not const: every format's writer takes the drawing alike.
// cppcheck-suppress constParameterCallback
QByteArray animation(toolkit::Drawing &drawing, std::optional<QSize> /*size*/, const AnimationChoice &choice,
                     const toolkit::PictureChoice & /*look*/)
{
    const std::optional<std::size_t> index = animatedTracing(drawing, choice);
    if (!index)
        return {};
    return toolkit::encodeGif(document::constructionAnimation(drawing.model(), *index, drawing.logicalSize(),
                                                             drawing.background(), drawing.foreground(),
                                                             choice.speed, document::PlayerLook::Normal,
                                                             QGuiApplication::font()))
        .value_or(QByteArray());
}

// An export writes what it was asked for and nothing else: Qt's own remarks
// (a missing runtime folder, a platform's limits) are not the program's.
void onlyFatal(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        qt_message_output(type, context, text);
}

} // namespace

ScreenColours screenColours()
{
    if (qGuiApp == nullptr)
        return {};
    const QPalette palette = QGuiApplication::palette();
    return {palette.color(QPalette::Window).rgba(), palette.color(QPalette::WindowText).rgba()};
}

const std::vector<OutputFormat> &outputFormats()
{
    static const std::vector<OutputFormat> formats = {
        {QStringLiteral(".png"), picture<toolkit::ImageFormat::Png>, false},
        {QStringLiteral(".svg"), picture<toolkit::ImageFormat::Svg>, false},
        {QStringLiteral(".pdf"), picture<toolkit::ImageFormat::Pdf>, true},
        {QStringLiteral(".csv"), table, false},
        {QStringLiteral(".gif"), animation, true},
    };
    return formats;
}

QStringList writableSuffixes()
{
    QStringList suffixes;
    for (const OutputFormat &format : outputFormats()) {
        if (format.contents != nullptr)
            suffixes << format.suffix;
    }
    return suffixes;
}

namespace {

const OutputFormat *formatOf(const QString &output)
{
    const QString suffix = QLatin1Char('.') + QFileInfo(output).suffix().toLower();
    const std::vector<OutputFormat> &formats = outputFormats();
    const auto found = std::find_if(formats.begin(), formats.end(),
                                    [&suffix](const OutputFormat &format) { return format.suffix == suffix; });
    return found != formats.end() ? &*found : nullptr;
}

} // namespace

std::optional<QString> formatRefused(const QString &output)
{
    if (output.isEmpty())
        return document::text::kEmptyOutput;
    const OutputFormat *format = formatOf(output);
    if (format == nullptr) {
        // A folder has no format: it is named as given.
        if (output.endsWith(QLatin1Char('/')) || toolkit::fileStatus(output).kind == toolkit::FileKind::Folder)
            return document::text::outputIsAFolder(output);
        return document::text::unknownFormat(QFileInfo(output).fileName(), writableSuffixes());
    }
    if (format->contents == nullptr)
        return document::text::formatNotYet(format->suffix, writableSuffixes());
    return std::nullopt;
}

Outcome exportLesson(const QString &lessonPath, const QString &output, std::optional<QSize> size,
                     const AnimationChoice &choice, const toolkit::PictureChoice &look)
{
    return exportLesson(lessonPath, toolkit::nativeName(lessonPath), output, toolkit::nativeName(output), size,
                        choice, look);
}

Outcome exportLesson(const QString &lessonPath, const QByteArray &lessonNative, const QString &output,
                     const QByteArray &outputNative, std::optional<QSize> size, const AnimationChoice &choice,
                     const toolkit::PictureChoice &look)
{
    if (const std::optional<QString> refused = formatRefused(output))
        return {kWrongUsage, *refused};
    const lesson::ReadResult read = lesson::readNativeFile(lessonNative);
    if (const auto *error = std::get_if<lesson::Error>(&read))
        return {kFailed, document::text::lessonRefused(lessonPath, *error)};
    // The output is a plain file or nothing yet, and never the lesson.
    const toolkit::FileStatus target = toolkit::fileStatus(outputNative);
    if (target.sameFileAs(toolkit::fileStatus(lessonNative)))
        return {kFailed, document::text::outputIsTheLesson(output)};

    // The plot window's surface takes its colours from the palette, so does
    // this drawing. Drawn with no image: a picture renders it anew at its
    // own size; an animation's frames take the box that its user size gives
    // it, rendered once.
    toolkit::Drawing drawing;
    const ScreenColours colours = screenColours();
    drawing.setColours(colours.window, colours.text);
    document::showLesson(drawing, std::get<lesson::Lesson>(read));
    const OutputFormat *format = formatOf(output);
    if (format->contents == animation) {
        const QSizeF user(drawing.userWidth(), drawing.userHeight());
        const QSize canvas = size ? *size : toolkit::pictureSize(user.height() / user.width());
        drawing.setTarget(toolkit::fitInside(user, canvas).size(), 1.0);
        if (!animatedTracing(drawing, choice))
            return {kFailed, choice.tracing ? document::text::noSuchTracing(*choice.tracing)
                                            : document::text::kNothingToAnimate};
    }
    const toolkit::WriteResult written =
        toolkit::writeMade(outputNative, format->contents(drawing, size, choice, look));
    if (!written)
        return {kFailed, document::text::withReason(document::text::notWritten(output),
                                                   document::text::whyNotWritten(written))};
    return {};
}

namespace {

// Fast path: bench/export.sh and bench/startup.sh (BENCHMARKS.md, item 19;
// measured again: 7 to 8 ms of a 45 to 55 ms export of one tracing).
// The run is over once the file is written. Taking Qt down after an export
// that used no font would start fontconfig only to shut it down again: the
// offscreen platform's font database asks for fontconfig's configuration
// when it is destroyed. For a PNG that is about a hundred of the three
// hundred files the run opens, and a fifth of its instructions. Nothing left
// to tear down outlives the process: the output is committed, the streams are
// flushed here. A sanitizer build still looks for leaks, as at any exit.
[[noreturn]] void leave(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

// Whether the export needs Qt's application object, and with it the
// platform plugin and the fonts: whatever draws text does (a PDF's lines, an
// animation's labels, a legend). A picture without text, or a table, needs
// none: it takes the offscreen platform's colours (screenColours()) and its
// 96 dots an inch, which a PNG records; unless the environment names what
// could give that platform other colours or another resolution (a platform
// theme, a sandbox's portal, a forced resolution or scale), which only the
// application would take.
bool needsApplication(const OutputFormat *format, const toolkit::PictureChoice &look)
{
    if (format == nullptr)
        return false; // refused before anything is drawn
    if (format->usesFonts || look.legend)
        return true;
    for (const char *name : {"QT_QPA_PLATFORMTHEME", "QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                             "QT_DPI_ADJUSTMENT_POLICY", "SNAP"}) {
        if (qEnvironmentVariableIsSet(name))
            return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) ||
           (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/flatpak-info")));
}

void report(const Outcome &outcome)
{
    if (outcome.status != kSucceeded)
        std::fprintf(stderr, "morvelta: %s\n", outcome.complaint.toLocal8Bit().constData());
}

} // namespace

int runExport(char *program, const QString &lessonPath, const QByteArray &lessonNative, const QString &output,
              const QByteArray &outputNative, std::optional<QSize> size, const AnimationChoice &choice,
              const toolkit::PictureChoice &look)
{
    qInstallMessageHandler(onlyFatal);
    const OutputFormat *format = formatOf(output);
    // No text, no application: nothing of Qt's platform is started.
    if (!needsApplication(format, look)) {
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
        // Qt's own PNG writer makes the file; with its plugins' folder
        // searched, the image writer would load every image format plugin
        // there (JPEG, GIF, icons…) to ask each whether it writes PNG.
        QCoreApplication::setLibraryPaths({});
        const Outcome outcome = exportLesson(lessonPath, lessonNative, output, outputNative, size, choice, look);
        report(outcome);
        leave(outcome.status);
    }
    // No window and no display: the offscreen platform, and none of Qt's own
    // options, which could name another.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char *argv[] = {program, nullptr};
    const QGuiApplication application(argc, argv);
    const Outcome outcome = exportLesson(lessonPath, lessonNative, output, outputNative, size, choice, look);
    report(outcome);
    // A PDF's lines have started fontconfig, and so has a legend's band:
    // taking Qt down frees what it holds.
    if (!(format->usesFonts || look.legend))
        leave(outcome.status);
    return outcome.status;
}

} // namespace app
