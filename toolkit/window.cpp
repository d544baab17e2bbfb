#include "toolkit/window.h"

#include "toolkit/button.h"
#include "toolkit/scrollbar.h"
#include "toolkit/surface.h"
#include "toolkit/windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// A label keeps its designed place and width; when its caption wraps to more
// lines than the designed height holds (a wider face than designed), it grows
// downward so that the whole caption stays readable.
class FittingLabel final : public QLabel {
public:
    FittingLabel(const QString &caption, QWidget *parent, const QRect &designed)
        : QLabel(caption, parent), m_designedHeight(designed.height())
    {
        setGeometry(designed);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setWordWrap(true);
        fit();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fit();
    }

private:
    void fit() { resize(width(), std::max(m_designedHeight, heightForWidth(width()))); }

    int m_designedHeight;
};

// A text box keeps both redo keys for its own text, as it keeps Ctrl+Z:
// Ctrl+Shift+Z is Qt's redo here, Ctrl+Y is taken the same way, so neither
// reaches a shortcut of the window while the box has the focus.
class TextBoxKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (box == nullptr || key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
            key->matches(QKeySequence::Redo))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return false;
        }
        if (!box->isReadOnly())
            box->redo();
        return true;
    }
};

void askQt(QWidget &window)
{
    window.raise();
    window.activateWindow();
}

Window::ActivationRequest activationRequest = askQt;

} // namespace

int twipsToPixels(int twips)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QRect twipsToPixels(const Twips &t)
{
    return {twipsToPixels(t.left), twipsToPixels(t.top), twipsToPixels(t.width), twipsToPixels(t.height)};
}

Window::Window(const QString &caption, QSize clientTwips, Opening opening) : m_opening(opening)
{
    setWindowTitle(caption);
    resize(twipsToPixels(clientTwips.width()), twipsToPixels(clientTwips.height()));
    m_activationWait.setSingleShot(true);
    m_activationWait.setInterval(activationWait);
    connect(&m_activationWait, &QTimer::timeout, this, &Window::activationMissing);
}

Window::~Window() = default;

void Window::showRequest()
{
    emit showRequested();
    // On the screen already, its request can only bring it forward.
    const bool open = m_shownBefore && isVisible() && !isMinimized();
    // Only the first show opens the window as designed; later ones keep the
    // state the user gave it, and bring a minimized one back.
    if (!m_shownBefore && m_opening == Opening::Maximized)
        showMaximized();
    else if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    m_shownBefore = true;
    m_activationWait.stop();
    if (!open || isActiveWindow()) {
        activationRequest(*this);
        return;
    }
    switch (frontRequest()) {
    case FrontRequest::KeyboardOnly:
        showAnew();
        return;
    case FrontRequest::HandledByWindowManager:
        activationRequest(*this);
        return;
    case FrontRequest::MayBeDropped:
        break;
    }
    m_activeAtRequest = QApplication::activeWindow();
    activationRequest(*this);
    if (!isActiveWindow())
        m_activationWait.start();
}

void Window::replaceActivationRequest(ActivationRequest request)
{
    activationRequest = request != nullptr ? request : askQt;
}

void Window::activationMissing()
{
    // Another window activated meanwhile is the user's choice, or a message
    // box: it stays in front. One no longer on the screen is not to be
    // brought back. (Closing the window stops the wait.)
    if (isActiveWindow() || QApplication::activeWindow() != m_activeAtRequest || !isVisible() || isMinimized())
        return;
    showAnew();
}

void Window::showAnew()
{
    const Qt::WindowStates state = windowState();
    m_showingAnew = true;
    hide();
    setWindowState(state);
    show();
    m_showingAnew = false;
    activationRequest(*this);
}

Surface &Window::surface()
{
    if (m_surface == nullptr) {
        m_surface = new Surface(this);
        m_surface->setGeometry(rect());
        m_surface->lower();
        m_surface->show();
    }
    return *m_surface;
}

Drawing &Window::drawing()
{
    return surface().drawing();
}

bool Window::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Minimizing a window hides it too, but the user has not left it; nor has
    // a window shown anew.
    if (event->type() == QEvent::WindowActivate) {
        m_activationWait.stop();
        emit activatedByToolkit();
    } else if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        emit minimizedByToolkit();
    } else if (event->type() == QEvent::Hide && !isMinimized() && !m_showingAnew) {
        m_activationWait.stop();
        emit hiddenByToolkit();
    }
    return handled;
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_surface != nullptr)
        m_surface->setGeometry(rect());
}

Button *Window::addButton(const QString &caption, const Twips &place, QWidget *parent)
{
    auto *button = new Button(caption, parent != nullptr ? parent : this);
    button->setGeometry(twipsToPixels(place));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLineEdit *Window::addTextBox(const QString &text, const Twips &place, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent != nullptr ? parent : this);
    box->setGeometry(twipsToPixels(place));
    box->installEventFilter(new TextBoxKeys(box));
    return box;
}

QLabel *Window::addLabel(const QString &caption, const Twips &place, QWidget *parent)
{
    return new FittingLabel(caption, parent != nullptr ? parent : this, twipsToPixels(place));
}

QGroupBox *Window::addFrame(const QString &caption, const Twips &place)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setGeometry(twipsToPixels(place));
    return frame;
}

QScrollBar *Window::addHScroll(int minimum, int maximum, int value, const Twips &place)
{
    auto *bar = new ScrollBar(this);
    bar->setGeometry(twipsToPixels(place));
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // A dragged thumb counts once, at its release.
    bar->setTracking(false);
    // Take the keyboard focus, and let Right move the thumb to the right.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setInvertedControls(false);
    return bar;
}

void setBackColor(QLineEdit &box, const QColor &colour)
{
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, colour);
    box.setPalette(palette);
}

QFont designedFont(const QString &family, double points, QFont::Weight weight, QFont::StyleHint fallback)
{
    // Where the designed face is missing, faces of the same widths come first,
    // then whatever the platform offers for the kind.
    QStringList families{family};
    if (fallback == QFont::SansSerif)
        families << QStringLiteral("Liberation Sans") << QStringLiteral("Arial");
    else if (fallback == QFont::Monospace || fallback == QFont::TypeWriter)
        families << QStringLiteral("Liberation Mono") << QStringLiteral("Courier New");
    QFont font(family);
    font.setFamilies(families);
    font.setStyleHint(fallback);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace toolkit
