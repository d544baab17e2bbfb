#include "app/export.h"

#include "lesson/lesson.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/picturefit.h"
#include "toolkit/savedialog.h"
#include "document/lessondrawing.h"
#include "document/picturetext.h"
#include "document/texts.h"
#include "document/tracingdata.h"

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
template <toolkit::ImageFormat format> bool write(toolkit::Drawing &drawing, const QString &path, QSize canvas)
{
    return toolkit::saveDrawing(drawing, path, format, document::pictureText(drawing.model()), 1, canvas);
}

// The numbers of its visible tracings, as the plot window saves them. Not
// const: every format's writer takes the drawing alike.
// cppcheck-suppress constParameterCallback
bool writeTable(toolkit::Drawing &drawing, const QString &path, QSize /*canvas*/)
{
    return toolkit::saveFile(path, document::tracingCsv(drawing.model()));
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

Outcome exportLesson(const QString &lessonPath, const QString &output, std::optional<QSize> size)
{
    if (const std::optional<QString> refused = formatRefused(output))
        return {kWrongUsage, *refused};
    const lesson::ReadResult read = lesson::readFile(lessonPath);
    if (const auto *error = std::get_if<lesson::Error>(&read))
        return {kFailed, document::text::lessonRefused(lessonPath, *error)};

    // The plot window's surface takes its colours from the palette, so does this drawing.
    // Drawn first with no image, then rendered once in the box that its user
    // size gives it.
    toolkit::Drawing drawing;
    const QPalette palette = QApplication::palette();
    drawing.setColours(palette.color(QPalette::Window).rgba(), palette.color(QPalette::WindowText).rgba());
    document::showLesson(drawing, std::get<lesson::Lesson>(read));
    const QSizeF user(drawing.userWidth(), drawing.userHeight());
    const QSize canvas = size ? *size : toolkit::pictureSize(user.height() / user.width());
    drawing.setTarget(toolkit::fitInside(user, canvas).size(), 1.0);
    if (!formatOf(output)->write(drawing, output, size ? canvas : QSize()))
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

int runExport(char *program, const QString &lessonPath, const QString &output, std::optional<QSize> size)
{
    // No window and no display: the offscreen platform, and none of Qt's own
    // options, which could name another.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(onlyFatal);
    int argc = 1;
    char *argv[] = {program, nullptr};
    const QApplication application(argc, argv);
    const Outcome outcome = exportLesson(lessonPath, output, size);
    if (outcome.status != kSucceeded)
        std::fprintf(stderr, "morvelta: %s\n", outcome.complaint.toLocal8Bit().constData());
    // A PDF's lines have started fontconfig: taking Qt down frees what it holds.
    const OutputFormat *format = formatOf(output);
    if (format == nullptr || !format->usesFonts)
        leave(outcome.status);
    return outcome.status;
}

} // namespace app
