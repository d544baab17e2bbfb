/*
 * Turns a list of options into check boxes and radio buttons and writes each click back into that
 * list before calling changed. showType works the other way, from the options to the controls,
 * with m_showing raised so that the click handlers ignore the toggles it causes. The handlers and
 * m_buttons find an option by its index, so the list must keep its length and order while the row
 * exists.
 */
#include "toolkit/optionsrow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace toolkit {

OptionsRow::OptionsRow(DialogOptions &options, QWidget *parent, int perLine) : QWidget(parent), m_options(options)
{
    auto *lines = new QGridLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setHorizontalSpacing(fontMetrics().averageCharWidth() * 3);
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        const DialogOption &option = m_options[i];
        std::vector<QAbstractButton *> buttons;
        if (option.isCheckBox()) {
            auto *box = new QCheckBox(option.captions.front(), this);
            connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
                if (m_showing)
                    return;
                m_options[i].chosen = on ? 1 : 0;
                if (changed)
                    changed();
            });
            buttons.push_back(box);
        } else {
            // Radio buttons of one option are one group, whatever else the
            // dialog holds.
            auto *group = new QButtonGroup(this);
            for (int c = 0; c < option.captions.size(); ++c) {
                auto *button = new QRadioButton(option.captions[c], this);
                // The id is the caption's index, which is the number stored in chosen.
                group->addButton(button, c);
                buttons.push_back(button);
            }
            connect(group, &QButtonGroup::idToggled, this, [this, i](int id, bool on) {
                // A switch of radio button is reported twice, once for the button going off and
                // once for the one going on; only the second is stored, so changed runs once.
                if (m_showing || !on)
                    return;
                m_options[i].chosen = id;
                if (changed)
                    changed();
            });
        }
        auto *row = new QHBoxLayout;
        for (QAbstractButton *button : buttons)
            row->addWidget(button);
        row->addStretch();
        const int at = static_cast<int>(i);
        lines->addLayout(row, perLine > 0 ? at / perLine : 0, perLine > 0 ? at % perLine : at);
        m_buttons.push_back(std::move(buttons));
    }
    showType(0);
}

// A value with no radio button of its own leaves the group as it was.
void OptionsRow::display(std::size_t option, int value)
{
    const std::vector<QAbstractButton *> &buttons = m_buttons[option];
    if (m_options[option].isCheckBox())
        buttons.front()->setChecked(value != 0);
    else if (value >= 0 && static_cast<std::size_t>(value) < buttons.size())
        buttons[static_cast<std::size_t>(value)]->setChecked(true);
}

void OptionsRow::showType(std::size_t type)
{
    // Without the flag, showing a type's fixed value would store it in chosen and lose the user's
    // own choice.
    m_showing = true;
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        const bool fixed = m_options[i].isFixedFor(type);
        display(i, m_options[i].valueFor(type));
        for (QAbstractButton *button : m_buttons[i])
            button->setEnabled(!fixed);
    }
    m_showing = false;
}

} // namespace toolkit
