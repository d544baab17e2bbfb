#include "app/identity.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include <utility>

namespace app {

namespace {

// Decoding the icon's images loads Qt's image readers, a noticeable part of
// the start-up: the icon is set right after the first window's first frame,
// whichever of its widgets paints it (a window covered by its children, as
// the plot window by its drawing, gets no paint of its own).
class IconAfterFirstFrame final : public QObject {
public:
    explicit IconAfterFirstFrame(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && !m_done && widget != nullptr && widget->window() == m_window) {
            m_done = true;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(programIcon());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_done = false;
};

} // namespace

QString desktopId()
{
    return QStringLiteral(MORVELTA_DESKTOP_ID);
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Read as the PNGs they are: a reader left to find the format would
        // load every image plugin (JPEG, GIF, icons…) to ask each first.
        QImageReader reader(QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(desktopId()), "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

void identifyToDesktop(QWidget *firstWindow)
{
    QCoreApplication::setApplicationName(QStringLiteral("morvelta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVELTA_VERSION));
    QGuiApplication::setDesktopFileName(desktopId());
    if (firstWindow == nullptr)
        QApplication::setWindowIcon(programIcon());
    else
        qApp->installEventFilter(new IconAfterFirstFrame(firstWindow));
}

} // namespace app
