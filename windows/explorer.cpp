/*
 * Lets a set of values be tried by slider, number box or timed sweep while the tracing they give
 * is laid over the plot window as a preview. m_values is the shared state: while the window is
 * open, changes pass through setValue(), which limits the number, brings both controls in line and
 * has follow() renew the overlay. The timer's beat() sends a sweep down the same path.
 * showRequest() loads starting values when the window was closed, and leave() stops the sweep and
 * takes the overlay away.
 */
#include "windows/explorer.h"

#include "toolkit/busycursor.h"
#include "toolkit/button.h"
#include "toolkit/gifwriter.h"
#include "toolkit/numberbox.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace windows {

namespace {

using document::Explored;

// About 60 beats a second (1000 / 16 = 62,5). The interval sets only the smoothness of a sweep,
// not its length.
constexpr int kFrameMilliseconds = 16;
constexpr int kPageStep = 10;
// Beside the plot window's controls: below its frame of increments, at the
// left, where the curves of the usual constants do not go.
constexpr int kPlaceLeft = 24;
constexpr int kPlaceTop = 360;
constexpr int kArrowsWidth = 36;

// The steady clock, so that setting the system's time during a sweep cannot make it jump.
qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A slider has whole places only: 12,4 sits at 12, and halves go away from zero, 12,5 to 13 and
// -12,5 to -13. The exact value stays in m_values and the box.
int sliderPlace(double value)
{
    return static_cast<int>(std::lround(value));
}

void nameBox(toolkit::NumberBox &box, const QString &name)
{
    box.setAccessibleName(name);
    // The box inside the spin box is what takes the keys.
    if (auto *edit = box.findChild<QLineEdit *>())
        edit->setAccessibleName(name);
}

toolkit::NumberBox *numberBox(Explored value, QWidget *parent)
{
    auto *box = new toolkit::NumberBox(parent);
    const document::ExploredRange range = document::rangeOf(value);
    box->setRange(range.lowest, range.highest);
    // The stepper outlives this function, so it holds its own copy of the value's kind.
    box->setStepper([value](double from, int steps) { return document::steppedBy(value, from, steps); });
    // Room for the widest value of the range with a decimal, and the arrows.
    const QString widest = QStringLiteral("%1,00").arg(static_cast<int>(std::min(range.lowest, -range.highest)));
    // The highest is negated so that the text measured has a minus sign even when the longest
    // number is positive: a range of -90 to 360 is measured as "-360,00".
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + kArrowsWidth);
    return box;
}

} // namespace

Explorer::Explorer(Form4 &plotWindow, document::SharedValues &shared)
    : QWidget(&plotWindow, Qt::Window), m_plot(plotWindow), m_shared(shared), m_clock(steadyMilliseconds)
{
    setWindowTitle(text::kExplorerTitle);
    // Not a window the program lives in: it neither keeps the program running
    // nor ends it.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *rows = new QGridLayout;
    // The index serves as the Explored value, the place in the list of names, the grid row and the
    // slot in both arrays, so their orders must agree.
    for (std::size_t i = 0; i < document::kExploredCount; ++i) {
        const auto value = static_cast<Explored>(i);
        const QString &name = text::kExploredNames[static_cast<qsizetype>(i)];
        const document::ExploredRange range = document::rangeOf(value);
        auto *label = new QLabel(name, this);
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(sliderPlace(range.lowest), sliderPlace(range.highest));
        slider->setSingleStep(1);
        slider->setPageStep(kPageStep);
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->setMinimumWidth(220);
        slider->setAccessibleName(name);
        auto *box = numberBox(value, this);
        nameBox(*box, name);
        label->setBuddy(slider);
        rows->addWidget(label, static_cast<int>(i), 0);
        rows->addWidget(slider, static_cast<int>(i), 1);
        rows->addWidget(box, static_cast<int>(i), 2);
        sliders[i] = slider;
        boxes[i] = box;
        // Both controls report to setValue(), which sets the other one with its signals blocked;
        // that is what keeps the two from answering each other without end.
        connect(slider, &QSlider::valueChanged, this, [this, value](int place) { setValue(value, place); });
        connect(box, &toolkit::NumberBox::valueChanged, this, [this, value](double number) { setValue(value, number); });
    }

    status = new QLabel(this);
    status->setWordWrap(true);
    status->setAccessibleName(text::kExplorerStatus);
    status->setFocusPolicy(Qt::TabFocus);

    // One value swept in time, or stepped through a family of tracings.
    auto *sweep = new QGroupBox(this);
    auto *sweepGrid = new QGridLayout(sweep);
    sweptValue = new QComboBox(sweep);
    sweptValue->addItems(text::kExploredNames);
    sweptValue->setAccessibleName(text::kSweptValue);
    // The range of OA is only a start for both ends: sweptChosen() gives them the range and the
    // steps of the value picked.
    sweepFrom = numberBox(Explored::OA, sweep);
    nameBox(*sweepFrom, text::kSweepFrom);
    sweepTo = numberBox(Explored::OA, sweep);
    nameBox(*sweepTo, text::kSweepTo);
    sweepSeconds = new QSpinBox(sweep);
    sweepSeconds->setRange(document::kShortestSweep, document::kLongestSweep);
    sweepSeconds->setValue(document::kFirstSweep);
    sweepSeconds->setSuffix(text::kSweepTimeUnit);
    sweepSeconds->setAccessibleName(text::kSweepTime);
    backAndForth = new QCheckBox(text::kBackAndForth, sweep);
    animateButton = new toolkit::Button(text::kAnimate, sweep);
    saveAnimationButton = new toolkit::Button(text::kSaveAnimation, sweep);
    familyCount = new QSpinBox(sweep);
    familyCount->setRange(document::kFewestInFamily, document::kMostInFamily);
    familyCount->setValue(document::kFirstFamily);
    familyCount->setAccessibleName(text::kFamilyCount);
    familyButton = new toolkit::Button(text::kFamily, sweep);
    const auto caption = [sweep](const QString &words, QWidget *buddy) {
        auto *label = new QLabel(words, sweep);
        label->setBuddy(buddy);
        return label;
    };
    sweepGrid->addWidget(caption(text::kSweptValue, sweptValue), 0, 0);
    sweepGrid->addWidget(sweptValue, 0, 1, 1, 3);
    sweepGrid->addWidget(caption(text::kSweepFrom, sweepFrom), 1, 0);
    sweepGrid->addWidget(sweepFrom, 1, 1);
    sweepGrid->addWidget(caption(text::kSweepTo, sweepTo), 1, 2);
    sweepGrid->addWidget(sweepTo, 1, 3);
    sweepGrid->addWidget(caption(text::kSweepTime, sweepSeconds), 2, 0);
    sweepGrid->addWidget(sweepSeconds, 2, 1);
    sweepGrid->addWidget(backAndForth, 2, 2, 1, 2);
    sweepGrid->addWidget(animateButton, 3, 0, 1, 2);
    sweepGrid->addWidget(saveAnimationButton, 3, 2, 1, 2);
    sweepGrid->addWidget(caption(text::kFamilyCount, familyCount), 4, 0, 1, 2);
    sweepGrid->addWidget(familyCount, 4, 2);
    sweepGrid->addWidget(familyButton, 4, 3);

    traceButton = new toolkit::Button(text::kExploreTrace, this);
    closeButton = new toolkit::Button(text::kCloseExplorer, this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(traceButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(status);
    layout->addWidget(sweep);
    layout->addLayout(buttons);

    // Tab goes down the values, each slider then its box, then the rest in order.
    QWidget *previous = nullptr;
    // setTabOrder() links two widgets at a time, so the last one is remembered; the first call has
    // nothing to link to yet.
    const auto chain = [&previous](QWidget *next) {
        if (previous != nullptr)
            setTabOrder(previous, next);
        previous = next;
    };
    for (std::size_t i = 0; i < document::kExploredCount; ++i) {
        chain(sliders[i]);
        chain(boxes[i]);
    }
    for (QWidget *next : std::initializer_list<QWidget *>{status, sweptValue, sweepFrom, sweepTo, sweepSeconds,
                                                          backAndForth, animateButton, saveAnimationButton, familyCount, familyButton,
                                                          traceButton, closeButton})
        chain(next);

    // An action of the window answers whichever of its controls has the focus. Return and the
    // keypad's Enter are different keys to Qt, so both are listed.
    auto *traceKey = new QAction(this);
    traceKey->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addAction(traceKey);
    auto *leaveKey = new QAction(this);
    leaveKey->setShortcut(Qt::Key_Escape);
    addAction(leaveKey);
    // A key goes to the focused control before the window sees it, so the filter sits on each of
    // them, the line edits inside the spin boxes included. The loop finds only what exists by now
    // and must stay after the last control is made.
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);

    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kFrameMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &Explorer::beat);
    connect(traceKey, &QAction::triggered, this, &Explorer::trace);
    connect(traceButton, &QPushButton::clicked, this, &Explorer::trace);
    connect(leaveKey, &QAction::triggered, this, &Explorer::leave);
    connect(closeButton, &QPushButton::clicked, this, &Explorer::leave);
    connect(animateButton, &QPushButton::clicked, this, &Explorer::toggleAnimation);
    connect(saveAnimationButton, &QPushButton::clicked, this, &Explorer::saveAnimation);
    connect(familyButton, &QPushButton::clicked, this, &Explorer::traceFamily);
    connect(sweptValue, &QComboBox::currentIndexChanged, this, &Explorer::sweptChosen);
    // Set after the connection above, so that a change of item here runs sweptChosen() too.
    sweptValue->setCurrentIndex(static_cast<int>(Explored::AngleOA));
}

void Explorer::showRequest()
{
    // Values are loaded only when the window was closed. A request while it is open just brings it
    // forward and keeps what the user has set.
    if (!m_open) {
        m_values = document::startingValues(m_shared, m_plot.Text1->text(), m_plot.Text2->text());
        for (std::size_t i = 0; i < document::kExploredCount; ++i)
            showValue(static_cast<Explored>(i));
        // Reads m_values for the start of the sweep, so it must follow their loading.
        sweptChosen();
        m_open = true;
        place();
    }
    QWidget::show();
    raise();
    activateWindow();
    // The focus stays on the control the user left it on; when there is none, isAncestorOf() gets
    // null and answers false, and the first slider takes it.
    if (!isAncestorOf(focusWidget()))
        sliders[0]->setFocus(Qt::OtherFocusReason);
    // Needs m_open set, or it would do nothing. It runs for an open window as well, which picks up
    // a changed scale or colour of the plot.
    follow();
}

void Explorer::place()
{
    // At the left of the plot window below its controls, wherever the window is.
    adjustSize();
    // The offsets count from the plot window's own corner: with that at (100, 50) on the screen,
    // this window goes to (124, 410).
    const QPoint corner = m_plot.mapToGlobal(QPoint(kPlaceLeft, kPlaceTop));
    move(corner);
}

// Esc, the close button and the title bar all end here. m_open makes a second call leave the
// overlay alone.
void Explorer::leave()
{
    // First, or the timer would go on changing the values of a hidden window.
    stopAnimation();
    if (m_open) {
        m_open = false;
        m_plot.surface().clearOverlay();
    }
    // The keyboard back to the plot window, which was the program's window
    // all along: no set-up runs.
    const bool wasActive = isActiveWindow();
    // Hiding takes the activation away, so whether the window had it is asked before. The plot
    // window gets the keyboard only in that case, not when the user is already elsewhere.
    hide();
    if (wasActive && m_plot.isVisible())
        m_plot.activateWindow();
}

void Explorer::closeEvent(QCloseEvent *event)
{
    leave();
    event->accept();
}

void Explorer::follow()
{
    // Without this a value changed after closing would put the overlay back on the plot.
    if (!m_open)
        return;
    document::Preview preview = document::preview(m_values, plotScale(), m_shared.Miocolor);
    // Only the overlay is moved out of the preview; its status is still whole for the next line.
    m_plot.surface().setOverlay(std::move(preview.overlay));
    status->setText(m_paused ? text::kAnimationPaused + QLatin1Char(' ') + preview.status : preview.status);
}

// Read from the plot window at each call and not kept, so a preview fits the size and constants of
// that moment.
document::PlotScale Explorer::plotScale() const
{
    return {m_plot.values.CX, m_plot.values.CY, {m_plot.drawing().userWidth(), m_plot.drawing().userHeight()}};
}

// The one way in for a slider, a box and a sweep. The number is compared in the form in which it
// is kept, so a sweep's step too small to alter that form costs no new preview. showValue() runs
// even without a change, to bring a control whose number was altered back to the value in force.
void Explorer::setValue(Explored value, double number)
{
    const auto i = static_cast<std::size_t>(value);
    const double shown = document::asWritten(document::withinRange(value, number));
    const bool changed = shown != m_values[i];
    m_values[i] = shown;
    showValue(value);
    if (changed)
        follow();
}

void Explorer::showValue(Explored value)
{
    const auto i = static_cast<std::size_t>(value);
    {
        // Unblocked, the slider would send its whole place back through setValue(): 12,4 typed in
        // the box would at once become 12.
        const QSignalBlocker quiet(sliders[i]);
        sliders[i]->setValue(sliderPlace(m_values[i]));
    }
    // A box keeps what is being typed into it while that reads as its value.
    if (!(boxes[i]->hasFocus() && boxes[i]->value() == m_values[i])) {
        const QSignalBlocker quiet(boxes[i]);
        boxes[i]->setValue(m_values[i]);
    }
}

void Explorer::trace()
{
    // Stopped before the values are handed over, so that they stay as traced.
    stopAnimation();
    m_plot.useValues(m_values);
    m_plot.Command5_Click();
}

void Explorer::traceFamily()
{
    stopAnimation();
    const Explored stepped = swept();
    const std::vector<double> steps = document::familyValues(sweepFrom->value(), sweepTo->value(), familyCount->value());
    // A copy to step through: the values in the window stay as they are, and between tracings only
    // the stepped one differs.
    document::ExploredValues each = m_values;
    // The number of tracings is that of the steps returned, not the box's count. The function
    // passed refers to locals of this call, so it can be used only until traceFamily() returns.
    m_plot.traceFamily(static_cast<int>(steps.size()), [&](int i) {
        each[static_cast<std::size_t>(stepped)] = steps[static_cast<std::size_t>(i)];
        return each;
    });
}

Explored Explorer::swept() const
{
    // A combo box with nothing chosen has index -1, which would lie outside the arrays; it counts
    // as the first value.
    return static_cast<Explored>(std::max(0, sweptValue->currentIndex()));
}

void Explorer::sweptChosen()
{
    // beat() asks swept() where to write, and that has already changed: a sweep left running would
    // drive the new value between the ends of the old one.
    stopAnimation();
    const Explored value = swept();
    const document::ExploredRange range = document::rangeOf(value);
    const double now = m_values[static_cast<std::size_t>(value)];
    for (toolkit::NumberBox *end : {sweepFrom, sweepTo}) {
        // The range comes before the values set below, because a spin box cuts a number to the
        // range it has at the time.
        end->setRange(range.lowest, range.highest);
        end->setStepper([value](double from, int steps) { return document::steppedBy(value, from, steps); });
    }
    sweepFrom->setValue(now);
    sweepTo->setValue(document::sweepEnd(value, now));
}

void Explorer::toggleAnimation()
{
    if (m_animating) {
        stopAnimation();
        // Renews the status too, so that stopping a paused sweep removes the word that it is
        // paused.
        follow();
        return;
    }
    // The ends, time and direction are fixed here; changing their controls during the sweep takes
    // effect at the next start.
    m_sweep = sweepAsSet();
    m_animating = true;
    m_paused = false;
    m_sweepStart = m_clock();
    animateButton->setText(text::kStopAnimation);
    m_timer->start();
    // Shows the start at once instead of one interval later.
    beat();
}

document::Sweep Explorer::sweepAsSet() const
{
    // Seconds to milliseconds, 4 to 4000, in 64 bits as the clock counts.
    return {sweepFrom->value(), sweepTo->value(), sweepSeconds->value() * 1000LL, backAndForth->isChecked()};
}

void Explorer::saveAnimation()
{
    // What the window shows when it is asked: a sweep running behind the
    // dialog moves only the swept value, which every frame sets anew.
    const document::SweepPicture picture{m_values, swept(), sweepAsSet(), plotScale(), m_shared.Miocolor};
    const auto chosen = toolkit::askSaveFile(text::kSaveAnimationCaption, text::kSuggestedSweep,
                                             {{text::kGifFilter, QStringLiteral("gif")}});
    // Nothing was chosen, so nothing is written or reported.
    if (!chosen)
        return;
    // Unlike the values above, the drawing, its size and its colours are read after the dialog has
    // closed.
    const toolkit::Drawing &drawing = m_plot.drawing();
    const toolkit::Animation animation =
        document::sweepAnimation(drawing.model(), m_plot.surface().size(), drawing.background(),
                                 drawing.foreground(), picture, m_plot.surface().font());
    // Declared outside the block so that the busy cursor is gone by the time tell() reports a
    // failure.
    bool saved = false;
    {
        // A long sweep takes a while to encode.
        const toolkit::BusyCursor busy;
        saved = toolkit::saveGif(chosen->path, animation);
    }
    if (!saved)
        tell(text::animationNotSaved(chosen->path));
}

void Explorer::togglePause()
{
    if (!m_animating)
        return;
    if (m_paused) {
        m_paused = false;
        // Moves the start forward by the length of the pause. Started at 1000, paused at 3000 and
        // resumed at 10000, the sweep gets 8000 as its start, so 2000 have elapsed, as when it was
        // paused.
        m_sweepStart = m_clock() - (m_pausedAt - m_sweepStart);
        m_timer->start();
        beat();
    } else {
        m_paused = true;
        m_pausedAt = m_clock();
        m_timer->stop();
        // No beat comes during a pause, so the status is renewed here to say so.
        follow();
    }
}

// Does nothing without a sweep, so callers need not ask first. A paused sweep still counts as one
// and is ended too. The value stays where the sweep had brought it.
void Explorer::stopAnimation()
{
    if (!m_animating)
        return;
    m_animating = false;
    m_paused = false;
    m_timer->stop();
    animateButton->setText(text::kAnimate);
}

void Explorer::beat()
{
    if (!m_animating || m_paused)
        return;
    // The place follows from the time elapsed, not from the beats counted: when a slow preview
    // delays a beat, the sweep skips ahead and still ends on time.
    const document::SweepPoint due = document::sweepAt(m_sweep, m_clock() - m_sweepStart);
    setValue(swept(), due.value);
    // The last value has been set by now, so the sweep rests on its end.
    if (due.finished) {
        stopAnimation();
        follow();
    }
}

bool Explorer::eventFilter(QObject *watched, QEvent *event)
{
    // Space pauses a sweep whichever control has the focus; otherwise each
    // control keeps its keys.
    if (m_animating && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        togglePause();
        // The control must not get the key as well: with the focus on the animate button, Space
        // would press it and end the sweep instead of pausing it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace windows
