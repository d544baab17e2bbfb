#pragma once

#include "toolkit/drawing.h"
#include "toolkit/overlay.h"

#include <QWidget>

namespace toolkit {

// The widget that shows a window's drawing. It fills the client area, under
// the window's controls, keeps the drawing's image at its own size and pixel
// ratio, and repaints only what the drawing says has changed, or what the
// window system exposes. An overlay may be painted over the image.
class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(QWidget *parent = nullptr);

    // The drawing, with its image at the surface's present size and pixel
    // ratio: a surface resized while hidden gets its resize event only when
    // shown, and a new ratio comes without a resize. Asking for the ratio
    // means finding the screen, far dearer than drawing a dot: whoever draws
    // many keeps the reference.
    Drawing &drawing();
    // The drawing's image at the surface's present size and pixel ratio.
    const QImage &image();

    // What is painted over the drawing until it is replaced: only where the
    // new one differs from the old is repainted.
    void setOverlay(Overlay overlay);
    void clearOverlay() { setOverlay(Overlay()); }
    const Overlay &overlay() const { return m_overlay; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void followWidget();
    void takeColours();
    void flushUpdate();

    Drawing m_drawing;
    Overlay m_overlay;
    bool m_updatePending = false;
};

} // namespace toolkit
