#pragma once

#include <QObject>

namespace toolkit {
class Surface;
}

namespace windows {

// Resting the mouse on a dot of a tracing shows what it is in a tooltip.
class DotTip final : public QObject {
public:
    explicit DotTip(toolkit::Surface &surface);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    toolkit::Surface &m_surface;
};

} // namespace windows
