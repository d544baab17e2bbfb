#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace toolkit {

class Button;
class Drawing;
class Surface;

// Positions and sizes in twips, 1/1440 inch, as the windows are designed.
struct Twips {
    int left;
    int top;
    int width;
    int height;
};

// Twips to logical pixels at the primary screen's logical resolution.
int twipsToPixels(int twips);
QRect twipsToPixels(const Twips &twips);

// A window of the program: a top-level widget built from a table of controls
// placed in twips. Closing it through its title bar only hides it, so its
// values outlive the close. Qt's window activation is passed on through
// activatedByToolkit(); whoever keeps track of the program's current window
// decides whether it is a real change and then calls Form_Activate().
class Window : public QWidget {
    Q_OBJECT
public:
    enum class Opening { Normal, Maximized };

    Window(const QString &caption, QSize clientTwips, Opening opening);
    ~Window() override;

    Opening opening() const { return m_opening; }

    // Shows the window, the first time maximized when it is designed so,
    // later in the state the user left it, brings it to the front and asks
    // for it to become the active window.
    //
    // Some window systems leave an open window where it is: a Wayland
    // compositor without activation drops the request, one with it may refuse
    // it. When no activation has come within activationWait for a window that
    // was already on the screen, and no other window has been activated
    // meanwhile, the window is shown anew, once: hidden and shown again in its
    // size and state, which every window system takes for a new window and
    // activates. Under XWayland where the window manager only gives the
    // keyboard (weston's), an open window is shown anew at once, so that what
    // the user types never goes to a window under another one. Its controls
    // and values stay as they are, and that hiding is no close
    // (hiddenByToolkit is not emitted), so the activation that follows runs
    // the set-up once, as any real switch does.
    //
    // A window being mapped (its first show, or after a close or a minimize)
    // is never shown anew: the window system is still placing it. Nor is one
    // under an X11 window manager, which has the request and answers it, late
    // on a busy machine; hiding it there would only undo what it is doing.
    void showRequest();
    static constexpr std::chrono::milliseconds activationWait{300};

    // How a window asks the window system to raise it and give it the
    // keyboard: Qt's raise() and activateWindow(). Where a Wayland compositor
    // offers xdg_activation_v1, Qt passes it the token that a launcher gave the
    // program, or one it asks for on the user's last input (the click that
    // made the request). Tests put in its place one that drops the request,
    // as a compositor without activation does (nullptr brings Qt's back).
    using ActivationRequest = void (*)(QWidget &window);
    static void replaceActivationRequest(ActivationRequest request);

    // The activation set-up; nothing unless the window has one.
    virtual void Form_Activate() {}
    // The window stops being the program's current window: another one
    // became current, or it was closed. Nothing unless the window has
    // something to put away; another program taking the focus is no such change.
    virtual void Form_Deactivate() {}

    // The drawing surface under the controls; made on first use.
    Surface &surface();
    // What the surface shows, at its present size.
    Drawing &drawing();

signals:
    void activatedByToolkit();
    // Hidden, not minimized: closed through its title bar or by the program.
    void hiddenByToolkit();
    // A show request has been made for the window.
    void showRequested();
    // The window system reports the window minimized.
    void minimizedByToolkit();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    Button *addButton(const QString &caption, const Twips &place, QWidget *parent = nullptr);
    QLineEdit *addTextBox(const QString &text, const Twips &place, QWidget *parent = nullptr);
    QLabel *addLabel(const QString &caption, const Twips &place, QWidget *parent = nullptr);
    QGroupBox *addFrame(const QString &caption, const Twips &place);
    QScrollBar *addHScroll(int minimum, int maximum, int value, const Twips &place);

private:
    void activationMissing();
    void showAnew();

    Opening m_opening;
    bool m_shownBefore = false;
    Surface *m_surface = nullptr;
    // Runs out when a show request has had no activation in time.
    QTimer m_activationWait;
    // The program's active window when the request was made.
    QPointer<QWidget> m_activeAtRequest;
    bool m_showingAnew = false;
};

// A text box's background colour.
void setBackColor(QLineEdit &box, const QColor &colour);

// A font of the given face and size, falling back on a face of the given kind
// where the platform lacks it.
QFont designedFont(const QString &family, double points, QFont::Weight weight, QFont::StyleHint fallback);

} // namespace toolkit
