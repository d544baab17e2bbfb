#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>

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
    void showRequest();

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

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    Button *addButton(const QString &caption, const Twips &place, QWidget *parent = nullptr);
    QLineEdit *addTextBox(const QString &text, const Twips &place, QWidget *parent = nullptr);
    QLabel *addLabel(const QString &caption, const Twips &place, QWidget *parent = nullptr);
    QGroupBox *addFrame(const QString &caption, const Twips &place);
    QScrollBar *addHScroll(int minimum, int maximum, int value, const Twips &place);

private:
    Opening m_opening;
    bool m_shownBefore = false;
    Surface *m_surface = nullptr;
};

// A text box's background colour.
void setBackColor(QLineEdit &box, const QColor &colour);

// A font of the given face and size, falling back on a face of the given kind
// where the platform lacks it.
QFont designedFont(const QString &family, double points, QFont::Weight weight, QFont::StyleHint fallback);

} // namespace toolkit
