// Preloaded (LD_PRELOAD) into a Qt program to measure its start-up without
// touching the program: once the first window has been exposed, painted and
// flushed, it writes the wall-clock time in microseconds since the epoch to
// the file that MORVELTA_FIRST_FRAME_FILE names (standard error without it)
// and quits the program the ordinary way.

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {

void noteAndQuit()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    const QByteArray path = qgetenv("MORVELTA_FIRST_FRAME_FILE");
    std::FILE *out = path.isEmpty() ? stderr : std::fopen(path.constData(), "w");
    if (out != nullptr) {
        std::fprintf(out, "%lld\n", micros);
        if (out != stderr)
            std::fclose(out);
    }
    QCoreApplication::quit();
}

class FirstFrame final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the expose before the window handles it; the queued
        // call runs once the window has painted its first frame.
        if (!m_seen && event->type() == QEvent::Expose && watched->isWindowType()
            && static_cast<QWindow *>(watched)->isExposed()) {
            m_seen = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), noteAndQuit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

void watchForFirstFrame()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FirstFrame(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstFrame)
