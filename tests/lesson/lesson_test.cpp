// The lesson file on its own: what is written reads back the same, number for
// number; what the file holds under each key; and every rule a file can
// break, each refused with what is wrong and where.

#include "lesson/lesson.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <ostream>
#include <random>
#include <string>

namespace lesson {

// Kept in namespace lesson because GoogleTest finds PrintTo by argument-dependent lookup. It
// serves both the EXPECT_EQ messages and the PrintToString calls below. The two enums are printed
// as their numeric values, so a failure has to be matched against the order of their enumerators.
void PrintTo(const Error &error, std::ostream *out)
{
    *out << "problem " << static_cast<int>(error.problem) << " at \"" << error.key.toStdString() << "\" expected "
         << static_cast<int>(error.expected) << " length " << error.length << " found " << error.found;
}

} // namespace lesson

namespace {

using lesson::Error;
using lesson::Expected;
using lesson::Problem;

// A refusal is recorded with ADD_FAILURE, which does not end the test, and a default lesson comes
// back so that the caller can go on. A caller that then indexes the drawing must first check its
// size with an ASSERT.
lesson::Lesson accepted(const QByteArray &bytes)
{
    const lesson::ReadResult read = lesson::read(bytes);
    if (const auto *error = std::get_if<Error>(&read)) {
        ADD_FAILURE() << "refused: " << testing::PrintToString(*error);
        return {};
    }
    return std::get<lesson::Lesson>(read);
}

// The mirror of accepted(): it takes the result instead of the bytes, so that it serves
// lesson::read and lesson::readFile alike. An unexpected lesson is recorded as a failure and gives
// a default Error.
Error refused(const lesson::ReadResult &read)
{
    if (!std::holds_alternative<Error>(read)) {
        ADD_FAILURE() << "accepted";
        return {};
    }
    return std::get<Error>(read);
}

// Stricter than ==, which takes 0.0 and -0.0 as equal: their patterns differ in the sign bit, so a
// lost sign shows here.
bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Fills the aggregate in the order of its members. The constants and increments are plain doubles
// here, while those of the lesson itself are optional: a tracing has no empty values.
lesson::Tracing tracing(double ratio, std::array<double, 4> constants, std::array<double, 2> increments,
                        std::int16_t counter, bool hidden = false)
{
    return {ratio, constants, increments, counter, hidden};
}

// Doubles that a careless writer would not bring back: a tail past fifteen
// digits, the smallest and largest, subnormal ones, integers beyond 2^53.
const double kHardNumbers[] = {
    0.1 + 0.2,          1.1099999999999999, 0.5700000000000001, DBL_MAX,      -DBL_MAX,
    DBL_MIN,            DBL_TRUE_MIN,       1e-320,             1.0 / 3.0,    std::numbers::pi,
    123456789012345680, 9007199254740993.0, 1e300,              -27,          2.5e-308,
    4503599627370497.5, 1e21,               1e15 + 0.3,         -364.0833333,
};

// Builds a lesson from numbers that are hard to write exactly, sends it through write and read,
// and compares the result first as a whole and then bit by bit. All ratios and counters stay
// within the rules, since otherwise the reader would refuse the lesson and nothing would be
// compared.
TEST(LessonFile, WhatIsWrittenReadsBackTheSameNumberForNumber)
{
    lesson::Lesson written;
    written.ratio = 0.5700000000000001;
    written.constants = {86.0, std::nullopt, 1e-320, -27.0};
    written.increments = {std::nullopt, 0.1 + 0.2};
    written.counter = 13;
    written.drawing.emplace_back(lesson::Axes{1.1099999999999999});
    std::size_t hard = 0;
    // Hands out the 19 hard numbers in turn and starts over after the last. The twelve tracings
    // below take six each, 72 in all, so every number is used at least three times and lands in
    // different places. Braced lists are evaluated from left to right, which keeps the order
    // fixed.
    const auto next = [&hard] { return kHardNumbers[hard++ % std::size(kHardNumbers)]; };
    // The ratios run from 0.51, the lowest allowed, to about 1.06, and the counters from 0 to 11,
    // so each tracing is one the reader accepts.
    for (int i = 0; i < 12; ++i)
        written.drawing.emplace_back(
            tracing(0.51 + 0.05 * i, {next(), next(), next(), next()}, {next(), next()}, static_cast<std::int16_t>(i), i % 3 == 0));

    // And a few thousand doubles of any pattern of bits.
    std::mt19937_64 bits(20261224);
    // The generator has a fixed seed and its sequence is set by the C++ standard, so a failure
    // comes back on every run. With the 13 entries above, the drawing holds 2,013, well below the
    // limit of 10,000.
    for (int i = 0; i < 2000; ++i) {
        std::array<double, 4> constants{};
        for (double &c : constants) {
            // A pattern whose exponent bits are all ones is an infinity or a NaN, which a lesson
            // may not hold; about one in 2,048 is drawn again for that reason.
            do
                c = std::bit_cast<double>(bits());
            while (!std::isfinite(c));
        }
        written.drawing.emplace_back(tracing(0.55, constants, {constants[0], constants[3]}, 1));
    }

    const lesson::Lesson read = accepted(lesson::write(written));
    // This has to stop the test: the loop below uses the same index for both drawings, and a
    // refused lesson would come back with an empty one.
    ASSERT_EQ(read.drawing.size(), written.drawing.size());
    EXPECT_TRUE(read == written);
    EXPECT_TRUE(sameBits(read.ratio, written.ratio));
    // Starts at 1 because entry 0 is the set of axes, for which std::get<lesson::Tracing> would
    // throw.
    for (std::size_t i = 1; i < read.drawing.size(); ++i) {
        const auto &a = std::get<lesson::Tracing>(read.drawing[i]);
        const auto &b = std::get<lesson::Tracing>(written.drawing[i]);
        for (std::size_t k = 0; k < 4; ++k)
            ASSERT_TRUE(sameBits(a.constants[k], b.constants[k])) << i << ' ' << k << ' ' << b.constants[k];
        ASSERT_TRUE(sameBits(a.increments[0], b.increments[0]) && sameBits(a.increments[1], b.increments[1])) << i;
    }
    // Writing what was read gives the same bytes.
    EXPECT_EQ(lesson::write(read), lesson::write(written));
}

// Reads the written bytes with Qt's own JSON parser instead of lesson::read. A key misspelt in the
// same way by writer and reader would survive a round trip, but not this test.
TEST(LessonFile, EachKeyHoldsWhatTheWindowsHold)
{
    lesson::Lesson written;
    written.ratio = 0.55;
    written.constants = {86.0, 55.0, std::nullopt, -27.0};
    written.increments = {1.5, std::nullopt};
    written.counter = 2;
    written.drawing = {lesson::Axes{0.55}, tracing(0.55, {86, 55, 112, -27}, {0, 2}, 1, true)};

    const QJsonObject root = QJsonDocument::fromJson(lesson::write(written)).object();
    // QJsonObject gives its keys sorted, so this list is alphabetical and says nothing about their
    // order in the file. Comparing the whole list also catches a key too many.
    EXPECT_EQ(root.keys(), QStringList({QStringLiteral("constants"), QStringLiteral("counter"), QStringLiteral("drawing"),
                                        QStringLiteral("format"), QStringLiteral("increments"), QStringLiteral("ratio"),
                                        QStringLiteral("version")}));
    EXPECT_EQ(root.value(QLatin1String("format")).toString(), QStringLiteral("morvelta-lesson"));
    EXPECT_EQ(root.value(QLatin1String("version")).toInt(), 1);
    EXPECT_EQ(root.value(QLatin1String("ratio")).toDouble(), 0.55);
    // A value left empty is written as null in its place, so the list keeps its four positions and
    // 112 or -27 can't slide into another one.
    EXPECT_EQ(root.value(QLatin1String("constants")).toArray(), QJsonArray({86, 55, QJsonValue::Null, -27}));
    EXPECT_EQ(root.value(QLatin1String("increments")).toArray(), QJsonArray({1.5, QJsonValue::Null}));
    EXPECT_EQ(root.value(QLatin1String("counter")).toInt(), 2);
    const QJsonArray drawing = root.value(QLatin1String("drawing")).toArray();
    ASSERT_EQ(drawing.size(), 2);
    EXPECT_EQ(drawing[0].toObject(), QJsonObject({{QStringLiteral("axes"), QJsonObject({{QStringLiteral("ratio"), 0.55}})}}));
    const QJsonObject traced = drawing[1].toObject().value(QLatin1String("tracing")).toObject();
    // Compares the whole object, so a new key in a tracing fails here until it is added to the
    // expectation.
    EXPECT_EQ(traced, QJsonObject({{QStringLiteral("ratio"), 0.55},
                                   {QStringLiteral("constants"), QJsonArray({86, 55, 112, -27})},
                                   {QStringLiteral("increments"), QJsonArray({0, 2})},
                                   {QStringLiteral("counter"), 1},
                                   {QStringLiteral("hidden"), true}}));
}

// A lesson that follows every rule; each value occurs once, so that a row
// below can change exactly one of them.
const char kGood[] = R"({
  "format": "morvelta-lesson", "version": 1, "ratio": 0.61,
  "constants": [86, 55, null, -27.5], "increments": [1.5, null], "counter": 2,
  "drawing": [
    {"axes": {"ratio": 0.55}},
    {"tracing": {"ratio": 0.57, "constants": [86, 55, 112, -27], "increments": [0, 2], "counter": 0, "hidden": false}},
    {"tracing": {"ratio": 0.59, "constants": [1, 2, 3, 4], "increments": [0, 0], "counter": 13, "hidden": true}}
  ]
})";

// Gives the code units in the byte order of the machine, two bytes each and without a closing
// zero. The row that puts the mark FF FE in front therefore describes a little-endian machine.
QByteArray utf16(const char *text)
{
    const QString unicode = QString::fromUtf8(text);
    return {reinterpret_cast<const char *>(unicode.utf16()), unicode.size() * 2};
}

// Lists within lists around an empty one: deep(3) gives [[[]]]. The brackets balance, so the text
// is valid JSON and only its depth can be the reason for a refusal.
QByteArray deep(int levels)
{
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

// Puts another text in place of one that must occur exactly once in kGood. With no match the row
// would test the good lesson, and with two it would break two places at once; the count reports
// both. This is why a value added to kGood must not repeat one that a row replaces.
QByteArray changed(const char *from, const QByteArray &to)
{
    QByteArray text(kGood);
    EXPECT_EQ(text.count(from), 1) << from;
    return text.replace(from, to);
}

// Each later text is compared with the first lesson read, so an addition that is ignored must
// leave every value as it was, not merely be accepted.
TEST(LessonFile, AGoodLessonGivesItsValuesAndUnknownKeysAreLeftAside)
{
    const lesson::Lesson read = accepted(kGood);
    EXPECT_EQ(read.ratio, 0.61);
    EXPECT_EQ(read.constants, (std::array<std::optional<double>, 4>{86.0, 55.0, std::nullopt, -27.5}));
    EXPECT_EQ(read.increments, (std::array<std::optional<double>, 2>{1.5, std::nullopt}));
    EXPECT_EQ(read.counter, 2);
    ASSERT_EQ(read.drawing.size(), 3U);
    EXPECT_EQ(std::get<lesson::Axes>(read.drawing[0]).ratio, 0.55);
    EXPECT_EQ(std::get<lesson::Tracing>(read.drawing[1]), tracing(0.57, {86, 55, 112, -27}, {0, 2}, 0));
    EXPECT_EQ(std::get<lesson::Tracing>(read.drawing[2]), tracing(0.59, {1, 2, 3, 4}, {0, 0}, 13, true));

    // What a later version may add, at every level, changes nothing.
    QByteArray later = changed(R"("counter": 2,)", R"("counter": 2, "author": "Prof. Rossi", "grid": [1, 2],)");
    later.replace(R"({"axes": {"ratio": 0.55}})", R"({"axes": {"ratio": 0.55, "colour": 3}, "note": null})");
    later.replace(R"("hidden": true)", R"("hidden": true, "label": {"text": "B"})");
    EXPECT_TRUE(accepted(later) == read);
    // A byte order mark, as some editors write, changes nothing either.
    EXPECT_TRUE(accepted("\xEF\xBB\xBF" + QByteArray(kGood)) == read);
    // Nor lists nested deeper than Qt's parser follows, under a key it does not read.
    EXPECT_TRUE(accepted(changed(R"("counter": 2,)", QByteArray(R"("counter": 2, "x": )") + deep(5000) + ",")) == read);
    // Depth inside strings must not count. The value of "a" holds an opening bracket and an
    // escaped quote, so whoever ends the string at that quote, or counts that bracket, loses its
    // place before the deep list under "x". The mark in front also shifts every position by three
    // bytes.
    EXPECT_TRUE(accepted("\xEF\xBB\xBF" + changed(R"("counter": 2,)", QByteArray(R"("counter": 2, "a": "[\"]", "x": {"y": )") + deep(3000) + "},")) == read);
}

TEST(LessonFile, ANumberTooSmallForADoubleIsValidJsonAndReadsAsZero)
{
    // 1e-400 lies below the smallest double, about 4.9e-324, and so becomes 0. The has_value check
    // separates that zero from a null, which would leave the constant empty.
    const lesson::Lesson read = accepted(changed("-27.5", "1e-400"));
    ASSERT_TRUE(read.constants[3].has_value());
    EXPECT_EQ(*read.constants[3], 0.0);
    // The comparison with 0.0 also takes -0.0, so the sign of the vanished number is left open.
    // The capital E is the other spelling of the exponent that JSON allows.
    EXPECT_EQ(*accepted(changed("-27.5", "-2.5E-1000")).constants[3], 0.0);
    // The smallest doubles are numbers like any other.
    EXPECT_EQ(*accepted(changed("-27.5", "4.9e-324")).constants[3], 4.9e-324);
}

struct BrokenRow {
    const char *what;
    QByteArray bytes;
    Error error;
};

// GoogleTest shows a parameter through this function, so a failing row appears under its
// description instead of as a dump of its bytes.
void PrintTo(const BrokenRow &row, std::ostream *out)
{
    *out << row.what;
}

// An error that is not about a type. Errors are compared whole, so the fields that don't matter
// here must hold what the reader leaves in them: Expected::Number and a length of -1. A ratio of
// 1.12, for example, gives the key "ratio" and found 1.12.
Error at(Problem problem, const char *key, double found = 0)
{
    return {problem, QLatin1String(key), Expected::Number, -1, found};
}

// The length is set only where a list must have a fixed number of elements: 4 for constants and 2
// for increments. For the drawing, which may have any length up to the limit, it stays at -1.
Error wrongType(const char *key, Expected expected, int length = -1)
{
    return {Problem::WrongType, QLatin1String(key), expected, length, 0};
}

class BrokenLesson : public testing::TestWithParam<BrokenRow> {};

TEST_P(BrokenLesson, IsRefusedWithWhatIsWrongAndWhere)
{
    const BrokenRow &row = GetParam();
    Error error = refused(lesson::read(row.bytes));
    if (row.error.problem == Problem::NotJson)
        error.found = 0; // where the parser stops is the parser's business
    EXPECT_EQ(error, row.error) << testing::PrintToString(error);
}

// Most rows break one rule of kGood, so the error can have only one cause. Where several are
// broken, the row fixes an order: version 7 without a ratio must be reported as newer, so the
// version is judged before the other keys. Keys are full paths with indexes from 0, so the third
// entry is drawing[2]. For a wrong encoding, found is the width of a unit in bits; for nesting, it
// is the limit of 1024. The UTF-32 mark begins with the UTF-16 one, and only the zeros after it
// tell them apart.
INSTANTIATE_TEST_SUITE_P(
    EveryRule, BrokenLesson,
    testing::Values(
        BrokenRow{"not JSON: cut short", QByteArray(kGood).chopped(2), at(Problem::NotJson, "")},
        BrokenRow{"not JSON: an empty file", "", at(Problem::NotJson, "")},
        BrokenRow{"not JSON: a trailing comma", changed(R"("hidden": true}})", R"("hidden": true,}})"), at(Problem::NotJson, "")},
        BrokenRow{"a ratio too small for a double: zero, out of range", changed("0.61", "1e-400"),
                  at(Problem::RatioOutOfRange, "ratio", 0)},
        BrokenRow{"UTF-16 with its mark", QByteArray("\xFF\xFE", 2) + utf16(kGood), at(Problem::WrongEncoding, "", 16)},
        BrokenRow{"UTF-16 without a mark", utf16(kGood), at(Problem::WrongEncoding, "", 16)},
        BrokenRow{"UTF-32", QByteArray("\xFF\xFE\x00\x00", 4) + QByteArray("{\0\0\0", 4), at(Problem::WrongEncoding, "", 32)},
        BrokenRow{"lists nested deeper than the reader follows, where it reads",
                  changed(R"("increments": [1.5, null])", QByteArray(R"("increments": )") + deep(2000)), at(Problem::TooDeep, "", 1024)},
        BrokenRow{"not a lesson: a list", "[1, 2]", at(Problem::NotALesson, "")},
        BrokenRow{"not a lesson: another format", changed("morvelta-lesson", "morvelta-lezione"), at(Problem::NotALesson, "")},
        BrokenRow{"not a lesson: no format", changed(R"("format": "morvelta-lesson", )", ""), at(Problem::NotALesson, "")},
        BrokenRow{"a newer version", changed(R"("version": 1)", R"("version": 2)"), at(Problem::NewerVersion, "version", 2)},
        BrokenRow{"a newer version whatever else it holds", R"({"format": "morvelta-lesson", "version": 7, "shapes": []})",
                  at(Problem::NewerVersion, "version", 7)},
        BrokenRow{"no version", changed(R"("version": 1, )", ""), at(Problem::MissingKey, "version")},
        BrokenRow{"a version as a text", changed(R"("version": 1)", R"("version": "1")"), wrongType("version", Expected::Version)},
        BrokenRow{"version 0", changed(R"("version": 1)", R"("version": 0)"), wrongType("version", Expected::Version)},
        BrokenRow{"version 1.5", changed(R"("version": 1)", R"("version": 1.5)"), wrongType("version", Expected::Version)},
        BrokenRow{"no ratio", changed(R"("ratio": 0.61,)", ""), at(Problem::MissingKey, "ratio")},
        BrokenRow{"a ratio as a regional text", changed("0.61", R"("0,61")"), wrongType("ratio", Expected::Number)},
        BrokenRow{"a ratio below 0,51", changed("0.61", "0.5099999999999999"), at(Problem::RatioOutOfRange, "ratio", 0.5099999999999999)},
        BrokenRow{"a ratio above 1,11", changed("0.61", "1.12"), at(Problem::RatioOutOfRange, "ratio", 1.12)},
        BrokenRow{"a ratio that is NaN", changed("0.61", "NaN"), at(Problem::NotFinite, "ratio")},
        BrokenRow{"axes at a ratio beyond the doubles", changed("0.55", "1e400"), at(Problem::NotFinite, "drawing[0].axes.ratio")},
        BrokenRow{"a tracing at an infinite ratio", changed("0.57", "-Infinity"), at(Problem::NotFinite, "drawing[1].tracing.ratio")},
        BrokenRow{"an infinite constant", changed("-27.5", "Infinity"), at(Problem::NotFinite, "constants[3]")},
        BrokenRow{"three constants", changed("[86, 55, null, -27.5]", "[86, 55, null]"), wrongType("constants", Expected::List, 4)},
        BrokenRow{"a constant as a text", changed("[86, 55, null, -27.5]", R"([86, "55", null, -27.5])"), wrongType("constants[1]", Expected::NumberOrNull)},
        BrokenRow{"a tracing without one of its constants", changed("[86, 55, 112, -27]", "[86, 55, null, -27]"),
                  wrongType("drawing[1].tracing.constants[2]", Expected::Number)},
        BrokenRow{"increments as an object", changed("[1.5, null]", R"({"OA": 1.5})"), wrongType("increments", Expected::List, 2)},
        BrokenRow{"a tracing with three increments", changed("[0, 2]", "[0, 2, 4]"), wrongType("drawing[1].tracing.increments", Expected::List, 2)},
        BrokenRow{"no counter", changed(R"("counter": 2,)", ""), at(Problem::MissingKey, "counter")},
        BrokenRow{"a counter of 14", changed(R"("counter": 2)", R"("counter": 14)"), at(Problem::CounterOutOfRange, "counter", 14)},
        BrokenRow{"a counter of -1", changed(R"("counter": 2)", R"("counter": -1)"), at(Problem::CounterOutOfRange, "counter", -1)},
        BrokenRow{"a counter of 1.5", changed(R"("counter": 2)", R"("counter": 1.5)"), wrongType("counter", Expected::WholeNumber)},
        BrokenRow{"a tracing's counter of 14", changed(R"("counter": 13)", R"("counter": 14)"),
                  at(Problem::CounterOutOfRange, "drawing[2].tracing.counter", 14)},
        BrokenRow{"a tracing without hidden", changed(R"(, "hidden": false)", ""), at(Problem::MissingKey, "drawing[1].tracing.hidden")},
        BrokenRow{"hidden as a text", changed(R"("hidden": true)", R"("hidden": "true")"), wrongType("drawing[2].tracing.hidden", Expected::Boolean)},
        BrokenRow{"a tracing without constants", changed(R"("constants": [1, 2, 3, 4], )", ""),
                  at(Problem::MissingKey, "drawing[2].tracing.constants")},
        BrokenRow{"no drawing", R"({"format": "morvelta-lesson", "version": 1, "ratio": 0.61, "constants": [1, 2, 3, 4],
                   "increments": [0, 0], "counter": 0})",
                  at(Problem::MissingKey, "drawing")},
        BrokenRow{"a drawing that is no list", R"({"format": "morvelta-lesson", "version": 1, "ratio": 0.61, "constants": [1, 2, 3, 4],
                   "increments": [0, 0], "counter": 0, "drawing": {}})",
                  wrongType("drawing", Expected::List)},
        BrokenRow{"an entry of another kind", changed(R"({"axes": {"ratio": 0.55}})", R"({"circle": {"ratio": 0.55}})"),
                  wrongType("drawing[0]", Expected::AxesOrTracing)},
        BrokenRow{"an entry of two kinds", changed(R"({"axes": {"ratio": 0.55}})", R"({"axes": {"ratio": 0.55}, "tracing": {}})"),
                  wrongType("drawing[0]", Expected::AxesOrTracing)},
        BrokenRow{"an entry that is a number", changed(R"({"axes": {"ratio": 0.55}})", "55"), wrongType("drawing[0]", Expected::AxesOrTracing)},
        BrokenRow{"axes that are a number", changed(R"({"axes": {"ratio": 0.55}})", R"({"axes": 0.55})"),
                  wrongType("drawing[0].axes", Expected::Object)}));

// A drawing of n sets of axes.
QByteArray withEntries(std::size_t n)
{
    QByteArray text = R"({"format": "morvelta-lesson", "version": 1, "ratio": 0.55, "constants": [1, 2, 3, 4],
                         "increments": [0, 0], "counter": 0, "drawing": [)";
    // The comma goes in front of every entry but the first, because JSON allows none after the
    // last.
    for (std::size_t i = 0; i < n; ++i)
        text += i == 0 ? R"({"axes": {"ratio": 0.55}})" : R"(,{"axes": {"ratio": 0.55}})";
    return text + "]}";
}

TEST(LessonFile, TenThousandEntriesAreTheMostALessonHolds)
{
    // Tests both sides of the limit. The refusal carries the full count, 10001, and not the limit
    // that was passed.
    EXPECT_EQ(accepted(withEntries(10000)).drawing.size(), 10000U);
    EXPECT_EQ(refused(lesson::read(withEntries(10001))), at(Problem::TooManyEntries, "drawing", 10001));
}

TEST(LessonFile, SixteenMegabytesAreTheMostItReads)
{
    QByteArray most(kGood);
    // Spaces after the closing brace are valid JSON, so the text grows to exactly the limit
    // without changing the lesson. One more space is then the only thing wrong with it.
    most += QByteArray(lesson::kMaxBytes - most.size(), ' ');
    ASSERT_EQ(most.size(), 16 * 1024 * 1024);
    EXPECT_EQ(accepted(most).counter, 2);
    EXPECT_EQ(refused(lesson::read(most + ' ')).problem, Problem::TooLarge);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString large = folder.filePath(QStringLiteral("grande.morvelta"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(most + ' '), most.size() + 1);
    // QFile buffers its writes, so the file must be closed before readFile sees all of its bytes.
    file.close();
    EXPECT_EQ(refused(lesson::readFile(large)).problem, Problem::TooLarge);
}

// What a path names, for a lesson: only a plain file is opened, and none of
// these waits for anything.
TEST(LessonFile, OnlyAPlainFileIsReadAndNothingBlocks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto path = [&folder](const char *name) { return folder.filePath(QLatin1String(name)); };
    const QByteArray pipe = QFile::encodeName(path("tubo.morvelta"));
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("cartella.morvelta")));
    // A link that points to itself can't be resolved. The two links below are judged by their
    // targets: one leads to the pipe, the other to nothing.
    ASSERT_TRUE(QFile::link(path("anello.morvelta"), path("anello.morvelta")));
    ASSERT_TRUE(QFile::link(path("tubo.morvelta"), path("verso-il-tubo.morvelta")));
    ASSERT_TRUE(QFile::link(path("manca.morvelta"), path("verso-niente.morvelta")));
    const QByteArray socketName = QFile::encodeName(path("presa.morvelta"));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one byte of the zeroed sun_path stays behind the name as its
    // terminator. A very long temporary folder would stop the test here.
    ASSERT_LT(static_cast<std::size_t>(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), static_cast<std::size_t>(socketName.size()));
    // Binding is what creates the socket's name in the folder, so it has to happen before the rows
    // are read.
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

    const struct {
        QString path;
        Problem problem;
    } rows[] = {
        {path("manca.morvelta"), Problem::NotFound},
        {path("manca/lezione.morvelta"), Problem::NotFound},
        {path("verso-niente.morvelta"), Problem::NotFound},
        {path("cartella.morvelta"), Problem::IsFolder},
        {path("tubo.morvelta"), Problem::IsPipe},
        {path("verso-il-tubo.morvelta"), Problem::IsPipe},
        {QStringLiteral("/dev/null"), Problem::IsDevice},
        {path("presa.morvelta"), Problem::IsSocket},
        {path("anello.morvelta"), Problem::LinkLoop},
        {QString(), Problem::NotFound},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        // The whole error is compared: none of these refusals has a key or a found value, since
        // the contents were never looked at.
        EXPECT_EQ(refused(lesson::readFile(row.path)), at(row.problem, ""));
    }
    ::close(socket);

    // A file that may not be read (root reads every file).
    const QString locked = path("chiusa.morvelta");
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kGood);
    file.close();
    // Leaves the owner only the right to write. It comes after the contents are written and the
    // file is closed, so the missing right to read is the only obstacle.
    ASSERT_TRUE(file.setPermissions(QFileDevice::WriteOwner));
    if (::geteuid() != 0) {
        EXPECT_EQ(refused(lesson::readFile(locked)), at(Problem::PermissionDenied, ""));
    }
    // A name that is not text in any encoding opens by its bytes.
    const QByteArray latin1 = QFile::encodeName(folder.path()) + "/lezione-\xE8-\xFF.morvelta";
    // Created with the system call because the name must reach the disk byte for byte: FF never
    // occurs in UTF-8, and a detour through QString could change it.
    const int descriptor = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, kGood, std::strlen(kGood)), static_cast<ssize_t>(std::strlen(kGood)));
    ::close(descriptor);
    EXPECT_TRUE(accepted(kGood) == std::get<lesson::Lesson>(lesson::readNativeFile(latin1)));
}

TEST(LessonFile, SavingWhatTheReaderWouldRefuseIsRefused)
{
    // The most entries the reader takes, each a tracing with the longest
    // numbers a lesson can hold: written, it is far below the reader's
    // limit of bytes, and reads back whole.
    lesson::Lesson most = accepted(kGood);
    // Written out, this takes 24 characters: a sign, 17 digits, the point and a three-digit
    // exponent. Six of them in a tracing make 144 characters.
    const double longest = -1.2345678901234567e-300;
    most.constants = {longest, longest, longest, longest};
    most.drawing.assign(lesson::kMaxEntries,
                        lesson::Tracing{0.51000000000000001, {longest, longest, longest, longest},
                                        {longest, longest}, 13, true});
    const auto written = lesson::writeWithinLimits(most);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(written));
    const QByteArray &bytes = std::get<QByteArray>(written);
    // Half the limit is 8,388,608 bytes, which leaves about 838 for each of the 10,000 entries. If
    // a new key makes tracings longer, this fails well before a full lesson outgrows the reader.
    EXPECT_LT(bytes.size(), lesson::kMaxBytes / 2);
    EXPECT_TRUE(accepted(bytes) == most);

    // One entry more: the reader would refuse it, so it is not written.
    most.drawing.push_back(lesson::Axes{0.75});
    const auto refusedToWrite = lesson::writeWithinLimits(most);
    ASSERT_TRUE(std::holds_alternative<lesson::Error>(refusedToWrite));
    // The writer gives the same error as the reader would, with the count of 10,001, so both
    // refusals can be put into the same words.
    EXPECT_EQ(std::get<lesson::Error>(refusedToWrite),
              (lesson::Error{Problem::TooManyEntries, QStringLiteral("drawing"), lesson::Expected::Number, -1,
                             static_cast<double>(lesson::kMaxEntries + 1)}));
    // lesson::write does not check the count itself, so its bytes can be used to confirm that the
    // reader really refuses this lesson.
    EXPECT_EQ(refused(lesson::read(lesson::write(most))).problem, Problem::TooManyEntries);
}

} // namespace
