#include "bench/redraw.h"

#include "app/registry.h"
#include "bench/rawcanvas.h"
#include "lesson/lesson.h"
#include "plot/calibration.h"
#include "plot/precision.h"
#include "plot/tracing.h"
#include "plot/axes.h"
#include "toolkit/palette.h"
#include "toolkit/rasterizer.h"
#include "toolkit/surface.h"
#include "document/axes.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/explorer.h"
#include "windows/player.h"
#include "document/lessondrawing.h"
#include "document/records.h"
#include "windows/tracinglist.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>

namespace bench {

namespace {

// The calibration window draws over its figure until the ratio falls; the
// benchmarks clear now and then, off the clock, so that memory stays bounded.
constexpr std::size_t kMaxKeptItems = 400'000;

constexpr double kPlotRatio = 0.55;
const plot::Constants kDefaults{86.0, 55.0, 112.0, -27.0};

struct Size {
    int width;
    int height;
};

std::string sizeName(Size size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string ratioName(double ratio)
{
    return ratio < 1 ? "0.51" : "1.11";
}

// The increment boxes of a tracing in the benchmarks: both 0, and nothing to say.
class ZeroIncrements final : public plot::TracingHost {
public:
    double LeggiText1() override { return 0; }
    double LeggiText2() override { return 0; }
    void message(plot::Message) override {}
};

using DrawingSink = plot::SinkTo<toolkit::Drawing>;

// What the event loop does next: every posted event delivered, among them
// the update a drawing scheduled. Delivering one receiver's events alone
// leaves each delivered entry in Qt's list of posted events, which every
// later delivery walks again: over the thousands of iterations of a
// benchmark that grew to more than half of a tracing's time.
void deliverPosted()
{
    QCoreApplication::sendPostedEvents();
}

// The pixels the next paint of a drawing shows: a change that draws all of
// it again makes them when they are first needed (toolkit/drawing.h), which
// the window's paint does right after; here they are made as part of the
// change, as they were before they waited.
void madeToShow(toolkit::Drawing &drawing)
{
    benchmark::DoNotOptimize(drawing.image().constBits());
}

std::uint32_t backgroundOf(const toolkit::Surface &surface)
{
    return surface.palette().color(surface.backgroundRole()).rgba();
}

// What the calibration window does for one position of its bar: one group of
// the axes and the circle at the user size that the ratio gives.
void calibrationPass(toolkit::Drawing &drawing, double ratio)
{
    drawing.beginGroup();
    const document::Crossing crossing = document::drawAxes(drawing, plot::kCalibrationAxes, ratio);
    plot::CircleState circle;
    circle.P1 = plot::kP1;
    circle.CX = crossing.CX;
    circle.CY = crossing.CY;
    DrawingSink sink(drawing);
    plot::traceCircle(circle, sink);
    drawing.endGroup(std::make_shared<document::CalibrationRecord>(ratio));
    // At the same ratio every time, the dearest case: each pass is compared
    // with the last one whole before that one goes.
    drawing.dropCovered();
}

// A tracing as the plot window makes it: one group with its record.
void tracing(toolkit::Drawing &drawing, plot::TracingState &values, std::int16_t &colour)
{
    ZeroIncrements increments;
    DrawingSink sink(drawing);
    drawing.beginGroup();
    auto record = plot::CALCOLA(values, kDefaults, colour, increments, sink);
    drawing.endGroup(std::make_shared<document::TracingGroupRecord>(kPlotRatio, std::move(*record)));
}

void calibrationFloor(RawCanvas &canvas, double ratio)
{
    const float height = plot::userHeight(ratio, plot::kCalibrationAxes.width);
    canvas.setUserSize(plot::kCalibrationAxes.width, height);
    plot::CircleState circle;
    circle.P1 = plot::kP1;
    circle.CX = plot::crossingX(plot::kCalibrationAxes, plot::kCalibrationAxes.width);
    circle.CY = plot::crossingY(height);
    canvas.setPenWidth(1);
    canvas.axes(circle.CX, circle.CY);
    plot::traceCircle(circle, canvas);
}

plot::TracingState plotState()
{
    plot::TracingState state;
    state.P1 = plot::kP1;
    state.CX = plot::crossingX(plot::kPlotAxes, plot::kPlotAxes.width);
    state.CY = plot::crossingY(plot::userHeight(kPlotRatio, plot::kPlotAxes.width));
    return state;
}

// The pixels of the given colour, as a mask: what the floor and the surface
// must agree on for the floor to be the same drawing.
std::vector<bool> pixelsOf(const QImage &image, std::uint32_t colour)
{
    std::vector<bool> mask;
    mask.reserve(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            mask.push_back(row[x] == colour);
    }
    return mask;
}

std::vector<bool> pixelsOf(const RawCanvas &canvas, std::uint32_t colour)
{
    std::vector<bool> mask;
    mask.reserve(canvas.pixels().size());
    for (const std::uint32_t pixel : canvas.pixels())
        mask.push_back(pixel == colour);
    return mask;
}

std::uint32_t opaque(int paletteIndex)
{
    return toolkit::paletteColor(paletteIndex).rgb() | 0xFF000000U;
}

void calibrationOnSurface(benchmark::State &state, Size size, double ratio)
{
    toolkit::Surface surface;
    surface.resize(size.width, size.height);
    toolkit::Drawing &drawing = surface.drawing();

    // The floor must draw the very same dots, or the comparison means nothing.
    {
        calibrationPass(drawing, ratio);
        RawCanvas canvas(size.width, size.height, backgroundOf(surface));
        calibrationFloor(canvas, ratio);
        const std::uint32_t red = opaque(plot::kCalibrationColour);
        if (pixelsOf(surface.image(), red) != pixelsOf(canvas, red)) {
            state.SkipWithError("the floor and the surface draw different dots");
            return;
        }
        drawing.clear();
    }

    for (auto _ : state) {
        calibrationPass(drawing, ratio);
        // The update the pass scheduled, which the event loop would run next.
        deliverPosted();
        if (drawing.itemCount() > kMaxKeptItems) {
            state.PauseTiming();
            drawing.clear();
            state.ResumeTiming();
        }
    }
    state.counters["points"] = plot::kCalibrationPoints;
}

void calibrationOnRawCanvas(benchmark::State &state, Size size, double ratio)
{
    RawCanvas canvas(size.width, size.height, 0xFFFFFFFFU);
    for (auto _ : state) {
        calibrationFloor(canvas, ratio);
        benchmark::DoNotOptimize(canvas.pixels().data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = plot::kCalibrationPoints;
}

void tracingOnSurface(benchmark::State &state, Size size)
{
    toolkit::Surface surface;
    surface.resize(size.width, size.height);
    toolkit::Drawing &drawing = surface.drawing();
    drawing.setUserWidth(plot::kPlotAxes.width);
    drawing.setUserHeight(plot::userHeight(kPlotRatio, plot::kPlotAxes.width));
    plot::TracingState values = plotState();
    std::int16_t colour = 0;

    {
        tracing(drawing, values, colour);
        RawCanvas canvas(size.width, size.height, backgroundOf(surface));
        canvas.setUserSize(drawing.userWidth(), drawing.userHeight());
        plot::TracingState same = plotState();
        std::int16_t sameColour = 0;
        plot::CALCOLA(same, kDefaults, sameColour, canvas, canvas);
        const bool match = drawing.itemCount() == 273
                           && pixelsOf(surface.image(), opaque(1)) == pixelsOf(canvas, opaque(1))
                           && pixelsOf(surface.image(), opaque(2)) == pixelsOf(canvas, opaque(2));
        if (!match) {
            state.SkipWithError("the floor and the surface draw different dots");
            return;
        }
        drawing.clear();
    }

    for (auto _ : state) {
        tracing(drawing, values, colour);
        deliverPosted();
        if (drawing.itemCount() > kMaxKeptItems) {
            state.PauseTiming();
            drawing.clear();
            state.ResumeTiming();
        }
    }
    state.counters["points"] = 273;
}

void tracingOnRawCanvas(benchmark::State &state, Size size)
{
    RawCanvas canvas(size.width, size.height, 0xFFFFFFFFU);
    canvas.setUserSize(plot::kPlotAxes.width, plot::userHeight(kPlotRatio, plot::kPlotAxes.width));
    plot::TracingState values = plotState();
    std::int16_t colour = 0;
    for (auto _ : state) {
        plot::CALCOLA(values, kDefaults, colour, canvas, canvas);
        benchmark::DoNotOptimize(canvas.pixels().data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = 273;
}

// Lets the event loop run for a while: activations and paints come through it.
void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Remembers how much of a widget its paint events covered.
class PaintedArea final : public QObject {
public:
    std::int64_t pixels = 0;
    std::int64_t rects = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region()) {
                pixels += static_cast<std::int64_t>(r.width()) * r.height();
                ++rects;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The repaint that a calibration pass leaves on a shown surface: the update
// it scheduled, then the paint of that region. Its floor is a repaint of the
// whole surface, which a pass would cost if it did not track what it drew.
void calibrationRepaint(benchmark::State &state, Size size, double ratio)
{
    toolkit::Surface surface;
    surface.resize(size.width, size.height);
    surface.show();
    settle(20);
    toolkit::Drawing &drawing = surface.drawing();
    PaintedArea painted;
    surface.installEventFilter(&painted);
    for (auto _ : state) {
        state.PauseTiming();
        if (drawing.itemCount() > kMaxKeptItems) {
            drawing.clear();
            QCoreApplication::processEvents();
        }
        calibrationPass(drawing, ratio);
        painted.pixels = 0;
        state.ResumeTiming();
        // The update, then the paint it asked for.
        deliverPosted();
        deliverPosted();
    }
    if (painted.pixels == 0) {
        state.SkipWithError("the pass was not repainted");
        return;
    }
    state.counters["painted"] = static_cast<double>(painted.pixels) / (static_cast<double>(size.width) * size.height);
}

void wholeSurfaceRepaint(benchmark::State &state, Size size)
{
    toolkit::Surface surface;
    surface.resize(size.width, size.height);
    surface.show();
    settle(20);
    for (auto _ : state)
        surface.repaint();
    state.counters["painted"] = 1;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A shown surface as big as the maximized plot window with its axes and the
// given number of tracings of the default constants.
std::unique_ptr<toolkit::Surface> tracedSurface(int tracings)
{
    auto surface = std::make_unique<toolkit::Surface>();
    surface->resize(1920, 1080);
    surface->show();
    toolkit::Drawing &drawing = surface->drawing();
    plot::TracingState values = plotState();
    drawing.beginGroup();
    document::drawAxes(drawing, plot::kPlotAxes, kPlotRatio);
    drawing.endGroup(std::make_shared<document::AxesRecord>(kPlotRatio));
    std::int16_t colour = 0;
    for (int i = 0; i < tracings; ++i)
        tracing(drawing, values, colour);
    return surface;
}

// The same comparison as the plot window's, on two surfaces repainted in
// turn within each iteration, so that a slow spell of the machine falls on
// both alike: the counters hold each one's time per repaint.
void interleavedRepaint(benchmark::State &state)
{
    const auto one = tracedSurface(1);
    const auto many = tracedSurface(1000);
    settle(20);
    double oneSeconds = 0;
    double manySeconds = 0;
    bool manyFirst = false;
    for (auto _ : state) {
        toolkit::Surface &first = manyFirst ? *many : *one;
        toolkit::Surface &second = manyFirst ? *one : *many;
        const double start = threadSeconds();
        first.repaint();
        const double middle = threadSeconds();
        second.repaint();
        const double end = threadSeconds();
        (manyFirst ? manySeconds : oneSeconds) += middle - start;
        (manyFirst ? oneSeconds : manySeconds) += end - middle;
        manyFirst = !manyFirst;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["one"] = oneSeconds / iterations;
    state.counters["many"] = manySeconds / iterations;
}

// The program whose plot window the benchmarks measure.
std::unique_ptr<app::Registry> plotProgram;

// Shows the plot window of a program, with the default constants at the
// benchmarks' ratio, once its activation has drawn.
windows::Form4 *showPlotWindow(app::Registry &registry)
{
    windows::Form4 &form = registry.form4();
    registry.shared().Incr = kPlotRatio;
    registry.shared().VALa = *kDefaults.VALa;
    registry.shared().VALb = *kDefaults.VALb;
    registry.shared().VALc = *kDefaults.VALc;
    registry.shared().VALd = *kDefaults.VALd;
    registry.show(windows::WindowName::Form4);
    for (int i = 0; i < 100 && form.drawing().itemCount() == 0; ++i)
        settle(10);
    return form.drawing().itemCount() == 0 ? nullptr : &form;
}

// The plot window, maximized, with that many tracings since its last
// clearing; the benchmark is skipped, and nothing given, when it did not
// draw them.
windows::Form4 *plotWindowWith(benchmark::State &state, int tracings)
{
    if (!plotProgram)
        plotProgram = std::make_unique<app::Registry>();
    windows::Form4 &form = plotProgram->form4();
    if (!form.isVisible() && showPlotWindow(*plotProgram) == nullptr) {
        state.SkipWithError("the plot window did not draw");
        return nullptr;
    }
    const std::size_t wanted = 2 + 273 * static_cast<std::size_t>(tracings);
    if (form.drawing().itemCount() != wanted) {
        form.Command2_Click();
        for (int i = 1; i < tracings; ++i)
            form.Command5_Click();
    }
    settle(20);
    if (form.drawing().itemCount() != wanted) {
        state.SkipWithError("the plot window did not draw its tracings");
        return nullptr;
    }
    return &form;
}

void plotWindowRepaint(benchmark::State &state, int tracings)
{
    windows::Form4 *form = plotWindowWith(state, tracings);
    if (form == nullptr)
        return;
    toolkit::Surface &surface = form->surface();
    PaintedArea painted;
    surface.installEventFilter(&painted);
    surface.repaint();
    surface.removeEventFilter(&painted);
    const double covered = static_cast<double>(painted.pixels)
                           / (static_cast<double>(surface.width()) * surface.height());
    // The controls over the surface paint their own parts.
    if (covered < 0.9) {
        state.SkipWithError("a repaint of the window did not cover the surface");
        return;
    }

    for (auto _ : state)
        surface.repaint();
    state.counters["width"] = surface.width();
    state.counters["height"] = surface.height();
    state.counters["items"] = static_cast<double>(surface.drawing().itemCount());
    state.counters["covered"] = covered;
}

// One step of the construction player over the maximized plot window with
// its tracings, through the last one, forwards or back: the step's dots
// shown or hidden again, the overlay moved, and the repaint of what they
// changed. Its floor is a repaint of the whole surface.
void playerStep(benchmark::State &state, int tracings, int by = 1)
{
    windows::Form4 *form = plotWindowWith(state, tracings);
    if (form == nullptr)
        return;
    windows::Player &player = *form->player;
    toolkit::Surface &surface = form->surface();
    player.setClock([] { return qint64{0}; }); // it moves only when stepped
    if (!player.openLast()) {
        state.SkipWithError("the player did not open");
        return;
    }
    // What a step leaves to the event loop: the drawing's update, then the paint.
    const auto repaint = [&] {
        deliverPosted();
        deliverPosted();
    };
    const int start = by > 0 ? 0 : player.lastStep();
    const int end = by > 0 ? player.lastStep() : 0;
    player.goTo(start);
    repaint();
    PaintedArea painted;
    surface.installEventFilter(&painted);
    std::int64_t untimed = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (player.step() == end) {
            // Back to the start, off the clock: that hides or shows the whole tracing.
            state.PauseTiming();
            const std::int64_t before = painted.pixels;
            player.goTo(start);
            repaint();
            untimed += painted.pixels - before;
            state.ResumeTiming();
        }
        player.stepBy(by);
        repaint();
        ++steps;
    }
    surface.removeEventFilter(&painted);
    player.close();
    repaint();
    if (painted.pixels - untimed == 0) {
        state.SkipWithError("the steps were not repainted");
        return;
    }
    state.counters["rects"] = static_cast<double>(painted.rects) / static_cast<double>(steps);
    state.counters["painted"] = static_cast<double>(painted.pixels - untimed) / static_cast<double>(steps)
                                / (static_cast<double>(surface.width()) * surface.height());
}

// One change of an explored value over the maximized plot window with its
// tracings: the angle of OA moved by one, the next tracing worked out and
// put over the drawing as its dots, and the paint of what they changed.
void explorerChange(benchmark::State &state, int tracings)
{
    windows::Form4 *form = plotWindowWith(state, tracings);
    if (form == nullptr)
        return;
    form->showExplorer();
    windows::Explorer &explorer = *form->explorer();
    toolkit::Surface &surface = form->surface();
    const auto repaint = [&] {
        deliverPosted();
        deliverPosted();
    };
    repaint();
    if (surface.overlay().dots().size() != 273) {
        state.SkipWithError("the exploration did not show the tracing's dots");
        return;
    }
    PaintedArea painted;
    surface.installEventFilter(&painted);
    double angle = 55;
    std::int64_t changes = 0;
    for (auto _ : state) {
        // Back and forth over forty degrees, where every dot stays in the field.
        angle = changes % 80 < 40 ? angle + 1 : angle - 1;
        explorer.setValue(document::Explored::AngleOA, angle);
        repaint();
        ++changes;
    }
    surface.removeEventFilter(&painted);
    explorer.leave();
    repaint();
    if (painted.pixels == 0) {
        state.SkipWithError("the changes were not repainted");
        return;
    }
    state.counters["rects"] = static_cast<double>(painted.rects) / static_cast<double>(changes);
    state.counters["painted"] = static_cast<double>(painted.pixels) / static_cast<double>(changes)
                                / (static_cast<double>(surface.width()) * surface.height());
}

// The plot window's drawing after its activation and the given number of
// tracings more, drawn as the program draws them.
void tracedDrawing(toolkit::Drawing &drawing, int tracings)
{
    drawing.clear();
    plot::TracingState values = plotState();
    drawing.beginGroup();
    document::drawAxes(drawing, plot::kPlotAxes, kPlotRatio);
    drawing.endGroup(std::make_shared<document::AxesRecord>(kPlotRatio));
    std::int16_t colour = 0;
    for (int i = 0; i < tracings; ++i)
        tracing(drawing, values, colour);
}

// Opening a lesson of that drawing: the file read and checked, then the
// drawing replaced. Its floor is tracing the same drawing anew.
void lessonOpening(benchmark::State &state, int tracings)
{
    toolkit::Surface traced;
    traced.resize(1920, 1080);
    tracedDrawing(traced.drawing(), tracings);
    lesson::Lesson made;
    made.ratio = kPlotRatio;
    made.drawing = document::lessonDrawing(traced.drawing().model());
    const QByteArray file = lesson::write(made);

    toolkit::Surface surface;
    surface.resize(1920, 1080);
    document::showLesson(surface.drawing(), std::get<lesson::Lesson>(lesson::read(file)));
    if (surface.image() != traced.image()) {
        state.SkipWithError("the lesson does not draw the traced drawing");
        return;
    }
    for (auto _ : state) {
        const lesson::ReadResult read = lesson::read(file);
        document::showLesson(surface.drawing(), std::get<lesson::Lesson>(read));
        deliverPosted();
        madeToShow(surface.drawing());
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}

void tracingAnew(benchmark::State &state, int tracings)
{
    toolkit::Surface surface;
    surface.resize(1920, 1080);
    for (auto _ : state) {
        tracedDrawing(surface.drawing(), tracings);
        deliverPosted();
    }
}

// Undo on the plot window with the given number of tracings since its last
// clearing, each iteration timing one undo (or redo) and the update it
// schedules, and making it again (or taking it back) off the clock.
enum class Taken { LastTracing, Clear };
enum class Timed { Undo, Redo };

void plotWindowHistory(benchmark::State &state, int tracings, Taken taken, Timed timed)
{
    windows::Form4 *form = plotWindowWith(state, tracings);
    if (form == nullptr)
        return;
    if (taken == Taken::Clear)
        form->Command2_Click();
    const std::size_t items = form->drawing().itemCount();
    const auto step = [&](bool undo) {
        if (undo)
            form->undo();
        else
            form->redo();
        deliverPosted();
        madeToShow(form->drawing());
    };
    for (auto _ : state) {
        if (timed == Timed::Redo) {
            state.PauseTiming();
            step(true);
            state.ResumeTiming();
            step(false);
        } else {
            step(true);
            state.PauseTiming();
            step(false);
            state.ResumeTiming();
        }
    }
    if (form->drawing().itemCount() != items) {
        state.SkipWithError("undo and redo did not give back the drawing");
        return;
    }
    // The drawing before the clear is back for the next benchmark.
    if (taken == Taken::Clear)
        form->undo();
    state.counters["items"] = static_cast<double>(items);
}

// The floor: the visible groups of the same plot window drawn afresh into an
// image of its size, all of it.
void wholeRender(benchmark::State &state, int tracings)
{
    windows::Form4 *form = plotWindowWith(state, tracings);
    if (form == nullptr)
        return;
    toolkit::Drawing &drawing = form->drawing();
    toolkit::Rasterizer raster;
    for (auto _ : state) {
        raster.reset(drawing.image().size(), drawing.pixelRatio(), drawing.background());
        raster.draw(drawing.model());
        benchmark::DoNotOptimize(raster.pixels());
    }
    if (raster.image() != drawing.image())
        state.SkipWithError("the floor and the plot window draw different pixels");
    state.counters["items"] = static_cast<double>(drawing.itemCount());
}

// Hiding (or deleting) one of 1000 tracings in the list of tracings, and the
// update it schedules; showing it again (or undoing the deletion) off the
// clock.
enum class ListChange { Hide, Delete };

void tracingListChange(benchmark::State &state, ListChange change)
{
    windows::Form4 *form = plotWindowWith(state, 1000);
    if (form == nullptr)
        return;
    form->showTracingList();
    deliverPosted();
    windows::TracingList &list = *form->tracingList();
    // One in the middle: every tracing over it and under it is drawn again.
    const std::size_t entry = 500;
    const auto hidden = [&] { return form->drawing().model().entries()[entry].hidden; };
    const std::size_t groups = form->drawing().model().groupCount();
    for (auto _ : state) {
        if (change == ListChange::Hide)
            emit list.visibilityWanted(entry, false);
        else
            emit list.deletionWanted(entry);
        deliverPosted();
        madeToShow(form->drawing());
        state.PauseTiming();
        const bool done = change == ListChange::Hide ? hidden() : form->drawing().model().groupCount() == groups - 1;
        if (change == ListChange::Hide)
            emit list.visibilityWanted(entry, true);
        else
            form->undo();
        deliverPosted();
        madeToShow(form->drawing());
        state.ResumeTiming();
        if (!done || hidden() || form->drawing().model().groupCount() != groups) {
            state.SkipWithError("the list did not change the drawing");
            break;
        }
    }
    list.close();
    deliverPosted();
}

// What the plot window keeps, from the drawing's and the history's own
// accounting: the bytes a dot costs after 1000 tracings, records and
// history included, and what is kept once 500 of them were undone and a
// new tracing let them go, beside what was kept before. Sizes, not times:
// the loop only counts.
void plotWindowMemory(benchmark::State &state)
{
    app::Registry registry;
    windows::Form4 *form = showPlotWindow(registry);
    if (form == nullptr) {
        state.SkipWithError("the plot window did not draw");
        return;
    }
    for (int i = 1; i < 1000; ++i)
        form->Command5_Click();
    deliverPosted();
    const auto kept = [form] {
        return static_cast<double>(form->drawing().model().bytes() + form->history().bytes());
    };
    const double whole = kept();
    const auto dots = static_cast<double>(form->drawing().model().dotCount());
    for (int i = 0; i < 500; ++i)
        form->undo();
    const double undone = kept();
    form->Command5_Click();
    deliverPosted();
    for (auto _ : state)
        benchmark::DoNotOptimize(form->history().canRedo());
    state.counters["bytesPerDot"] = whole / dots;
    state.counters["keptWhileRedoable"] = undone / whole;
    state.counters["keptAfterTheDrop"] = kept() / whole;
    state.counters["dots"] = dots;
}

// The calibration window's activation, as each activation runs it, 1000
// times at the same ratio: what its drawing keeps then beside what it keeps
// after one, and the bytes a dot of a pass costs.
void calibrationActivations(benchmark::State &state)
{
    app::Registry registry;
    windows::Form2 &form = registry.form2();
    form.resize(1920, 1080);
    form.Form_Activate();
    const toolkit::DrawingModel &model = form.drawing().model();
    const auto once = static_cast<double>(model.bytes());
    const auto dots = static_cast<double>(model.dotCount());
    for (int i = 1; i < 1000; ++i)
        form.Form_Activate();
    deliverPosted();
    for (auto _ : state)
        benchmark::DoNotOptimize(model.bytes());
    state.counters["keptAfter1000"] = static_cast<double>(model.bytes()) / once;
    state.counters["bytesPerDot"] = once / dots;
}

} // namespace

void closeWindows()
{
    plotProgram.reset();
}

std::vector<Comparison> registerRedrawBenchmarks()
{
    std::vector<Comparison> comparisons;
    const auto add = [](const std::string &name, auto &&function) {
        return benchmark::RegisterBenchmark(name.c_str(), function)->Unit(benchmark::kMicrosecond);
    };
    const auto budget = [&comparisons](const std::string &label, const std::string &measured, double seconds) {
        comparisons.push_back({label, measured, "", seconds, Judged::AgainstBudget});
    };
    const auto value = [&comparisons](const std::string &label, const std::string &measured, double limit) {
        comparisons.push_back({label, measured, "", limit, Judged::Value});
    };
    constexpr double kFrame = 0.016; // one frame at 60 Hz

    const Size full{1920, 1080};
    for (const double ratio : {plot::kActivationRatio, plot::ratioForPosition(30)}) {
        const std::string suffix = sizeName(full) + "/ratio:" + ratioName(ratio);
        add("calibration/" + suffix, [=](benchmark::State &s) { calibrationOnSurface(s, full, ratio); });
        add("calibration_floor/" + suffix, [=](benchmark::State &s) { calibrationOnRawCanvas(s, full, ratio); });
        comparisons.push_back({"calibration pass " + sizeName(full) + ", ratio " + ratioName(ratio),
                               "calibration/" + suffix, "calibration_floor/" + suffix, 1.4});
    }
    const std::string tracing = sizeName(full);
    add("tracing/" + tracing, [=](benchmark::State &s) { tracingOnSurface(s, full); });
    add("tracing_floor/" + tracing, [=](benchmark::State &s) { tracingOnRawCanvas(s, full); });
    comparisons.push_back({"tracing, 273 points, " + tracing, "tracing/" + tracing, "tracing_floor/" + tracing, 1.6});

    // Sizes, measured once.
    add("plot_window_memory/tracings:1000", plotWindowMemory)->Iterations(1)->Repetitions(1);
    value("bytes a dot costs, 1000 tracings and their history", "plot_window_memory/tracings:1000/iterations:1/repeats:1#bytesPerDot",
          16);
    value("  kept with 500 undone vs before", "plot_window_memory/tracings:1000/iterations:1/repeats:1#keptWhileRedoable", 0);
    value("  kept once a tracing let them go vs before", "plot_window_memory/tracings:1000/iterations:1/repeats:1#keptAfterTheDrop",
          0.55);
    add("calibration_activations/1000", calibrationActivations)->Iterations(1)->Repetitions(1);
    value("bytes a dot costs, one calibration pass", "calibration_activations/1000/iterations:1/repeats:1#bytesPerDot", 16);
    value("calibration kept after 1000 activations vs 1", "calibration_activations/1000/iterations:1/repeats:1#keptAfter1000",
          1.1);

    add("plot_window_undo/last_of_1000", [](benchmark::State &s) {
        plotWindowHistory(s, 1000, Taken::LastTracing, Timed::Undo);
    });
    add("plot_window_undo/clear_of_1000", [](benchmark::State &s) {
        plotWindowHistory(s, 1000, Taken::Clear, Timed::Undo);
    });
    // Each redo needs an undo off the clock, 200 times dearer: a fixed count
    // keeps the benchmark to about a second.
    add("plot_window_redo/last_of_1000", [](benchmark::State &s) {
        plotWindowHistory(s, 1000, Taken::LastTracing, Timed::Redo);
    })->Iterations(200);
    add("tracing_list/hide_one_of_1000", [](benchmark::State &s) { tracingListChange(s, ListChange::Hide); });
    add("tracing_list/delete_one_of_1000", [](benchmark::State &s) { tracingListChange(s, ListChange::Delete); });
    add("whole_render/tracings:1000", [](benchmark::State &s) { wholeRender(s, 1000); });
    budget("undo of the last of 1000 tracings", "plot_window_undo/last_of_1000", kFrame);
    // An undo that uncovers what lay under a tracing draws all again, and the
    // window then repaints all of it, which the floor does not.
    comparisons.push_back({"  the same vs drawing all", "plot_window_undo/last_of_1000", "whole_render/tracings:1000"});
    budget("undo of a clear of 1000 tracings", "plot_window_undo/clear_of_1000", kFrame);
    budget("redo of the last of 1000 tracings", "plot_window_redo/last_of_1000/iterations:200", kFrame);
    budget("hiding one of 1000 tracings in the list", "tracing_list/hide_one_of_1000", kFrame);
    budget("deleting one of 1000 tracings in the list", "tracing_list/delete_one_of_1000", kFrame);

    const std::string step = "player_step/" + sizeName(full);
    add(step, [](benchmark::State &s) { playerStep(s, 1); });
    add(step + "/tracings:1000", [](benchmark::State &s) { playerStep(s, 1000); });
    add("player_step_back/" + sizeName(full) + "/tracings:1000", [](benchmark::State &s) { playerStep(s, 1000, -1); });
    budget("one player step", step, 0.001);
    budget("  the same after 1000 tracings", step + "/tracings:1000", 0.001);
    budget("  the same, a step back", "player_step_back/" + sizeName(full) + "/tracings:1000", 0.001);

    const std::string explored = "explorer_change/" + sizeName(full);
    add(explored, [](benchmark::State &s) { explorerChange(s, 1); });
    add(explored + "/tracings:1000", [](benchmark::State &s) { explorerChange(s, 1000); });
    budget("one change of an explored value", explored, 0.002);
    budget("  the same over 1000 tracings", explored + "/tracings:1000", 0.002);
    comparisons.push_back({"  the same vs whole surface repaint", explored + "/tracings:1000",
                           "whole_surface_repaint/" + sizeName(full), 0});

    add("lesson_open/tracings:1000", [](benchmark::State &s) { lessonOpening(s, 1000); });
    add("lesson_floor/traced:1000", [](benchmark::State &s) { tracingAnew(s, 1000); });
    budget("open a lesson of 1000 tracings", "lesson_open/tracings:1000", 0.1);
    comparisons.push_back({"  the same vs tracing them anew", "lesson_open/tracings:1000", "lesson_floor/traced:1000",
                           1.2});

    const std::string repaint = sizeName(full) + "/ratio:0.51";
    add("calibration_repaint/" + repaint,
        [=](benchmark::State &s) { calibrationRepaint(s, full, plot::kActivationRatio); });
    add("whole_surface_repaint/" + sizeName(full), [=](benchmark::State &s) { wholeSurfaceRepaint(s, full); });
    comparisons.push_back({"repaint after a pass vs whole surface", "calibration_repaint/" + repaint,
                           "whole_surface_repaint/" + sizeName(full), 0});
    comparisons.push_back({"player step vs whole surface repaint", step, "whole_surface_repaint/" + sizeName(full), 0.8});

    add("plot_window_repaint/tracings:1", [](benchmark::State &s) { plotWindowRepaint(s, 1); });
    add("plot_window_repaint/tracings:1000", [](benchmark::State &s) { plotWindowRepaint(s, 1000); });
    comparisons.push_back({"plot window repaint, 1000 tracings vs 1", "plot_window_repaint/tracings:1000",
                           "plot_window_repaint/tracings:1", 1.1});
    add("surface_repaint_in_turn/tracings:1000_vs_1", [](benchmark::State &s) { interleavedRepaint(s); });
    comparisons.push_back({"  the same, two surfaces repainted in turn", "surface_repaint_in_turn/tracings:1000_vs_1#many",
                           "surface_repaint_in_turn/tracings:1000_vs_1#one", 1.1});

    for (const Size size : {Size{1280, 720}, Size{3840, 2160}}) {
        for (const double ratio : {plot::kActivationRatio, plot::ratioForPosition(30)}) {
            const std::string suffix = sizeName(size) + "/ratio:" + ratioName(ratio);
            add("calibration/" + suffix, [=](benchmark::State &s) { calibrationOnSurface(s, size, ratio); });
            add("calibration_floor/" + suffix,
                [=](benchmark::State &s) { calibrationOnRawCanvas(s, size, ratio); });
            comparisons.push_back({"calibration pass " + sizeName(size) + ", ratio " + ratioName(ratio),
                                   "calibration/" + suffix, "calibration_floor/" + suffix, 0});
        }
    }
    return comparisons;
}

} // namespace bench
