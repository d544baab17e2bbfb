#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace toolkit {

// A value that holds nothing yet, a number or a text. A number never equals a
// text, and nothing equals neither.
using NumberOrText = std::variant<std::monostate, double, QString>;

inline bool holdsNumber(const NumberOrText &value) { return std::holds_alternative<double>(value); }

inline bool holdsEmptyText(const NumberOrText &value)
{
    const auto *text = std::get_if<QString>(&value);
    return text != nullptr && text->isEmpty();
}

// The number a value holds, if it holds one.
inline std::optional<double> numberIn(const NumberOrText &value)
{
    if (const auto *number = std::get_if<double>(&value))
        return *number;
    return std::nullopt;
}

} // namespace toolkit
