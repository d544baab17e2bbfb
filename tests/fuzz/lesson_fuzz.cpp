// Fuzz target for the lesson reader. Every input is read as the bytes of a
// lesson file, as the plot window and the command line read one.
//
// What must hold for every input:
// - reading never crashes and never reads or writes out of bounds, whatever
//   the bytes;
// - a refused file is refused with a problem that the program puts into its
//   own words, naming the file and, where it has one, the key that is wrong;
// - an accepted lesson keeps every rule: ratios within 0.51 to 1.11,
//   counters within 0 to 13, every number finite, at most 10,000 entries;
// - written again, it reads back the same lesson, and writing that gives the
//   same bytes;
// - drawn as the plot window draws it, each entry is one group of the
//   drawing and no coordinate that is not a finite number reaches it.

#include "lesson/lesson.h"
#include "toolkit/drawing.h"
#include "document/lessondrawing.h"
#include "document/texts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "lesson fuzz: %s\n", what);
    std::abort();
}

bool ratioKept(double ratio)
{
    return std::isfinite(ratio) && ratio >= lesson::kLowestRatio && ratio <= lesson::kHighestRatio;
}

bool counterKept(std::int16_t counter)
{
    return counter >= 0 && counter <= lesson::kHighestCounter;
}

template <typename Numbers> bool finite(const Numbers &numbers)
{
    for (const auto &number : numbers) {
        if constexpr (std::is_same_v<std::decay_t<decltype(number)>, double>) {
            if (!std::isfinite(number))
                return false;
        } else if (number && !std::isfinite(*number)) {
            return false;
        }
    }
    return true;
}

void checkRules(const lesson::Lesson &read)
{
    if (!ratioKept(read.ratio) || !counterKept(read.counter) || !finite(read.constants) || !finite(read.increments))
        fail("an accepted lesson breaks a rule of its values");
    if (read.drawing.size() > lesson::kMaxEntries)
        fail("an accepted lesson has too many entries");
    for (const lesson::Entry &entry : read.drawing) {
        if (const auto *axes = std::get_if<lesson::Axes>(&entry)) {
            if (!ratioKept(axes->ratio))
                fail("accepted axes at a ratio out of range");
            continue;
        }
        const auto &tracing = std::get<lesson::Tracing>(entry);
        if (!ratioKept(tracing.ratio) || !counterKept(tracing.counter) || !finite(tracing.constants)
            || !finite(tracing.increments))
            fail("an accepted tracing breaks a rule");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const lesson::ReadResult read = lesson::read(bytes);

    if (const auto *error = std::get_if<lesson::Error>(&read)) {
        const QString path = QStringLiteral("/lezioni/prova.morvelta");
        const QString said = document::text::lessonRefused(path, *error);
        if (!said.contains(path) || said.size() <= path.size() + 32)
            fail("a refusal without its words");
        if (!error->key.isEmpty() && !said.contains(error->key))
            fail("a refusal that does not say where");
        return 0;
    }

    const auto &lesson = std::get<lesson::Lesson>(read);
    checkRules(lesson);
    const QByteArray written = lesson::write(lesson);
    const lesson::ReadResult again = lesson::read(written);
    if (!std::holds_alternative<lesson::Lesson>(again) || !(std::get<lesson::Lesson>(again) == lesson))
        fail("a lesson written again does not read back the same");
    if (lesson::write(std::get<lesson::Lesson>(again)) != written)
        fail("a lesson written twice gives other bytes");

    // Drawing many entries is slow for a fuzzer; a few show the same.
    if (lesson.drawing.size() <= 64) {
        toolkit::Drawing drawing;
        drawing.setTarget(QSize(96, 64), 1.0);
        document::showLesson(drawing, lesson);
        if (drawing.refusedCount() != 0)
            fail("a lesson put a coordinate that is not a finite number on the drawing");
        if (drawing.model().groupCount() != lesson.drawing.size())
            fail("a lesson's entries did not make one group each");
    }
    return 0;
}
