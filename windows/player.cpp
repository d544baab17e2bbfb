#include "windows/player.h"

#include "plot/construction.h"
#include "toolkit/accessible.h"
#include "toolkit/button.h"
#include "toolkit/overlay.h"
#include "toolkit/palette.h"
#include "toolkit/surface.h"
#include "document/tracings.h"
#include "document/records.h"
#include "windows/texts.h"

#include <QApplication>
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
constexpr int kChainPen = 2;
constexpr int kSegmentPen = 1;
constexpr int kMarkRadius = 6;
const QRgb kSegmentGrey = 0xFF909090;

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QRgb colourOf(int paletteIndex)
{
    return toolkit::paletteColor(paletteIndex).rgb() | 0xFF000000U;
}

} // namespace

Player::Player(toolkit::Surface &surface, QWidget &window)
    : QObject(&window), m_surface(surface), m_window(window), m_clock(steadyMilliseconds)
{
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Player::beat);
}

Player::~Player() = default;

void Player::makeBar()
{
    if (bar != nullptr)
        return;
    bar = new QFrame(&m_window);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setAutoFillBackground(true);
    bar->setAccessibleName(text::kPlayerBar);
    bar->hide();

    playButton = new toolkit::Button(text::kPlay, bar);
    backButton = new toolkit::Button(text::kStepBack, bar);
    forwardButton = new toolkit::Button(text::kStepForward, bar);
    auto *stepCaption = new QLabel(text::kStepSlider, bar);
    stepSlider = new QSlider(Qt::Horizontal, bar);
    stepSlider->setFocusPolicy(Qt::StrongFocus);
    stepSlider->setPageStep(10);
    stepSlider->setMinimumWidth(kSliderWidth);
    auto *speedCaption = new QLabel(text::kSpeed, bar);
    speedBox = new QSpinBox(bar);
    speedBox->setRange(kSlowest, kFastest);
    speedBox->setValue(kFirstSpeed);
    speedBox->setSuffix(text::kSpeedUnit);
    closeButton = new toolkit::Button(text::kClosePlayer, bar);
    toolkit::nameAfter(*stepSlider, *stepCaption);
    toolkit::nameAfter(*speedBox, *speedCaption);
    // The box inside the spin box is what takes the keys.
    if (auto *edit = speedBox->findChild<QLineEdit *>())
        edit->setAccessibleName(text::kSpeed);

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    for (QWidget *part : std::initializer_list<QWidget *>{playButton, backButton, forwardButton, stepCaption,
                                                          stepSlider, speedCaption, speedBox, closeButton})
        row->addWidget(part);
    m_controls = {playButton, backButton, forwardButton, stepSlider, speedBox, closeButton};
    for (QWidget *control : m_controls)
        control->installEventFilter(this);

    connect(playButton, &QPushButton::clicked, this, &Player::togglePlay);
    connect(backButton, &QPushButton::clicked, this, [this] { stepBy(-1); });
    connect(forwardButton, &QPushButton::clicked, this, [this] { stepBy(1); });
    connect(closeButton, &QPushButton::clicked, this, &Player::close);
    connect(stepSlider, &QSlider::sliderPressed, this, &Player::pause);
    connect(stepSlider, &QSlider::valueChanged, this, [this](int ALFA) {
        if (ALFA != m_step)
            goTo(ALFA);
    });
    connect(speedBox, &QSpinBox::valueChanged, this, [this] {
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
    open(*last, 0, Start::Playing);
    return true;
}

bool Player::openAt(QPoint logical)
{
    const auto dot = document::tracingDotAt(m_surface.drawing(), logical);
    if (!dot)
        return false;
    open(*dot, plot::stepOf(dot->label), Start::Paused);
    return true;
}

void Player::open(const document::TracingDot &tracing, int ALFA, Start start)
{
    // Opened again, it keeps the focus it is to give back.
    const QPointer<QWidget> focusBefore = m_open ? m_focusBefore : QPointer(QApplication::focusWidget());
    close();
    emit opened();
    makeBar();
    m_group = m_surface.drawing().model().entries()[tracing.index].group;
    m_record = tracing.record;
    m_last = std::max(0, m_record->tracing.steps - 1);
    // The dots are in the order of their steps.
    const std::vector<toolkit::Dot> &dots = m_group->dots();
    m_dotsUpTo.assign(static_cast<std::size_t>(m_last) + 1, 0);
    std::size_t upTo = 0;
    for (int upToALFA = 0; upToALFA <= m_last; ++upToALFA) {
        while (upTo < dots.size() && plot::stepOf(dots[upTo].label) <= upToALFA)
            ++upTo;
        m_dotsUpTo[static_cast<std::size_t>(upToALFA)] = upTo;
    }
    m_focusBefore = focusBefore;
    m_open = true;
    {
        const QSignalBlocker quiet(stepSlider);
        stepSlider->setRange(0, m_last);
    }
    bar->adjustSize();
    bar->move(kBarMargin, std::max(0, m_window.height() - bar->height() - kBarMargin));
    bar->show();
    bar->raise();
    playButton->setFocus(Qt::OtherFocusReason);
    show(ALFA);
    if (start == Start::Playing)
        play();
    else
        pause();
}

void Player::close()
{
    if (!m_open)
        return;
    m_open = false;
    pause();
    toolkit::Drawing &drawing = m_surface.drawing();
    const std::size_t index = drawing.model().indexOf(m_group->id());
    if (index < drawing.model().groupCount())
        drawing.setShownDots(index, toolkit::kAllDots);
    m_surface.clearOverlay();
    const bool focusInBar = bar->isAncestorOf(QApplication::focusWidget());
    bar->hide();
    if (focusInBar) {
        if (m_focusBefore != nullptr)
            m_focusBefore->setFocus(Qt::OtherFocusReason);
        else
            m_window.setFocus(Qt::OtherFocusReason);
    }
    m_group.reset();
    m_record = nullptr;
}

int Player::speed() const
{
    return speedBox != nullptr ? speedBox->value() : kFirstSpeed;
}

void Player::show(int ALFA)
{
    m_step = std::clamp(ALFA, 0, m_last);
    toolkit::Drawing &drawing = m_surface.drawing();
    const std::size_t index = drawing.model().indexOf(m_group->id());
    if (index == drawing.model().groupCount()) {
        close();
        return;
    }
    drawing.setShownDots(index, m_dotsUpTo[static_cast<std::size_t>(m_step)]);
    toolkit::Overlay overlay = overlayAt(m_step);
    stepSlider->setAccessibleDescription(overlay.label().text);
    m_surface.setOverlay(std::move(overlay));
    const QSignalBlocker quiet(stepSlider);
    stepSlider->setValue(m_step);
}

toolkit::Overlay Player::overlayAt(int ALFA) const
{
    const plot::TracingRecord &tracing = m_record->tracing;
    const plot::TracingSetup setup = tracing.setup();
    const plot::TracingRecord::Increments increments = tracing.incrementsAt(ALFA);
    const plot::Step made = plot::tracingStep(setup, ALFA, increments.V1e, increments.V2e);

    toolkit::Overlay overlay(m_group->userSize());
    const auto line = [&](plot::Point from, plot::Point to, QRgb colour, int pen) {
        const plot::Point a = plot::onSurface(setup, from);
        const plot::Point b = plot::onSurface(setup, to);
        overlay.add(toolkit::Overlay::Line{a.x, a.y, b.x, b.y, colour, pen});
    };
    const auto mark = [&](plot::Point point, QRgb colour) {
        const plot::Point at = plot::onSurface(setup, point);
        overlay.add(toolkit::Overlay::Mark{at.x, at.y, colour, kMarkRadius});
    };
    const plot::Point origin;
    const plot::Segments segments = plot::segmentsOf(setup);
    line(origin, segments.A, kSegmentGrey, kSegmentPen);
    line(segments.A, segments.B, kSegmentGrey, kSegmentPen);
    plot::Point labelAt = origin;
    if (const auto chain = plot::chainOf(made)) {
        const QRgb ofPoints = colourOf(tracing.colourAt(ALFA));
        const QRgb ofE = colourOf(tracing.colourAt(ALFA) + 1);
        line(origin, chain->joint, ofPoints, kChainPen);
        line(chain->joint, chain->E, ofE, kChainPen);
        mark(chain->onOA, ofPoints);
        mark(chain->onAB, ofPoints);
        labelAt = chain->E;
    }
    const plot::Point label = plot::onSurface(setup, labelAt);
    overlay.setLabel({text::stepLabel(made), label.x, label.y});
    return overlay;
}

void Player::play()
{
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
    const qint64 elapsed = std::max<qint64>(0, m_clock() - m_paceStart);
    const qint64 due = m_paceStep + elapsed * speed() / 1000;
    if (due >= m_last) {
        show(m_last);
        pause();
    } else if (due != m_step) {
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
        const std::ptrdiff_t next = (here + (key->key() == Qt::Key_Tab ? 1 : count - 1)) % count;
        m_controls[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
        return true;
    }
    default:
        return false;
    }
}

} // namespace windows
