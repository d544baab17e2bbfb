#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace toolkit {

class Window;

// The program's current window, and the rule of when a window's activation
// set-up runs: only when the current window changes to it.
//
// Qt reports a window activation also when the program regains the focus from
// another program, and, under a window manager, when a message box over the
// window closes. Neither is a change of the program's current window, so the
// tracker keeps that window and runs Form_Activate only when it changes, after
// the Form_Deactivate of the window it leaves.
// A switch that the window system makes while a modal dialog of the program
// is open waits until the handler that opened the dialog is done. A window
// closed through its title bar is no longer current: showing it again is a
// real activation.
//
// Minimizing the current window is not leaving it. The window system may give
// the keyboard to another window of the program meanwhile; that window becomes
// current only once the user uses it (a key or a click in it), or chooses it or
// another one (the window switcher, a show request). Restoring the minimized
// window before that changes nothing. On X11 the window manager may give the
// keyboard on before it reports the minimize, so there a window it activates
// of its own becomes current a moment later (switchDelay), unless the window
// it leaves is minimized meanwhile; a key or a click in it makes it current
// at once, before that input is handled.
//
// One tracker at a time follows the program's modal dialogs.
class ActivationTracker final : public QObject {
    Q_OBJECT
public:
    ActivationTracker();
    ~ActivationTracker() override;
    ActivationTracker(const ActivationTracker &) = delete;
    ActivationTracker &operator=(const ActivationTracker &) = delete;

    // Follows the activations of a window of the program.
    void track(Window &window);
    // The program's current window, or nullptr when none is.
    Window *current() const { return m_current; }
    // Makes a window the current one without its set-up, for a window that
    // has been set up otherwise and is about to be shown: its activation
    // then changes nothing.
    void adopt(Window &window) { m_current = &window; }
    // No set-up runs any more: the program is ending.
    void stop() { m_stopped = true; }

    static constexpr std::chrono::milliseconds switchDelay{200};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activated(Window *window);
    void switchTo(Window *window);
    void hidden(Window *window);
    void showRequested(Window *window);
    void handOff(Window *window);
    Window *takeHandedOff();
    void delayEnded();
    void dialogsClosed();

    Window *m_current = nullptr;
    // A window that the window system activated while a modal dialog was
    // open; it becomes current once the handler that opened it is done.
    Window *m_pending = nullptr;
    // The window that the window system activated when the current one was
    // minimized, and that the user has not used yet.
    Window *m_handedOff = nullptr;
    // Runs while the window system's own switch may still turn out to be a
    // hand-off (X11 only).
    QTimer m_switchDelay;
    // The window a show request asked for, until it is activated.
    Window *m_requested = nullptr;
    bool m_stopped = false;
};

} // namespace toolkit
