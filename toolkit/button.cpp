/*
 * Lets the style draw the button without its caption, then paints the caption over it with word
 * wrap, and turns an unmodified Return into a click.
 */
#include "toolkit/button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

namespace toolkit {

Button::Button(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // Inside a dialog a QPushButton is auto-default unless told otherwise.
    setAutoDefault(false);
    setDefault(false);
}

void Button::paintEvent(QPaintEvent * /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Left in the option, the caption would be drawn twice, once unwrapped by the style.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 0, -2, 0);
    QTextOption layout(Qt::AlignCenter);
    layout.setWrapMode(QTextOption::WordWrap);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, caption, layout);
}

void Button::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace toolkit
