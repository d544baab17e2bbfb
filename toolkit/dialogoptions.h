#pragma once

#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace toolkit {

// One of the options a dialog shows beside what it is for (a file dialog
// under its list, the print preview in its tool bar): a check box when it has
// one caption, else one radio button a caption, one of them chosen. Each
// caption carries its mnemonic (&).
struct DialogOption {
    QStringList captions;
    // The caption chosen; for a check box, 1 when it is ticked.
    int chosen = 0;
    // For a file dialog: by type of file offered, in their order, the value
    // the option takes for that type whatever the user chose, shown greyed;
    // nothing where the user chooses (and for the types past its end).
    std::vector<std::optional<int>> fixedFor = {};

    bool isCheckBox() const { return captions.size() == 1; }
    // Whether the user chooses it for a type of file.
    bool isFixedFor(std::size_t type) const { return type < fixedFor.size() && fixedFor[type].has_value(); }
    // The value it takes for a type of file.
    int valueFor(std::size_t type) const { return isFixedFor(type) ? *fixedFor[type] : chosen; }

    friend bool operator==(const DialogOption &, const DialogOption &) = default;
};
using DialogOptions = std::vector<DialogOption>;

} // namespace toolkit
