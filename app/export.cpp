#include "app/export.h"

#include "lesson/lesson.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/gifwriter.h"
#include "toolkit/savedialog.h"
#include "document/constructionshow.h"
#include "document/lessondrawing.h"
#include "document/picturetext.h"
#include "document/texts.h"
#include "document/tracingdata.h"
#include "document/tracings.h"

#include <QApplication>
#include <QFileInfo>
#include <QPalette>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace app {

namespace {

// What the plot window saves, with what its pictures say of themselves. An
// export has no screen: its pixels are square.
template <toolkit::ImageFormat format> bool write(toolkit::Drawing &drawing, const QString &path)
{
    return toolkit::saveDrawing(drawing, path, format, document::pictureText(drawing.model()));
}

// The numbers of its visible tracings, as the plot window saves them. Not
// const: every format's writer takes the drawing alike.
// cppcheck-suppress constParameterCallback
bool writeTable(toolkit::Drawing &drawing, const QString &path)
{
    return toolkit::saveFile(path, document::tracingCsv(drawing.model()));
}

// The construction of a tracing, one frame a step, as the plot window's
// player shows it in a window of the drawing's size and the program's font.
bool writeAnimation(const toolkit::Drawing &drawing, const QString &path, const AnimationChoice &choice)
{
    const toolkit::DrawingModel &model = drawing.model();
    std::optional<std::size_t> index;
    if (choice.tracing) {
        const std::vector<document::NumberedTracing> tracings = document::tracingsOf(model);
        const auto named = std::find_if(tracings.begin(), tracings.end(), [&](const document::NumberedTracing &t) {
            return t.number == *choice.tracing;
        });
        if (named != tracings.end())
            index = named->index;
    } else if (const auto last = document::lastTracing(drawing)) {
        index = last->index;
    }
    if (!index)
        return false;
    return toolkit::saveGif(path, document::constructionAnimation(model, *index, drawing.logicalSize(),
                                                                  drawing.background(), drawing.foreground(),
                                                                  choice.speed, document::PlayerLook::Normal,
                                                                  QApplication::font()));
}

// Not const: every format's writer takes the drawing alike.
// cppcheck-suppress constParameterCallback
bool writeLastAnimation(toolkit::Drawing &drawing, const QString &path)
{
    return writeAnimation(drawing, path, {});
}

// An export writes what it was asked for and nothing else: Qt's own remarks
// (a missing runtime folder, a platform's limits) are not the program's.
void onlyFatal(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        qt_message_output(type, context, text);
}

} // namespace

const std::vector<OutputFormat> &outputFormats()
{
    static const std::vector<OutputFormat> formats = {
        {QStringLiteral(".png"), write<toolkit::ImageFormat::Png>, false},
        {QStringLiteral(".svg"), write<toolkit::ImageFormat::Svg>, false},
        {QStringLiteral(".pdf"), write<toolkit::ImageFormat::Pdf>, true},
        {QStringLiteral(".csv"), writeTable, false},
        {QStringLiteral(".gif"), writeLastAnimation, true},
    };
    return formats;
}

QStringList writableSuffixes()
{
    QStringList suffixes;
    for (const OutputFormat &format : outputFormats()) {
        if (format.write != nullptr)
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
    const OutputFormat *format = formatOf(output);
    if (format == nullptr)
        return document::text::unknownFormat(QFileInfo(output).fileName(), writableSuffixes());
    if (format->write == nullptr)
        return document::text::formatNotYet(format->suffix, writableSuffixes());
    return std::nullopt;
}

Outcome exportLesson(const QString &lessonPath, const QString &output, QSize size)
{
    return exportLesson(lessonPath, output, size, {});
}

Outcome exportLesson(const QString &lessonPath, const QString &output, QSize size, const AnimationChoice &choice)
{
    if (const std::optional<QString> refused = formatRefused(output))
        return {kWrongUsage, *refused};
    const lesson::ReadResult read = lesson::readFile(lessonPath);
    if (const auto *error = std::get_if<lesson::Error>(&read))
        return {kFailed, document::text::lessonRefused(lessonPath, *error)};

    // The plot window's surface takes its colours from the palette, so does this drawing.
    toolkit::Drawing drawing;
    drawing.setTarget(size, 1.0);
    const QPalette palette = QApplication::palette();
    drawing.setColours(palette.color(QPalette::Window).rgba(), palette.color(QPalette::WindowText).rgba());
    document::showLesson(drawing, std::get<lesson::Lesson>(read));
    if (formatOf(output)->write == writeLastAnimation) {
        if (choice.tracing) {
            const auto tracings = document::tracingsOf(drawing.model());
            if (std::none_of(tracings.begin(), tracings.end(),
                             [&](const document::NumberedTracing &t) { return t.number == *choice.tracing; }))
                return {kFailed, document::text::noSuchTracing(*choice.tracing)};
        } else if (!document::lastTracing(drawing)) {
            return {kFailed, document::text::kNothingToAnimate};
        }
        if (!writeAnimation(drawing, output, choice))
            return {kFailed, document::text::notWritten(output)};
        return {};
    }
    if (!formatOf(output)->write(drawing, output))
        return {kFailed, document::text::notWritten(output)};
    return {};
}

namespace {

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

} // namespace

int runExport(char *program, const QString &lessonPath, const QString &output, QSize size,
              const AnimationChoice &choice)
{
    // No window and no display: the offscreen platform, and none of Qt's own
    // options, which could name another.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(onlyFatal);
    int argc = 1;
    char *argv[] = {program, nullptr};
    const QApplication application(argc, argv);
    const Outcome outcome = exportLesson(lessonPath, output, size, choice);
    if (outcome.status != kSucceeded)
        std::fprintf(stderr, "morvelta: %s\n", outcome.complaint.toLocal8Bit().constData());
    // A PDF's lines have started fontconfig: taking Qt down frees what it holds.
    const OutputFormat *format = formatOf(output);
    if (format == nullptr || !format->usesFonts)
        leave(outcome.status);
    return outcome.status;
}

} // namespace app
