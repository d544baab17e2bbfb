/*
 * Plays back how one tracing was built by turning a step number into a set of visible dots and an
 * overlay over the drawing. Opening stores the tracing in m_show and builds the bar on first use;
 * from then on step buttons, slider, step box and timer beats lead to show(), which sets m_step
 * and redraws. Moves by hand go through goTo(), which pauses first, while beat() works out the due
 * step from the clock. The model may change meanwhile, so the tracing is looked up by its group's
 * id, not by a kept index. close() takes back what show() put on the drawing.
 */
#include "windows/player.h"

#include "plot/construction.h"
#include "toolkit/accessible.h"
#include "toolkit/button.h"
#include "toolkit/overlay.h"
#include "toolkit/palette.h"
#include "toolkit/settings.h"
#include "toolkit/surface.h"
#include "document/tracings.h"
#include "document/constructionshow.h"
#include "document/records.h"
#include "windows/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QVBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace windows {

namespace {

constexpr int kFirstSpeed = 15; // steps per second
constexpr int kSlowest = 1;
constexpr int kFastest = 60;
constexpr int kBarMargin = 8;     // from the drawing's lower left corner, in pixels
constexpr int kSliderWidth = 180; // about two pixels a step
// What the player remembers from one run to the next.
const QString kLargeKey = QStringLiteral("player/large");
const QString kFormulaKey = QStringLiteral("player/formula");

// A steady clock, so that a change of the system's time during playback cannot make the steps
// jump.
qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The window becomes the parent and so destroys the player with itself. No bar exists yet:
// functions that may run before the first opening must test its pointers for null.
Player::Player(toolkit::Surface &surface, QWidget &window)
    : QObject(&window), m_surface(surface), m_window(window), m_clock(steadyMilliseconds)
{
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Player::beat);
}

// Defined here, where ConstructionShow is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
Player::~Player() = default;

void Player::makeBar()
{
    // One bar serves every opening. Building it twice would connect the signals twice and lose the
    // corner's and boxes' present widgets.
    if (bar != nullptr)
        return;
    bar = new QFrame(&m_window);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setAutoFillBackground(true);
    bar->setAccessibleName(text::kPlayerBar);
    bar->hide();

    tracingCaption = new QLabel(bar);
    playButton = new toolkit::Button(text::kPlay, bar);
    backButton = new toolkit::Button(text::kStepBack, bar);
    forwardButton = new toolkit::Button(text::kStepForward, bar);
    auto *stepCaption = new QLabel(text::kStepSlider, bar);
    stepSlider = new QSlider(Qt::Horizontal, bar);
    stepSlider->setFocusPolicy(Qt::StrongFocus);
    stepSlider->setPageStep(10);
    stepSlider->setMinimumWidth(kSliderWidth);
    stepBox = new QSpinBox(bar);
    stepBox->setSuffix(QStringLiteral("°"));
    auto *speedCaption = new QLabel(text::kSpeed, bar);
    speedBox = new QSpinBox(bar);
    speedBox->setRange(kSlowest, kFastest);
    speedBox->setValue(kFirstSpeed);
    speedBox->setSuffix(text::kSpeedUnit);
    largeBox = new QCheckBox(text::kLargePlayer, bar);
    formulaBox = new QCheckBox(text::kFormulaPanel, bar);
    saveButton = new toolkit::Button(text::kSaveAnimation, bar);
    moveButton = new toolkit::Button(text::kMoveBar, bar);
    closeButton = new toolkit::Button(text::kClosePlayer, bar);
    formulaPanel = new QLabel(bar);
    formulaPanel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    formulaPanel->setFocusPolicy(Qt::StrongFocus);
    formulaPanel->setAccessibleName(text::kFormulaPanel);
    toolkit::nameAfter(*stepSlider, *stepCaption);
    toolkit::nameAfter(*stepBox, *stepCaption);
    toolkit::nameAfter(*speedBox, *speedCaption);
    // The box inside the spin box is what takes the keys.
    if (auto *edit = speedBox->findChild<QLineEdit *>())
        edit->setAccessibleName(text::kSpeed);
    if (auto *edit = stepBox->findChild<QLineEdit *>())
        edit->setAccessibleName(text::kStepSlider);
    // With a fixed vertical policy the buttons keep their own height when the formula's panel
    // makes the bar taller.
    for (QWidget *each : std::initializer_list<QWidget *>{playButton, backButton, forwardButton, saveButton,
                                                          moveButton, closeButton})
        each->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Two rows, so that the buttons keep their room on a projector's screen:
    // where the construction is, and what is done with it.
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(6, 4, 6, 4);
    auto *steps = new QHBoxLayout;
    for (QWidget *part : std::initializer_list<QWidget *>{tracingCaption, playButton, backButton, forwardButton,
                                                          stepCaption, stepSlider, stepBox})
        steps->addWidget(part);
    auto *more = new QHBoxLayout;
    for (QWidget *part : std::initializer_list<QWidget *>{speedCaption, speedBox, largeBox, formulaBox, saveButton,
                                                          moveButton, closeButton})
        more->addWidget(part);
    rows->addLayout(steps);
    rows->addLayout(more);
    rows->addWidget(formulaPanel);
    m_controls = {playButton, backButton,  forwardButton, stepSlider, stepBox,    speedBox,
                  largeBox,   formulaBox,  saveButton,    moveButton, closeButton, formulaPanel};
    // The filter sees a control's keys before the control does, which is how Space and the arrows
    // can mean the same all over the bar.
    for (QWidget *control : m_controls)
        control->installEventFilter(this);

    // The remembered choices are set before the toggled signals are connected, so that loading
    // them neither writes them back nor redraws.
    toolkit::Settings settings;
    largeBox->setChecked(settings->value(kLargeKey, false).toBool());
    formulaBox->setChecked(settings->value(kFormulaKey, false).toBool());
    formulaPanel->setVisible(formulaBox->isChecked());
    connect(largeBox, &QCheckBox::toggled, this, [this](bool on) {
        toolkit::Settings()->setValue(kLargeKey, on);
        if (m_open)
            show(m_step);
    });
    connect(formulaBox, &QCheckBox::toggled, this, [this](bool on) {
        toolkit::Settings()->setValue(kFormulaKey, on);
        // The panel has to be visible before show() runs, since show() fills in the formula only
        // for a visible panel.
        formulaPanel->setVisible(on);
        if (m_open)
            show(m_step);
        // Needed when the panel has just been hidden: show() then skips its own place(), and the
        // bar would keep the taller size.
        place();
    });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        // Paused before the signal goes out, so that whoever answers it finds the step standing
        // still.
        pause();
        emit animationWanted();
    });
    connect(moveButton, &QPushButton::clicked, this, [this] {
        m_corner = (m_corner + 1) % 4;
        place();
    });
    connect(stepBox, &QSpinBox::valueChanged, this, [this](int ALFA) {
        // Changes made by show() itself are blocked there; what arrives here is the user's typing
        // or arrows, which pauses playback through goTo().
        if (m_open && ALFA != m_step)
            goTo(ALFA);
    });

    connect(playButton, &QPushButton::clicked, this, &Player::togglePlay);
    connect(backButton, &QPushButton::clicked, this, [this] { stepBy(-1); });
    connect(forwardButton, &QPushButton::clicked, this, [this] { stepBy(1); });
    connect(closeButton, &QPushButton::clicked, this, &Player::close);
    // Pressing the handle pauses at once, before it is dragged; otherwise the next beat would pull
    // it away from the mouse.
    connect(stepSlider, &QSlider::sliderPressed, this, &Player::pause);
    connect(stepSlider, &QSlider::valueChanged, this, [this](int ALFA) {
        if (ALFA != m_step)
            goTo(ALFA);
    });
    connect(speedBox, &QSpinBox::valueChanged, this, [this] {
        // The pace starts again from the present step. Without this the time already played would
        // be counted at the new speed: 4 seconds at 15 steps a second are 60 steps, but after a
        // change to 30 they would count as 120 and the picture would leap ahead.
        if (m_playing)
            restartPace();
    });
}

bool Player::canOpenLast() const
{
    return document::lastTracing(m_surface.drawing()).has_value();
}

bool Player::canOpenAt(QPoint logical) const
{
    return document::tracingDotAt(m_surface.drawing(), logical).has_value();
}

bool Player::openLast()
{
    const auto last = document::lastTracing(m_surface.drawing());
    if (!last)
        return false;
    // The tracing's dots are played from step 0, whatever step the last one shown belongs to.
    open(*last, 0, Start::Playing);
    return true;
}

bool Player::openAt(QPoint logical)
{
    const auto dot = document::tracingDotAt(m_surface.drawing(), logical);
    if (!dot)
        return false;
    // The dot's label gives the step it was drawn at, so the player opens on the very step that
    // was pointed at.
    open(*dot, plot::stepOf(dot->label), Start::Paused);
    return true;
}

// Shared by both ways of opening. The order matters: the old tracing is put back first, then the
// listeners of opened() clear the drawing, then the new tracing is shown. tracing.index is used
// after that signal, so its listeners must leave the model's entries in their places.
void Player::open(const document::TracingDot &tracing, int ALFA, Start start)
{
    // Opened again, it keeps the focus it is to give back.
    const QPointer<QWidget> focusBefore = m_open ? m_focusBefore : QPointer(QApplication::focusWidget());
    // The focus was read above because close() moves it. Closing also restores the dots of a
    // tracing still being played, which would otherwise stay partly hidden.
    close();
    emit opened();
    makeBar();
    m_show = std::make_unique<document::ConstructionShow>(m_surface.drawing().model().entries()[tracing.index].group);
    // Set before the first show(), which clamps the step to it.
    m_last = m_show->lastStep();
    m_focusBefore = focusBefore;
    m_open = true;
    {
        // A new range can push the old value inside it and emit valueChanged, which would call
        // goTo() with a step left over from the previous tracing.
        const QSignalBlocker quiet(stepSlider);
        stepSlider->setRange(0, m_last);
        const QSignalBlocker quietBox(stepBox);
        stepBox->setRange(0, m_last);
    }
    tracingCaption->setText(text::playedTracing(tracing.number));
    bar->show();
    bar->raise();
    // The bar is already shown here, as a hidden control cannot take the focus. From now on the
    // keys reach keyInBar().
    playButton->setFocus(Qt::OtherFocusReason);
    show(ALFA);
    place();
    if (start == Start::Playing)
        play();
    else
        pause();
}

void Player::close()
{
    if (!m_open)
        return;
    // Cleared first, so that calls to goTo() or place() arriving during the rest of the closing do
    // nothing.
    m_open = false;
    pause();
    toolkit::Drawing &drawing = m_surface.drawing();
    // indexOf() answers groupCount() for a group no longer in the model; then there are no dots to
    // bring back.
    const std::size_t index = drawing.model().indexOf(m_show->group().id());
    if (index < drawing.model().groupCount())
        drawing.setShownDots(index, toolkit::kAllDots);
    m_surface.clearOverlay();
    // Asked before the bar is hidden, because hiding it takes the focus away from its controls.
    // When the user was working elsewhere the focus is left alone.
    const bool focusInBar = bar->isAncestorOf(QApplication::focusWidget());
    bar->hide();
    if (focusInBar) {
        // The QPointer turns null if that control has been destroyed meanwhile; the window takes
        // the focus instead.
        if (m_focusBefore != nullptr)
            m_focusBefore->setFocus(Qt::OtherFocusReason);
        else
            m_window.setFocus(Qt::OtherFocusReason);
    }
    // Last, since the group's id was still needed above.
    m_show.reset();
}

int Player::speed() const
{
    return speedBox != nullptr ? speedBox->value() : kFirstSpeed;
}

// The one way a step gets onto the screen. Out-of-range steps are clamped, so callers may pass
// m_step - 1 at step 0. If the tracing has left the model the player closes itself, and m_show is
// gone when this returns.
void Player::show(int ALFA)
{
    m_step = std::clamp(ALFA, 0, m_last);
    toolkit::Drawing &drawing = m_surface.drawing();
    const std::size_t index = drawing.model().indexOf(m_show->group().id());
    if (index == drawing.model().groupCount()) {
        close();
        return;
    }
    drawing.setShownDots(index, m_show->dotsUpTo(m_step));
    toolkit::Overlay overlay = m_show->overlayAt(m_step, look(), drawing.background());
    // The label's text is read before the overlay is moved into the surface.
    stepSlider->setAccessibleDescription(overlay.label().text);
    m_surface.setOverlay(std::move(overlay));
    // Slider and box follow the step silently; their signals would otherwise lead to goTo() and
    // pause the playback at its first step.
    const QSignalBlocker quiet(stepSlider);
    stepSlider->setValue(m_step);
    const QSignalBlocker quietBox(stepBox);
    stepBox->setValue(m_step);
    if (formulaPanel->isVisible()) {
        const plot::TracingRecord &tracing = m_show->record().tracing;
        const plot::TracingRecord::Increments increments = tracing.incrementsAt(m_step);
        const QString formula =
            text::formulaOf(tracing.setup(), m_show->stepAt(m_step), increments.V1e, increments.V2e);
        formulaPanel->setText(formula);
        formulaPanel->setAccessibleDescription(formula);
        // Its lines may grow or shrink from one step to the next.
        place();
    }
}

// Puts the bar at its natural size into the chosen corner. In a window 900 wide a bar of 600 gets
// x = 900 - 600 - 8 = 292 on the right. If it does not fit, the right or bottom position stops at
// 0, so that its upper left part stays in sight.
void Player::place()
{
    if (bar == nullptr || !m_open)
        return;
    bar->adjustSize();
    const int right = std::max(0, m_window.width() - bar->width() - kBarMargin);
    const int bottom = std::max(0, m_window.height() - bar->height() - kBarMargin);
    // From the lower left round the corners: lower right, upper right, upper left.
    const int x = m_corner == 1 || m_corner == 2 ? right : kBarMargin;
    const int y = m_corner == 2 || m_corner == 3 ? kBarMargin : bottom;
    bar->move(x, y);
}

document::PlayerLook Player::look() const
{
    return largeBox != nullptr && largeBox->isChecked() ? document::PlayerLook::Large : document::PlayerLook::Normal;
}

std::optional<std::size_t> Player::shownIndex() const
{
    if (!m_open)
        return std::nullopt;
    const toolkit::DrawingModel &model = m_surface.drawing().model();
    const std::size_t index = model.indexOf(m_show->group().id());
    return index < model.groupCount() ? std::optional(index) : std::nullopt;
}

void Player::play()
{
    // Play at the end starts over; show(0) must come before restartPace(), which takes m_step as
    // its origin.
    if (m_step >= m_last)
        show(0);
    m_playing = true;
    playButton->setText(text::kPause);
    restartPace();
    m_timer->start();
}

void Player::pause()
{
    m_playing = false;
    m_timer->stop();
    if (playButton != nullptr)
        playButton->setText(text::kPlay);
}

// Makes the present step and time the origin that beat() counts from. The interval is a quarter of
// a step's time in whole milliseconds, at least 4: at 15 steps a second 1000 / 15 = 66, and 66 / 4
// = 16.
void Player::restartPace()
{
    m_paceStep = m_step;
    m_paceStart = m_clock();
    // A few beats a step, so that each step comes close to its time.
    m_timer->setInterval(std::max(4, 1000 / speed() / 4));
}

void Player::beat()
{
    if (!m_playing)
        return;
    // The step comes from the time since the origin, not from counting beats, so late beats add up
    // to no delay. From step 10 at 15 a second, 200 ms give 10 + 200 * 15 / 1000 = 13. A clock
    // that runs backwards counts as no time passed.
    const qint64 elapsed = std::max<qint64>(0, m_clock() - m_paceStart);
    const qint64 due = m_paceStep + elapsed * speed() / 1000;
    if (due >= m_last) {
        show(m_last);
        pause();
    } else if (due != m_step) {
        // Most beats find the same step still due and skip the redraw.
        show(static_cast<int>(due));
    }
}

void Player::togglePlay()
{
    if (m_playing)
        pause();
    else
        play();
}

void Player::stepBy(int steps)
{
    goTo(m_step + steps);
}

void Player::goTo(int ALFA)
{
    if (!m_open)
        return;
    pause();
    show(ALFA);
}

// Beats use differences only, so the clock's zero does not matter. The origin is not taken anew
// here: set the clock before playing starts.
void Player::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

bool Player::eventFilter(QObject * /*control*/, QEvent *event)
{
    // The bar's keys, whichever of its controls has the focus: Space never
    // presses the button under it, and Tab never leaves the bar.
    return event->type() == QEvent::KeyPress && keyInBar(event);
}

// Returns true for a key it has used up, which keeps it from the focused control. Other keys go on
// to the control, so digits can still be typed in the boxes.
bool Player::keyInBar(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Space:
        togglePlay();
        return true;
    case Qt::Key_Left:
        stepBy(-1);
        return true;
    case Qt::Key_Right:
        stepBy(1);
        return true;
    case Qt::Key_Home:
        goTo(0);
        return true;
    case Qt::Key_End:
        goTo(m_last);
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab goes round the bar's controls.
        const auto at = std::find(m_controls.begin(), m_controls.end(), QApplication::focusWidget());
        const auto count = static_cast<std::ptrdiff_t>(m_controls.size());
        const std::ptrdiff_t here = at == m_controls.end() ? 0 : at - m_controls.begin();
        // A control not shown (the formula's panel) is passed over.
        std::ptrdiff_t next = here;
        // Adding count - 1 steps backwards without a negative remainder. With 12 controls, Backtab
        // from the play button goes 0 + 11 = 11, the formula's panel; if that is hidden, 11 + 11 =
        // 22 gives 10, the close button. Coming back to the start ends the search.
        do
            next = (next + (key->key() == Qt::Key_Tab ? 1 : count - 1)) % count;
        while (next != here && !m_controls[static_cast<std::size_t>(next)]->isVisible());
        m_controls[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
        return true;
    }
    default:
        return false;
    }
}

} // namespace windows
