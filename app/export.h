#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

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
// with the function that the plot window saves it with. A kind that is
// planned but not built yet has no function.
struct OutputFormat {
    QString suffix; // with its dot
    bool (*write)(toolkit::Drawing &drawing, const QString &path);
    bool usesFonts; // its pages carry lines of text
};

const std::vector<OutputFormat> &outputFormats();
// The suffixes that can be written today.
QStringList writableSuffixes();
// What is wrong with writing to this output, if anything.
std::optional<QString> formatRefused(const QString &output);

struct Outcome {
    int status = kSucceeded;
    QString complaint; // one line when the status is not kSucceeded
};

// Writes a lesson's drawing to the output at a size in pixels, as the plot
// window draws it and saves it, and opens no window. It needs the
// application object, whose palette the plot window's drawing takes. On
// failure no file is left, not even a part of one.
Outcome exportLesson(const QString &lessonPath, const QString &output, QSize size);

// What an animation (a .gif output) shows: the construction of a tracing by
// its number, the last visible one when none is named, at a pace in steps a
// second; the same file as "Salva animazione…" writes from the plot window
// at that size.
struct AnimationChoice {
    std::optional<long long> tracing;
    int speed = 15;
};
Outcome exportLesson(const QString &lessonPath, const QString &output, QSize size, const AnimationChoice &choice);

// The whole run of an export from the command line: on the offscreen
// platform whatever the environment says, with nothing printed on success and
// one line on standard error on failure. Returns the exit status; or, when
// the export has used no font, ends the process with it at once, without
// taking Qt down.
int runExport(char *program, const QString &lessonPath, const QString &output, QSize size,
              const AnimationChoice &choice = {});

} // namespace app
