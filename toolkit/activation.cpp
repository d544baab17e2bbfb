#include "toolkit/activation.h"

#include "toolkit/messagebox.h"
#include "toolkit/window.h"

#include <QApplication>
#include <QPointer>

#include <utility>

namespace toolkit {

namespace {

ActivationTracker *following = nullptr;

} // namespace

ActivationTracker::ActivationTracker()
{
    following = this;
    MessageBox::setOnClosed([] {
        if (following != nullptr)
            following->dialogsClosed();
    });
}

ActivationTracker::~ActivationTracker()
{
    if (following == this) {
        following = nullptr;
        MessageBox::setOnClosed(nullptr);
    }
}

void ActivationTracker::track(Window &window)
{
    Window *const tracked = &window;
    connect(tracked, &Window::activatedByToolkit, this, [this, tracked] { activated(tracked); });
    connect(tracked, &Window::hiddenByToolkit, this, [this, tracked] { hidden(tracked); });
    connect(tracked, &QObject::destroyed, this, [this, tracked] {
        if (m_current == tracked)
            m_current = nullptr;
        if (m_pending == tracked)
            m_pending = nullptr;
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
    if (window == m_current)
        return;
    Window *const left = std::exchange(m_current, window);
    if (left != nullptr)
        left->Form_Deactivate();
    window->Form_Activate();
}

void ActivationTracker::hidden(Window *window)
{
    if (window == m_current) {
        m_current = nullptr;
        if (!m_stopped)
            window->Form_Deactivate();
    }
    if (window == m_pending)
        m_pending = nullptr;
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
