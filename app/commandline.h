#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "toolkit/picturechoice.h"

#include <optional>

namespace app {

// What the program is asked to do on its command line. It is worked out
// before any application object exists: a run that opens no window (the
// help, the version, an export) must not need a display.
struct Invocation {
    enum class Action { Start, Export, Help, Version, WrongUsage };
    Action action = Action::Start;
    QString lesson;  // the lesson to start with, or to export; empty for none
    QString output;  // where an export writes
    // The same names as the system holds them: any name it can hold opens,
    // whether or not it is text in the user's encoding.
    QByteArray lessonNative;
    QByteArray outputNative;
    // The picture's size when one is asked for; otherwise the picture takes
    // the shape of the lesson's ratio (toolkit::pictureSize).
    std::optional<QSize> size;
    // An animation's: the tracing by its number (the last visible one when
    // none is named) and the pace in steps a second.
    std::optional<long long> tracing;
    int speed = 15;
    // How a picture is made: framed on the curves or the whole field, on
    // white or the screen's background, with the legend's band or without.
    toolkit::PictureChoice picture;
    QString complaint; // what is wrong with the command line, in one line
};

// The largest width and height of an export, in pixels.
inline constexpr int kLargestSide = 8192;
// The paces an animation can take, in steps a second, as the player's.
inline constexpr int kSlowestSpeed = 1;
inline constexpr int kFastestSpeed = 60;

// The program's arguments, decoded as Qt decodes file names; and their bytes.
QStringList argumentsOf(int argc, char *argv[]);
QList<QByteArray> nativeArgumentsOf(int argc, char *argv[]);

// The arguments include the program's name first; native holds their bytes
// (when empty, the names' bytes are made from the texts). Qt's own options
// (-platform, -style, -session…) are accepted and left to the application
// object of a run that shows windows.
Invocation parseCommandLine(const QStringList &arguments, const QList<QByteArray> &native = {});

// Whether windows can be shown: a display, a Wayland session, or a platform
// named in the environment or on the command line.
bool hasGraphicalSession(const QStringList &arguments);

} // namespace app
