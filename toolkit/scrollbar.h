#pragma once

#include <QScrollBar>

namespace toolkit {

// A horizontal scroll bar whose every click on the track steps by one page,
// whichever mouse button and whatever the style: some styles move the thumb
// to the pointer on a middle or a left click. A middle or right press acts
// as a left one, so it steps too (or grabs the thumb), and the bar offers no
// menu of jumps. Arrow keys and arrow clicks step by one; a dragged thumb
// changes the value once, at its release.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace toolkit
