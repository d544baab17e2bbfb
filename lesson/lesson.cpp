#include "lesson/lesson.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace lesson {

namespace {

const QLatin1String kFormat("morvelta-lesson");

// Stands in for a number that JSON cannot hold (NaN, Infinity, 1e400) once
// its token has been found, so that the checks can tell where it was: the
// text put in its place, and the string it reads as.
const char kNotFiniteJson[] = R"("\u0001morvelta:not-finite")";
const QLatin1String kNotFiniteMark("\x01morvelta:not-finite");

// Where a value lies in the lesson ("drawing[3].tracing.ratio"), spelt out
// only for the error that names it: not for each of the thousands of values
// that a lesson's checks pass. It refers to the path it extends, which
// outlives it.
class Path {
public:
    Path() = default;
    explicit Path(const char *name) : m_name(name) {}
    Path(const Path &parent, const char *name) : m_parent(&parent), m_name(name) {}
    Path(const Path &parent, qsizetype index) : m_parent(&parent), m_index(index) {}

    QString text() const
    {
        const QString before = m_parent != nullptr ? m_parent->text() : QString();
        if (m_name == nullptr)
            return m_index < 0 ? before : before + QLatin1Char('[') + QString::number(m_index) + QLatin1Char(']');
        return before.isEmpty() ? QString(QLatin1String(m_name)) : before + QLatin1Char('.') + QLatin1String(m_name);
    }

private:
    const Path *m_parent = nullptr;
    const char *m_name = nullptr;
    qsizetype m_index = -1;
};

// The checks of the values of a lesson. Each returns false once something is
// wrong, and the error says what; the first error found is the one kept.
class Checker {
public:
    const Error &error() const { return m_error; }

    bool fail(Problem problem, const Path &key, double found = 0)
    {
        m_error = Error{problem, key.text(), Expected::Number, -1, found};
        return false;
    }

    bool wrongType(const Path &key, Expected expected, int length = -1)
    {
        m_error = Error{Problem::WrongType, key.text(), expected, length, 0};
        return false;
    }

    bool member(const QJsonObject &object, const Path &path, const char *name, QJsonValue &value)
    {
        const auto found = object.constFind(QLatin1String(name));
        if (found == object.constEnd())
            return fail(Problem::MissingKey, Path(path, name));
        value = *found;
        return true;
    }

    // A number that is not finite stands where this value should.
    bool notFinite(const QJsonValue &value, const Path &key)
    {
        if (!value.isString() || value.toString() != kNotFiniteMark)
            return false;
        fail(Problem::NotFinite, key);
        return true;
    }

    bool object(const QJsonValue &value, const Path &key, QJsonObject &out)
    {
        if (notFinite(value, key))
            return false;
        if (!value.isObject())
            return wrongType(key, Expected::Object);
        out = value.toObject();
        return true;
    }

    bool list(const QJsonValue &value, const Path &key, QJsonArray &out, int length = -1)
    {
        if (notFinite(value, key))
            return false;
        if (!value.isArray() || (length >= 0 && value.toArray().size() != length))
            return wrongType(key, Expected::List, length);
        out = value.toArray();
        return true;
    }

    bool number(const QJsonValue &value, const Path &key, double &out, Expected expected = Expected::Number)
    {
        if (notFinite(value, key))
            return false;
        if (!value.isDouble())
            return wrongType(key, expected);
        out = value.toDouble();
        if (!std::isfinite(out))
            return fail(Problem::NotFinite, key);
        return true;
    }

    bool numberOrNull(const QJsonValue &value, const Path &key, std::optional<double> &out)
    {
        if (value.isNull()) {
            out.reset();
            return true;
        }
        double given = 0;
        if (!number(value, key, given, Expected::NumberOrNull))
            return false;
        out = given;
        return true;
    }

    bool wholeNumber(const QJsonValue &value, const Path &key, double &out,
                     Expected expected = Expected::WholeNumber)
    {
        if (!number(value, key, out, expected))
            return false;
        if (std::floor(out) != out)
            return wrongType(key, expected);
        return true;
    }

    bool boolean(const QJsonValue &value, const Path &key, bool &out)
    {
        if (notFinite(value, key))
            return false;
        if (!value.isBool())
            return wrongType(key, Expected::Boolean);
        out = value.toBool();
        return true;
    }

    bool ratio(const QJsonObject &object, const Path &path, double &out)
    {
        QJsonValue value;
        if (!member(object, path, "ratio", value) || !number(value, Path(path, "ratio"), out))
            return false;
        if (!(out >= kLowestRatio && out <= kHighestRatio))
            return fail(Problem::RatioOutOfRange, Path(path, "ratio"), out);
        return true;
    }

    bool counter(const QJsonObject &object, const Path &path, std::int16_t &out)
    {
        QJsonValue value;
        double given = 0;
        if (!member(object, path, "counter", value) || !wholeNumber(value, Path(path, "counter"), given))
            return false;
        if (!(given >= 0 && given <= kHighestCounter))
            return fail(Problem::CounterOutOfRange, Path(path, "counter"), given);
        out = static_cast<std::int16_t>(given);
        return true;
    }

    // A list of numbers, or of numbers and nulls, of a given length.
    template <typename Number, std::size_t N>
    bool numbers(const QJsonObject &object, const Path &path, const char *name, std::array<Number, N> &out)
    {
        QJsonValue value;
        QJsonArray items;
        const Path key(path, name);
        if (!member(object, path, name, value) || !list(value, key, items, static_cast<int>(N)))
            return false;
        for (std::size_t i = 0; i < N; ++i) {
            const QJsonValue item = items.at(static_cast<qsizetype>(i));
            const Path at(key, static_cast<qsizetype>(i));
            if constexpr (std::is_same_v<Number, double>) {
                if (!number(item, at, out[i]))
                    return false;
            } else if (!numberOrNull(item, at, out[i])) {
                return false;
            }
        }
        return true;
    }

    bool tracing(const QJsonObject &object, const Path &path, Tracing &out)
    {
        QJsonValue hidden;
        return ratio(object, path, out.ratio) && numbers(object, path, "constants", out.constants)
               && numbers(object, path, "increments", out.increments) && counter(object, path, out.counter)
               && member(object, path, "hidden", hidden) && boolean(hidden, Path(path, "hidden"), out.hidden);
    }

    bool entry(const QJsonValue &value, const Path &key, Entry &out)
    {
        if (notFinite(value, key))
            return false;
        if (!value.isObject())
            return wrongType(key, Expected::AxesOrTracing);
        const QJsonObject outer = value.toObject();
        const bool axes = outer.contains(QLatin1String("axes"));
        if (axes == outer.contains(QLatin1String("tracing")))
            return wrongType(key, Expected::AxesOrTracing);
        const char *kind = axes ? "axes" : "tracing";
        QJsonObject inner;
        const Path at(key, kind);
        if (!object(outer.value(QLatin1String(kind)), at, inner))
            return false;
        if (axes) {
            Axes made;
            if (!ratio(inner, at, made.ratio))
                return false;
            out = made;
            return true;
        }
        Tracing made;
        if (!tracing(inner, at, made))
            return false;
        out = made;
        return true;
    }

    bool lesson(const QJsonObject &root, Lesson &out)
    {
        // The format and the version first: a later version may have changed
        // everything else.
        if (root.value(QLatin1String("format")).toString() != kFormat)
            return fail(Problem::NotALesson, Path());
        const Path whole;
        const Path versionPath("version");
        QJsonValue value;
        double version = 0;
        if (!member(root, whole, "version", value) || !wholeNumber(value, versionPath, version, Expected::Version))
            return false;
        if (version < 1)
            return wrongType(versionPath, Expected::Version);
        if (version > kVersion)
            return fail(Problem::NewerVersion, versionPath, version);

        const Path drawingPath("drawing");
        QJsonArray drawing;
        if (!ratio(root, whole, out.ratio) || !numbers(root, whole, "constants", out.constants)
            || !numbers(root, whole, "increments", out.increments) || !counter(root, whole, out.counter)
            || !member(root, whole, "drawing", value) || !list(value, drawingPath, drawing))
            return false;
        if (static_cast<std::size_t>(drawing.size()) > kMaxEntries)
            return fail(Problem::TooManyEntries, drawingPath, static_cast<double>(drawing.size()));
        out.drawing.reserve(static_cast<std::size_t>(drawing.size()));
        for (qsizetype i = 0; i < drawing.size(); ++i) {
            Entry made;
            if (!entry(drawing.at(i), Path(drawingPath, i), made))
                return false;
            out.drawing.push_back(made);
        }
        return true;
    }

private:
    Error m_error;
};

bool isTokenChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-'
           || c == '.';
}

// A number in JSON's own notation whose value lies beyond the double range.
bool isHugeNumber(std::string_view token)
{
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (end != token.data() + token.size() || error != std::errc::result_out_of_range)
        return false;
    // Out of range either way: too large, or too small. The place of the
    // first significant digit and the exponent tell which.
    const std::size_t e = token.find_first_of("eE");
    const std::string_view mantissa = token.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = token.substr(e + 1);
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc())
            return digits.front() != '-'; // an exponent too long to read: its sign decides
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    const std::size_t integerDigits = (point == std::string_view::npos ? mantissa.size() : point)
                                      - (mantissa.front() == '-' ? 1 : 0);
    const std::size_t firstIndex = first - (mantissa.front() == '-' ? 1 : 0);
    const long long magnitude = point == std::string_view::npos || first < point
                                    ? static_cast<long long>(integerDigits - firstIndex) - 1
                                    : -static_cast<long long>(first - point);
    return magnitude + exponent > 0;
}

// A number in JSON's notation too small for any double but zero (1e-400),
// which Qt's parser refuses although it is valid JSON: it reads as zero.
bool isTinyNumber(std::string_view token)
{
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return end == token.data() + token.size() && error == std::errc::result_out_of_range && !isHugeNumber(token);
}

// The token that a JSON parser stopped at as an illegal number, when it is a
// number that is not finite: NaN, Infinity, or one beyond the double range.
bool isNotFiniteToken(std::string_view token)
{
    std::string_view word = token;
    if (!word.empty() && (word.front() == '-' || word.front() == '+'))
        word.remove_prefix(1);
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower == "nan" || lower == "infinity" || lower == "inf" || isHugeNumber(token);
}

Error refusal(Problem problem)
{
    Error error;
    error.problem = problem;
    return error;
}

Error notJson(qsizetype offset)
{
    return {Problem::NotJson, {}, Expected::Number, -1, static_cast<double>(offset)};
}

// How deep Qt's JSON parser follows lists and objects.
constexpr int kDeepest = 1024;

// The keys of the top of a lesson that this version reads.
bool isKnownKey(std::string_view key)
{
    static constexpr std::string_view kKnown[] = {"format", "version", "ratio", "constants",
                                                  "increments", "counter", "drawing"};
    return std::ranges::find(kKnown, key) != std::end(kKnown);
}

// Where the JSON value that starts at from ends: past its last byte. It
// follows strings with their escapes and brackets of any depth; bad JSON
// ends somewhere, and the parser then says where it is bad.
qsizetype valueEnd(const QByteArray &bytes, qsizetype from)
{
    qsizetype at = from;
    long long depth = 0;
    const qsizetype size = bytes.size();
    while (at < size) {
        const char c = bytes.at(at);
        if (c == '"') {
            ++at;
            while (at < size && bytes.at(at) != '"')
                at += bytes.at(at) == '\\' ? 2 : 1;
            ++at;
            if (depth == 0)
                return std::min(at, size);
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0)
                return at;
            if (--depth == 0)
                return at + 1;
        } else if (depth == 0 && (c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t')) {
            return at;
        }
        ++at;
    }
    return size;
}

qsizetype skipBlanks(const QByteArray &bytes, qsizetype at)
{
    while (at < bytes.size() && (bytes.at(at) == ' ' || bytes.at(at) == '\n' || bytes.at(at) == '\r'
                                 || bytes.at(at) == '\t'))
        ++at;
    return at;
}

// The text with the value of every key of the top that this version does
// not read put as null: what a later version keeps there is not read, and
// may be nested as deeply as JSON allows.
QByteArray withoutUnknownDepths(const QByteArray &bytes)
{
    qsizetype at = skipBlanks(bytes, 0);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        at = skipBlanks(bytes, 3);
    if (at >= bytes.size() || bytes.at(at) != '{')
        return bytes;
    QByteArray out = bytes.left(at + 1);
    ++at;
    while (true) {
        const qsizetype keyAt = skipBlanks(bytes, at);
        if (keyAt >= bytes.size() || bytes.at(keyAt) != '"')
            break;
        const qsizetype keyEnd = valueEnd(bytes, keyAt);
        const qsizetype colon = skipBlanks(bytes, keyEnd);
        if (colon >= bytes.size() || bytes.at(colon) != ':')
            break;
        const qsizetype valueAt = skipBlanks(bytes, colon + 1);
        const qsizetype end = valueEnd(bytes, valueAt);
        const std::string_view key(bytes.constData() + keyAt + 1,
                                   static_cast<std::size_t>(std::max<qsizetype>(0, keyEnd - keyAt - 2)));
        out += bytes.mid(at, valueAt - at);
        out += isKnownKey(key) ? bytes.mid(valueAt, end - valueAt) : QByteArrayLiteral("null");
        at = skipBlanks(bytes, end);
        if (at >= bytes.size() || bytes.at(at) != ',')
            break;
        out += ',';
        ++at;
    }
    out += bytes.mid(at);
    return out;
}

// Text in UTF-16 or UTF-32, with or without its byte-order mark: JSON's
// first character is ASCII, so a zero byte among the first two tells.
int wideEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return 32;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return 16;
    if (bytes.size() >= 4 && ((bytes.at(0) == 0 && bytes.at(1) == 0) || (bytes.at(2) == 0 && bytes.at(3) == 0)))
        return 32;
    if (bytes.size() >= 2 && (bytes.at(0) == 0 || bytes.at(1) == 0))
        return 16;
    return 0;
}

// Parses the text. A number that is not finite, which JSON cannot hold, is
// put in as a mark, so that the checks can say where it stands; marked tells
// whether one was.
std::optional<Error> parse(QByteArray bytes, QJsonDocument &document, bool &marked)
{
    marked = false;
    bool pruned = false;
    // Every mark makes the text longer; a few are enough to find the first.
    // A number too small for a double but zero is put in as 0, and a
    // lesson has few numbers that could be.
    int marks = 0;
    for (int tiny = 0; marks < 16 && tiny < 256;) {
        QJsonParseError error{};
        document = QJsonDocument::fromJson(bytes, &error);
        if (error.error == QJsonParseError::NoError)
            return std::nullopt;
        if (error.error == QJsonParseError::DeepNesting && !pruned) {
            // Lists nested deeper than Qt's parser follows are valid JSON:
            // under a key of the top that this version does not read, they
            // are nothing to it.
            bytes = withoutUnknownDepths(bytes);
            pruned = true;
            continue;
        }
        if (error.error == QJsonParseError::DeepNesting)
            return Error{Problem::TooDeep, {}, Expected::Number, -1, static_cast<double>(kDeepest)};
        if (error.error != QJsonParseError::IllegalNumber)
            return marked ? refusal(Problem::NotFinite) : notJson(error.offset);
        qsizetype start = std::min<qsizetype>(error.offset, bytes.size());
        qsizetype end = start;
        while (start > 0 && isTokenChar(bytes.at(start - 1)))
            --start;
        while (end < bytes.size() && isTokenChar(bytes.at(end)))
            ++end;
        const std::string_view token(bytes.constData() + start, static_cast<std::size_t>(end - start));
        if (isTinyNumber(token)) {
            bytes.replace(start, end - start, "0");
            ++tiny;
            continue;
        }
        if (!isNotFiniteToken(token))
            return marked ? refusal(Problem::NotFinite) : notJson(error.offset);
        bytes.replace(start, end - start, kNotFiniteJson);
        marked = true;
        ++marks;
    }
    return marked ? refusal(Problem::NotFinite) : notJson(0);
}

QJsonValue orNull(const std::optional<double> &number)
{
    return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null);
}

template <typename Values> QJsonArray arrayOf(const Values &values)
{
    QJsonArray array;
    for (const auto &value : values) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>)
            array.append(value);
        else
            array.append(orNull(value));
    }
    return array;
}

QJsonObject entryObject(const Entry &entry)
{
    QJsonObject inner;
    if (const auto *axes = std::get_if<Axes>(&entry)) {
        inner[QLatin1String("ratio")] = axes->ratio;
        return {{QLatin1String("axes"), inner}};
    }
    const auto &tracing = std::get<Tracing>(entry);
    inner[QLatin1String("ratio")] = tracing.ratio;
    inner[QLatin1String("constants")] = arrayOf(tracing.constants);
    inner[QLatin1String("increments")] = arrayOf(tracing.increments);
    inner[QLatin1String("counter")] = tracing.counter;
    inner[QLatin1String("hidden")] = tracing.hidden;
    return {{QLatin1String("tracing"), inner}};
}

} // namespace

ReadResult read(const QByteArray &bytes)
{
    if (bytes.size() > kMaxBytes)
        return Error{Problem::TooLarge, {}, Expected::Number, -1, static_cast<double>(bytes.size())};
    if (const int wide = wideEncoding(bytes))
        return Error{Problem::WrongEncoding, {}, Expected::Number, -1, static_cast<double>(wide)};
    QJsonDocument document;
    bool marked = false;
    if (const std::optional<Error> error = parse(bytes, document, marked))
        return *error;
    if (!document.isObject())
        return refusal(Problem::NotALesson);
    Checker checker;
    Lesson lesson;
    if (!checker.lesson(document.object(), lesson))
        return checker.error();
    // A mark where nothing of the lesson is read (a key of a later version):
    // the file still holds a number that is not finite.
    if (marked)
        return refusal(Problem::NotFinite);
    return lesson;
}

ReadResult readFile(const QString &path)
{
    return readNativeFile(QFile::encodeName(path));
}

namespace {

Problem problemOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return Problem::IsFolder;
    if (S_ISFIFO(mode))
        return Problem::IsPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Problem::IsDevice;
    if (S_ISSOCK(mode))
        return Problem::IsSocket;
    return Problem::NotAFile;
}

Problem problemOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Problem::NotFound;
    case EACCES:
    case EPERM:
        return Problem::PermissionDenied;
    case ELOOP:
        return Problem::LinkLoop;
    default:
        return Problem::Unreadable;
    }
}

} // namespace

ReadResult readNativeFile(const QByteArray &nativePath)
{
    if (nativePath.isEmpty())
        return refusal(Problem::NotFound);
    // What it is, before it is opened: opening a pipe waits for a writer.
    struct stat found {};
    if (::stat(nativePath.constData(), &found) != 0)
        return refusal(problemOfErrno(errno));
    if (!S_ISREG(found.st_mode))
        return refusal(problemOf(found.st_mode));
    if (found.st_size > kMaxBytes)
        return Error{Problem::TooLarge, {}, Expected::Number, -1, static_cast<double>(found.st_size)};
    // Not blocking all the same, and checked again once open: the name may
    // have been given to a pipe in between.
    const int descriptor = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return refusal(problemOfErrno(errno));
    QByteArray bytes;
    std::optional<Error> failed;
    if (::fstat(descriptor, &found) != 0) {
        failed = refusal(Problem::Unreadable);
    } else if (!S_ISREG(found.st_mode)) {
        failed = refusal(problemOf(found.st_mode));
    } else {
        // Up to one byte beyond the limit: a file that grows is not read
        // without end.
        bytes.resize(static_cast<qsizetype>(std::min<qint64>(found.st_size, kMaxBytes) + 1));
        qsizetype have = 0;
        while (have < bytes.size()) {
            const ssize_t got = ::read(descriptor, bytes.data() + have, static_cast<std::size_t>(bytes.size() - have));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = refusal(Problem::Unreadable);
                break;
            }
            if (got == 0)
                break;
            have += got;
            if (have == bytes.size() && have <= kMaxBytes)
                bytes.resize(std::min<qsizetype>(bytes.size() * 2, kMaxBytes + 1));
        }
        bytes.resize(have);
    }
    ::close(descriptor);
    if (failed)
        return *failed;
    return read(bytes);
}

QByteArray write(const Lesson &lesson)
{
    QJsonObject root;
    root[QLatin1String("format")] = kFormat;
    root[QLatin1String("version")] = kVersion;
    root[QLatin1String("ratio")] = lesson.ratio;
    root[QLatin1String("constants")] = arrayOf(lesson.constants);
    root[QLatin1String("increments")] = arrayOf(lesson.increments);
    root[QLatin1String("counter")] = lesson.counter;
    QJsonArray drawing;
    for (const Entry &entry : lesson.drawing)
        drawing.append(entryObject(entry));
    root[QLatin1String("drawing")] = drawing;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::variant<QByteArray, Error> writeWithinLimits(const Lesson &lesson)
{
    if (lesson.drawing.size() > kMaxEntries)
        return Error{Problem::TooManyEntries, QStringLiteral("drawing"), Expected::Number, -1,
                     static_cast<double>(lesson.drawing.size())};
    QByteArray bytes = write(lesson);
    if (bytes.size() > kMaxBytes)
        return Error{Problem::TooLarge, {}, Expected::Number, -1, static_cast<double>(bytes.size())};
    return bytes;
}

} // namespace lesson
