/*
 * Hands every press, release and move to QScrollBar as a left-button event, while a proxy style
 * answers no to jumping on a track click, so the base class pages instead. All three handlers
 * translate alike, so that a gesture keeps one button from press to release.
 */
#include "toolkit/scrollbar.h"

#include <QMouseEvent>
#include <QProxyStyle>

namespace toolkit {

namespace {

// The program's style, less the hints that make a track click jump.
class SteppingStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition || hint == SH_ScrollBar_MiddleClickAbsolutePosition)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The same event as if it came from the left button.
QMouseEvent asLeft(const QMouseEvent &event)
{
    // Middle and right held together merge into one left; other buttons stay as they are.
    Qt::MouseButtons buttons = event.buttons();
    if (buttons & (Qt::MiddleButton | Qt::RightButton))
        buttons = (buttons & ~(Qt::MiddleButton | Qt::RightButton)) | Qt::LeftButton;
    // A move carries NoButton here, which passes through unchanged.
    const Qt::MouseButton button =
        event.button() == Qt::MiddleButton || event.button() == Qt::RightButton ? Qt::LeftButton : event.button();
    return {event.type(), event.position(), event.scenePosition(), event.globalPosition(),
            button,       buttons,          event.modifiers(),      event.pointingDevice()};
}

} // namespace

ScrollBar::ScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    auto *style = new SteppingStyle;
    // setStyle takes no ownership, so the bar as parent deletes the style.
    style->setParent(this);
    setStyle(style);
    // The right click stays with the bar; NoContextMenu would pass the menu request to the parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ScrollBar::mousePressEvent(QMouseEvent *event)
{
    QMouseEvent left = asLeft(*event);
    QScrollBar::mousePressEvent(&left);
    // The base class judged the copy, so its answer goes back to the real event, which Qt offers
    // to the parent when ignored.
    event->setAccepted(left.isAccepted());
}

void ScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    QMouseEvent left = asLeft(*event);
    QScrollBar::mouseReleaseEvent(&left);
    event->setAccepted(left.isAccepted());
}

void ScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    QMouseEvent left = asLeft(*event);
    QScrollBar::mouseMoveEvent(&left);
    event->setAccepted(left.isAccepted());
}

} // namespace toolkit
