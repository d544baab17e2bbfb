#pragma once

#include "toolkit/dialogoptions.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

class QAbstractButton;

namespace toolkit {

// The options as a row of controls, perLine options to a line (all on one
// when 0): each change the user makes is written into them at once, and then
// changed runs. The options must outlive the row.
class OptionsRow final : public QWidget {
public:
    OptionsRow(DialogOptions &options, QWidget *parent, int perLine = 0);

    // Shows the options as they are for a type of file: one fixed for it shows
    // its value, greyed; the user's own choice comes back with another type.
    void showType(std::size_t type);
    std::function<void()> changed;

private:
    void display(std::size_t option, int value);

    DialogOptions &m_options;
    // Each option's controls, one a caption.
    std::vector<std::vector<QAbstractButton *>> m_buttons;
    bool m_showing = false;
};

} // namespace toolkit
