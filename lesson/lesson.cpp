#include "lesson/lesson.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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

QString join(const QString &path, const char *name)
{
    return path.isEmpty() ? QLatin1String(name) : path + QLatin1Char('.') + QLatin1String(name);
}

QString element(const QString &path, qsizetype index)
{
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// The checks of the values of a lesson. Each returns false once something is
// wrong, and the error says what; the first error found is the one kept.
class Checker {
public:
    const Error &error() const { return m_error; }

    bool fail(Problem problem, const QString &key, double found = 0)
    {
        m_error = Error{problem, key, Expected::Number, -1, found};
        return false;
    }

    bool wrongType(const QString &key, Expected expected, int length = -1)
    {
        m_error = Error{Problem::WrongType, key, expected, length, 0};
        return false;
    }

    bool member(const QJsonObject &object, const QString &path, const char *name, QJsonValue &value)
    {
        const auto found = object.constFind(QLatin1String(name));
        if (found == object.constEnd())
            return fail(Problem::MissingKey, join(path, name));
        value = *found;
        return true;
    }

    // A number that is not finite stands where this value should.
    bool notFinite(const QJsonValue &value, const QString &key)
    {
        if (!value.isString() || value.toString() != kNotFiniteMark)
            return false;
        fail(Problem::NotFinite, key);
        return true;
    }

    bool object(const QJsonValue &value, const QString &key, QJsonObject &out)
    {
        if (notFinite(value, key))
            return false;
        if (!value.isObject())
            return wrongType(key, Expected::Object);
        out = value.toObject();
        return true;
    }

    bool list(const QJsonValue &value, const QString &key, QJsonArray &out, int length = -1)
    {
        if (notFinite(value, key))
            return false;
        if (!value.isArray() || (length >= 0 && value.toArray().size() != length))
            return wrongType(key, Expected::List, length);
        out = value.toArray();
        return true;
    }

    bool number(const QJsonValue &value, const QString &key, double &out, Expected expected = Expected::Number)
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

    bool numberOrNull(const QJsonValue &value, const QString &key, std::optional<double> &out)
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

    bool wholeNumber(const QJsonValue &value, const QString &key, double &out,
                     Expected expected = Expected::WholeNumber)
    {
        if (!number(value, key, out, expected))
            return false;
        if (std::floor(out) != out)
            return wrongType(key, expected);
        return true;
    }

    bool boolean(const QJsonValue &value, const QString &key, bool &out)
    {
        if (notFinite(value, key))
            return false;
        if (!value.isBool())
            return wrongType(key, Expected::Boolean);
        out = value.toBool();
        return true;
    }

    bool ratio(const QJsonObject &object, const QString &path, double &out)
    {
        QJsonValue value;
        if (!member(object, path, "ratio", value) || !number(value, join(path, "ratio"), out))
            return false;
        if (!(out >= kLowestRatio && out <= kHighestRatio))
            return fail(Problem::RatioOutOfRange, join(path, "ratio"), out);
        return true;
    }

    bool counter(const QJsonObject &object, const QString &path, std::int16_t &out)
    {
        QJsonValue value;
        double given = 0;
        if (!member(object, path, "counter", value) || !wholeNumber(value, join(path, "counter"), given))
            return false;
        if (!(given >= 0 && given <= kHighestCounter))
            return fail(Problem::CounterOutOfRange, join(path, "counter"), given);
        out = static_cast<std::int16_t>(given);
        return true;
    }

    // A list of numbers, or of numbers and nulls, of a given length.
    template <typename Number, std::size_t N>
    bool numbers(const QJsonObject &object, const QString &path, const char *name, std::array<Number, N> &out)
    {
        QJsonValue value;
        QJsonArray items;
        const QString key = join(path, name);
        if (!member(object, path, name, value) || !list(value, key, items, static_cast<int>(N)))
            return false;
        for (std::size_t i = 0; i < N; ++i) {
            const QJsonValue item = items.at(static_cast<qsizetype>(i));
            const QString at = element(key, static_cast<qsizetype>(i));
            if constexpr (std::is_same_v<Number, double>) {
                if (!number(item, at, out[i]))
                    return false;
            } else if (!numberOrNull(item, at, out[i])) {
                return false;
            }
        }
        return true;
    }

    bool tracing(const QJsonObject &object, const QString &path, Tracing &out)
    {
        QJsonValue hidden;
        return ratio(object, path, out.ratio) && numbers(object, path, "constants", out.constants)
               && numbers(object, path, "increments", out.increments) && counter(object, path, out.counter)
               && member(object, path, "hidden", hidden) && boolean(hidden, join(path, "hidden"), out.hidden);
    }

    bool entry(const QJsonValue &value, const QString &key, Entry &out)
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
        if (!object(outer.value(QLatin1String(kind)), join(key, kind), inner))
            return false;
        if (axes) {
            Axes made;
            if (!ratio(inner, join(key, kind), made.ratio))
                return false;
            out = made;
            return true;
        }
        Tracing made;
        if (!tracing(inner, join(key, kind), made))
            return false;
        out = made;
        return true;
    }

    bool lesson(const QJsonObject &root, Lesson &out)
    {
        // The format and the version first: a later version may have changed
        // everything else.
        if (root.value(QLatin1String("format")).toString() != kFormat)
            return fail(Problem::NotALesson, {});
        QJsonValue value;
        double version = 0;
        if (!member(root, {}, "version", value) || !wholeNumber(value, QStringLiteral("version"), version, Expected::Version))
            return false;
        if (version < 1)
            return wrongType(QStringLiteral("version"), Expected::Version);
        if (version > kVersion)
            return fail(Problem::NewerVersion, QStringLiteral("version"), version);

        QJsonArray drawing;
        if (!ratio(root, {}, out.ratio) || !numbers(root, {}, "constants", out.constants)
            || !numbers(root, {}, "increments", out.increments) || !counter(root, {}, out.counter)
            || !member(root, {}, "drawing", value) || !list(value, QStringLiteral("drawing"), drawing))
            return false;
        if (static_cast<std::size_t>(drawing.size()) > kMaxEntries)
            return fail(Problem::TooManyEntries, QStringLiteral("drawing"), static_cast<double>(drawing.size()));
        out.drawing.reserve(static_cast<std::size_t>(drawing.size()));
        for (qsizetype i = 0; i < drawing.size(); ++i) {
            Entry made;
            if (!entry(drawing.at(i), element(QStringLiteral("drawing"), i), made))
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

// Parses the text. A number that is not finite, which JSON cannot hold, is
// put in as a mark, so that the checks can say where it stands; marked tells
// whether one was.
std::optional<Error> parse(QByteArray bytes, QJsonDocument &document, bool &marked)
{
    marked = false;
    // Every mark makes the text longer; a few are enough to find the first.
    for (int marks = 0; marks < 16; ++marks) {
        QJsonParseError error{};
        document = QJsonDocument::fromJson(bytes, &error);
        if (error.error == QJsonParseError::NoError)
            return std::nullopt;
        if (error.error != QJsonParseError::IllegalNumber)
            return marked ? refusal(Problem::NotFinite) : notJson(error.offset);
        qsizetype start = std::min<qsizetype>(error.offset, bytes.size());
        qsizetype end = start;
        while (start > 0 && isTokenChar(bytes.at(start - 1)))
            --start;
        while (end < bytes.size() && isTokenChar(bytes.at(end)))
            ++end;
        if (!isNotFiniteToken(std::string_view(bytes.constData() + start, static_cast<std::size_t>(end - start))))
            return marked ? refusal(Problem::NotFinite) : notJson(error.offset);
        bytes.replace(start, end - start, kNotFiniteJson);
        marked = true;
    }
    return refusal(Problem::NotFinite);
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
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return refusal(Problem::Unreadable);
    if (file.size() > kMaxBytes)
        return Error{Problem::TooLarge, {}, Expected::Number, -1, static_cast<double>(file.size())};
    // Read up to one byte beyond the limit: a file that grows, or a device
    // that tells no size, is not read without end.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refusal(Problem::Unreadable);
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

bool writeFile(const QString &path, const Lesson &lesson)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = write(lesson);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace lesson
