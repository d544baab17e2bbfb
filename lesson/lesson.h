#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// A lesson: what the plot window shows since its last clear and the values in
// force, kept as a UTF-8 JSON file with the suffix .morvelta. This file knows
// no window and no curve: numbers are plain doubles and the drawing is a list
// of what made it, oldest first. Reading checks the whole file against every
// rule before it gives anything back; what is wrong comes back as a value,
// which the windows put into words.

namespace lesson {

inline const QString kSuffix = QStringLiteral("morvelta");
inline constexpr int kVersion = 1;
inline constexpr qint64 kMaxBytes = 16LL * 1024 * 1024;
inline constexpr std::size_t kMaxEntries = 10000;
// The ratios the calibration can be in force with, 0.51 to 1.11.
inline constexpr double kLowestRatio = 0.51;
inline constexpr double kHighestRatio = 1.11;
// The colour counter between tracings.
inline constexpr int kHighestCounter = 13;

// A set of axes, at the ratio it was drawn with.
struct Axes {
    double ratio = 0;
    bool operator==(const Axes &) const = default;
};

// A tracing: the ratio of its axes, its constants VALa to VALd, the
// increments it read, and the colour counter just before it.
struct Tracing {
    double ratio = 0;
    std::array<double, 4> constants{};
    std::array<double, 2> increments{};
    std::int16_t counter = 0;
    bool hidden = false;
    bool operator==(const Tracing &) const = default;
};

using Entry = std::variant<Axes, Tracing>;

struct Lesson {
    double ratio = 0;                                 // the calibration's Incr in force
    std::array<std::optional<double>, 4> constants;   // the constants window's values; none where it holds no number
    std::array<std::optional<double>, 2> increments;  // the plot window's boxes; none where a box holds no number
    std::int16_t counter = 0;                         // Miocolor
    std::vector<Entry> drawing;
    bool operator==(const Lesson &) const = default;
};

enum class Problem {
    Unreadable,         // the file cannot be read (an error of the disk)
    NotFound,           // nothing of that name (or a link to nothing)
    IsFolder,           // a folder, not a file
    PermissionDenied,   // the file, or a folder on the way, may not be read
    IsPipe,             // a named pipe: never opened, it would wait for a writer
    IsDevice,           // a device
    IsSocket,           // a socket
    LinkLoop,           // links that lead back to themselves
    NotAFile,           // anything else that is not a plain file
    WrongEncoding,      // found: 16 or 32, for text in UTF-16 or UTF-32
    TooDeep,            // at key: lists or objects nested deeper than the reader follows
    TooLarge,           // larger than kMaxBytes
    NotJson,            // at offset
    NotALesson,         // no "format": "morvelta-lesson" in an object
    NewerVersion,       // found: the version
    MissingKey,         // at key
    WrongType,          // at key, expected
    NotFinite,          // at key (empty when it could not be found)
    RatioOutOfRange,    // at key, found
    CounterOutOfRange,  // at key, found
    TooManyEntries,     // found: how many
};

// What a value of the wrong type should have been.
enum class Expected { Number, NumberOrNull, WholeNumber, Version, Boolean, List, Object, AxesOrTracing };

struct Error {
    Problem problem = Problem::Unreadable;
    // Where, as a path into the file: "ratio", "drawing[3].tracing.constants[1]".
    QString key;
    Expected expected = Expected::Number;
    int length = -1;     // for a list: how many elements it must have; -1 for any
    double found = 0;    // the number found; the version; the count of entries; the offset of bad JSON
    bool operator==(const Error &) const = default;
};

using ReadResult = std::variant<Lesson, Error>;

// The lesson in these bytes, or what is wrong with them.
ReadResult read(const QByteArray &bytes);
// The same from a file. Only a plain file is read: what the path names is
// looked at before it is opened, so that a pipe, a device, a socket or a
// folder is refused at once, and nothing but the disk is ever waited on. A
// file larger than kMaxBytes is not read at all.
ReadResult readFile(const QString &path);
// The same for a name as the system holds it (its bytes need not be text).
ReadResult readNativeFile(const QByteArray &nativePath);

// Written so that every number reads back as the same double (a negative
// zero reads back as zero, which JSON does not tell apart).
QByteArray write(const Lesson &lesson);
// What write gives, or, for a lesson that the reader would refuse (more than
// kMaxEntries entries, more than kMaxBytes), why it must not be saved: the
// program never saves a lesson that it cannot open again. Files are written
// by the program's safe writer.
std::variant<QByteArray, Error> writeWithinLimits(const Lesson &lesson);

} // namespace lesson
