#include "toolkit/activation.h"

#include "toolkit/messagebox.h"
#include "toolkit/window.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QWidget>

#include <utility>

namespace toolkit {

namespace {

ActivationTracker *following = nullptr;

// Minimized, or on its way there: some window managers (xfwm4) take the
// window off the screen and give the keyboard on before they say that it is
// minimized.
bool minimized(const Window &window)
{
    const QWindow *const handle = window.windowHandle();
    return window.isMinimized() || (window.isVisible() && handle != nullptr && !handle->isExposed());
}

} // namespace

ActivationTracker::ActivationTracker()
{
    m_switchDelay.setSingleShot(true);
    m_switchDelay.setInterval(switchDelay);
    connect(&m_switchDelay, &QTimer::timeout, this, &ActivationTracker::delayEnded);
    following = this;
    MessageBox::setOnClosed([] {
        if (following != nullptr)
            following->dialogsClosed();
    });
    // A box opened by a handler belongs to the window of that handler.
    setOwnerOfLastResort([]() -> QWidget * { return following != nullptr ? following->current() : nullptr; });
}

ActivationTracker::~ActivationTracker()
{
    if (following == this) {
        following = nullptr;
        MessageBox::setOnClosed(nullptr);
        setOwnerOfLastResort(nullptr);
    }
}

void ActivationTracker::track(Window &window)
{
    Window *const tracked = &window;
    connect(tracked, &Window::activatedByToolkit, this, [this, tracked] { activated(tracked); });
    connect(tracked, &Window::hiddenByToolkit, this, [this, tracked] { hidden(tracked); });
    connect(tracked, &Window::showRequested, this, [this, tracked] { showRequested(tracked); });
    connect(tracked, &Window::minimizedByToolkit, this, [this, tracked] {
        // The window left a moment ago is minimized: it was a hand-off.
        if (tracked == m_current)
            m_switchDelay.stop();
    });
    connect(tracked, &QObject::destroyed, this, [this, tracked] {
        if (m_current == tracked)
            m_current = nullptr;
        if (m_pending == tracked)
            m_pending = nullptr;
        if (m_handedOff == tracked)
            takeHandedOff();
        if (m_requested == tracked)
            m_requested = nullptr;
    });
}

void ActivationTracker::activated(Window *window)
{
    if (m_stopped)
        return;
    // The window system may still switch windows while a modal dialog is
    // open. The handler that opened it is suspended there, not finished, so
    // the switch waits until it is.
    if (MessageBox::isOpen() || QApplication::activeModalWidget() != nullptr) {
        m_pending = window == m_current ? nullptr : window;
        return;
    }
    if (window == m_current) {
        // The minimized window is back before the other was used.
        takeHandedOff();
        return;
    }
    // The first window activated while the current one lies minimized is the
    // window system's choice, not the user's; a second one is the user's.
    const bool requested = std::exchange(m_requested, nullptr) == window;
    if (m_current != nullptr && m_handedOff == nullptr && !requested) {
        if (minimized(*m_current)) {
            handOff(window);
            return;
        }
        if (QGuiApplication::platformName() == QLatin1String("xcb") && m_current->isVisible()) {
            handOff(window);
            m_switchDelay.start();
            return;
        }
    }
    switchTo(window);
}

void ActivationTracker::delayEnded()
{
    if (m_handedOff != nullptr && m_current != nullptr && !minimized(*m_current) && !m_stopped)
        switchTo(m_handedOff);
}

void ActivationTracker::switchTo(Window *window)
{
    takeHandedOff();
    Window *const left = std::exchange(m_current, window);
    if (left != nullptr)
        left->Form_Deactivate();
    window->Form_Activate();
}

void ActivationTracker::hidden(Window *window)
{
    if (window == m_handedOff)
        takeHandedOff();
    if (window == m_current) {
        m_current = nullptr;
        if (!m_stopped)
            window->Form_Deactivate();
        // Closing the minimized window is leaving it, for the window that
        // has the keyboard now.
        if (Window *const next = takeHandedOff(); next != nullptr && !m_stopped)
            switchTo(next);
    }
    if (window == m_pending)
        m_pending = nullptr;
}

void ActivationTracker::showRequested(Window *window)
{
    m_requested = window;
    // Already active, it gets no activation: the request is the switch.
    if (window == m_handedOff && !m_stopped)
        switchTo(window);
}

void ActivationTracker::handOff(Window *window)
{
    m_handedOff = window;
    qApp->installEventFilter(this);
}

Window *ActivationTracker::takeHandedOff()
{
    m_switchDelay.stop();
    if (m_handedOff != nullptr)
        qApp->removeEventFilter(this);
    return std::exchange(m_handedOff, nullptr);
}

bool ActivationTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        break;
    default:
        return false;
    }
    // The user's first use of the window that has the keyboard: the switch to
    // it, whose set-up runs before the key or click is handled.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget != nullptr && m_handedOff != nullptr && widget->window() == m_handedOff && !m_stopped)
        switchTo(m_handedOff);
    return false;
}

void ActivationTracker::dialogsClosed()
{
    Window *const window = std::exchange(m_pending, nullptr);
    // Queued: it runs once the event loop has the control again, after the
    // handler that opened the dialog, or is put off again by its next dialog.
    if (window != nullptr) {
        const QPointer<Window> target(window);
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                if (target != nullptr)
                    activated(target);
            },
            Qt::QueuedConnection);
    }
}

} // namespace toolkit
