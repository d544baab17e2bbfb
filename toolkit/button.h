#pragma once

#include <QPushButton>

namespace toolkit {

// A push button whose caption wraps inside the button when it does not fit on
// one line, blanks kept as the caption has them. Enter or Return clicks the
// focused button, as the space bar does: no button is ever a window's default.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace toolkit
