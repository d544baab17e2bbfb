#pragma once

#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

#include "toolkit/picturechoice.h"

#include <optional>
#include <vector>

namespace toolkit {
class Drawing;
}

namespace app {

// The exit statuses of a run from the command line.
inline constexpr int kSucceeded = 0;
inline constexpr int kFailed = 1;
inline constexpr int kWrongUsage = 2;

// A kind of file a drawing can be written to, chosen by the output's suffix,
// with the function that makes the bytes the plot window saves. A kind that
// is planned but not built yet has no function.
// What an animation shows: the tracing by its number (the last visible one
// when none is named) and the pace in steps a second.
struct AnimationChoice {
    std::optional<long long> tracing;
    int speed = 15;
};

struct OutputFormat {
    QString suffix; // with its dot
    // The file's bytes, empty when they cannot be made: the drawing in the
    // middle of a picture of the size asked for; with none, the size of
    // its own (pictures: toolkit::pictureSize; an animation: its drawing's).
    // A picture is made as the look asks.
    QByteArray (*contents)(toolkit::Drawing &drawing, std::optional<QSize> size, const AnimationChoice &choice,
                           const toolkit::PictureChoice &look);
    bool usesFonts; // its pages carry lines of text
};

const std::vector<OutputFormat> &outputFormats();

// The colours the plot window's drawing takes from the application's palette:
// its window and its text. With no application object, those the offscreen
// platform's palette gives (the window #efefef, the text black), which an
// export run on it would take.
struct ScreenColours {
    QRgb window = 0xffefefefU;
    QRgb text = 0xff000000U;
};
ScreenColours screenColours();
// The suffixes that can be written today.
QStringList writableSuffixes();
// What is wrong with writing to this output, if anything.
std::optional<QString> formatRefused(const QString &output);

struct Outcome {
    int status = kSucceeded;
    QString complaint; // one line when the status is not kSucceeded
};

// Writes a lesson's drawing to the output, as the plot window draws it and
// saves it, and opens no window: in a picture of the lesson's proportions
// (one user unit as long across as down), or centred in one of the size asked
// for, those proportions kept; a picture as the look asks (framing,
// background, legend). The drawing takes the screen's colours
// (screenColours()); an export that draws text (a PDF's lines, an
// animation's labels, a legend) needs the application object. Only a
// plain file is read; an output that exists and is not a plain file, or that
// is the lesson itself (through any name or link), is refused. On failure no
// file is left, not even a part of one, and one that was there is as it was.
Outcome exportLesson(const QString &lessonPath, const QString &output, std::optional<QSize> size,
                     const AnimationChoice &choice = {}, const toolkit::PictureChoice &look = {});
// The same with the names' bytes as the system holds them.
Outcome exportLesson(const QString &lessonPath, const QByteArray &lessonNative, const QString &output,
                     const QByteArray &outputNative, std::optional<QSize> size,
                     const AnimationChoice &choice = {}, const toolkit::PictureChoice &look = {});

// The whole run of an export from the command line, with nothing printed on
// success and one line on standard error on failure: one that draws text on
// the offscreen platform whatever the environment says; one that draws none
// (a PNG, an SVG or a table without a legend) with no application object,
// the same bytes, unless the environment could give that platform other
// colours or another resolution. Returns the exit status; or, when the export
// has used no font, ends the process with it at once, without taking Qt down.
int runExport(char *program, const QString &lessonPath, const QByteArray &lessonNative, const QString &output,
              const QByteArray &outputNative, std::optional<QSize> size, const AnimationChoice &choice = {},
              const toolkit::PictureChoice &look = {});

} // namespace app
