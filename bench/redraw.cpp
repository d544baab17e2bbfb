#include "bench/redraw.h"

#include "app/registry.h"
#include "bench/rawcanvas.h"
#include "plot/calibration.h"
#include "plot/precision.h"
#include "plot/tracing.h"
#include "toolkit/palette.h"
#include "toolkit/surface.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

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

// Forwards the curve arithmetic's dots to a surface, as the windows do.
class SurfaceHost final : public plot::TracingHost {
public:
    explicit SurfaceHost(toolkit::Surface &surface) : m_surface(surface) {}

    void setPenWidth(int pixels) override { m_surface.setPenWidth(pixels); }
    void point(float x, float y, int paletteIndex) override { m_surface.point(x, y, paletteIndex); }
    double LeggiText1() override { return 0; }
    double LeggiText2() override { return 0; }
    void message(plot::Message) override {}

private:
    toolkit::Surface &m_surface;
};

std::uint32_t backgroundOf(const toolkit::Surface &surface)
{
    return surface.palette().color(surface.backgroundRole()).rgba();
}

// What the calibration window does for one position of its bar: the axes and
// the circle at the user size that the ratio gives.
void calibrationPass(toolkit::Surface &surface, SurfaceHost &host, double ratio)
{
    surface.setPenWidth(1);
    surface.setUserWidth(plot::kCalibrationWidth);
    surface.setUserHeight(plot::userHeight(ratio, surface.userWidth()));
    plot::CircleState circle;
    circle.P1 = plot::kP1;
    circle.CX = plot::calibrationCentreX(surface.userWidth());
    circle.CY = plot::calibrationCentreY(surface.userHeight());
    surface.line(circle.CX, 0, circle.CX, surface.userHeight());
    surface.line(0, circle.CY, surface.userWidth(), circle.CY);
    plot::traceCircle(circle, host);
}

void calibrationFloor(RawCanvas &canvas, double ratio)
{
    const float height = plot::userHeight(ratio, plot::kCalibrationWidth);
    canvas.setUserSize(plot::kCalibrationWidth, height);
    plot::CircleState circle;
    circle.P1 = plot::kP1;
    circle.CX = plot::calibrationCentreX(plot::kCalibrationWidth);
    circle.CY = plot::calibrationCentreY(height);
    canvas.setPenWidth(1);
    canvas.axes(circle.CX, circle.CY);
    plot::traceCircle(circle, canvas);
}

plot::TracingState plotState()
{
    plot::TracingState state;
    state.P1 = plot::kP1;
    state.CX = plot::plotCentreX(plot::kPlotWidth);
    state.CY = plot::plotCentreY(plot::userHeight(kPlotRatio, plot::kPlotWidth));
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
    SurfaceHost host(surface);

    // The floor must draw the very same dots, or the comparison means nothing.
    {
        calibrationPass(surface, host, ratio);
        RawCanvas canvas(size.width, size.height, backgroundOf(surface));
        calibrationFloor(canvas, ratio);
        const std::uint32_t red = opaque(plot::kCalibrationColour);
        if (pixelsOf(surface.image(), red) != pixelsOf(canvas, red)) {
            state.SkipWithError("the floor and the surface draw different dots");
            return;
        }
        surface.clear();
    }

    for (auto _ : state) {
        calibrationPass(surface, host, ratio);
        // The update the pass scheduled, which the event loop would run next.
        QCoreApplication::sendPostedEvents(&surface, QEvent::MetaCall);
        if (surface.itemCount() > kMaxKeptItems) {
            state.PauseTiming();
            surface.clear();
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
    surface.setUserWidth(plot::kPlotWidth);
    surface.setUserHeight(plot::userHeight(kPlotRatio, plot::kPlotWidth));
    SurfaceHost host(surface);
    plot::TracingState values = plotState();
    std::int16_t colour = 0;

    {
        plot::CALCOLA(values, kDefaults, colour, host);
        RawCanvas canvas(size.width, size.height, backgroundOf(surface));
        canvas.setUserSize(surface.userWidth(), surface.userHeight());
        plot::TracingState same = plotState();
        std::int16_t sameColour = 0;
        plot::CALCOLA(same, kDefaults, sameColour, canvas);
        const bool match = surface.itemCount() == 273
                           && pixelsOf(surface.image(), opaque(1)) == pixelsOf(canvas, opaque(1))
                           && pixelsOf(surface.image(), opaque(2)) == pixelsOf(canvas, opaque(2));
        if (!match) {
            state.SkipWithError("the floor and the surface draw different dots");
            return;
        }
        surface.clear();
    }

    for (auto _ : state) {
        plot::CALCOLA(values, kDefaults, colour, host);
        QCoreApplication::sendPostedEvents(&surface, QEvent::MetaCall);
        if (surface.itemCount() > kMaxKeptItems) {
            state.PauseTiming();
            surface.clear();
            state.ResumeTiming();
        }
    }
    state.counters["points"] = 273;
}

void tracingOnRawCanvas(benchmark::State &state, Size size)
{
    RawCanvas canvas(size.width, size.height, 0xFFFFFFFFU);
    canvas.setUserSize(plot::kPlotWidth, plot::userHeight(kPlotRatio, plot::kPlotWidth));
    plot::TracingState values = plotState();
    std::int16_t colour = 0;
    for (auto _ : state) {
        plot::CALCOLA(values, kDefaults, colour, canvas);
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += static_cast<std::int64_t>(r.width()) * r.height();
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
    SurfaceHost host(surface);
    PaintedArea painted;
    surface.installEventFilter(&painted);
    for (auto _ : state) {
        state.PauseTiming();
        if (surface.itemCount() > kMaxKeptItems) {
            surface.clear();
            QCoreApplication::processEvents();
        }
        calibrationPass(surface, host, ratio);
        painted.pixels = 0;
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents(&surface, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(&surface, QEvent::UpdateRequest);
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
    surface->setPenWidth(plot::kPenWidthAxes);
    surface->setUserWidth(plot::kPlotWidth);
    surface->setUserHeight(plot::userHeight(kPlotRatio, plot::kPlotWidth));
    plot::TracingState values = plotState();
    surface->line(values.CX, 0, values.CX, surface->userHeight());
    surface->line(0, values.CY, surface->userWidth(), values.CY);
    SurfaceHost host(*surface);
    std::int16_t colour = 0;
    for (int i = 0; i < tracings; ++i)
        plot::CALCOLA(values, kDefaults, colour, host);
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

// The plot window, maximized, with the given number of tracings since its
// last clearing.
windows::Form4 *plotWindowWith(int tracings)
{
    app::Registry &registry = app::registry();
    windows::Form4 &form = registry.form4();
    if (!form.isVisible()) {
        registry.form2().Incr = kPlotRatio;
        windows::Form3 &constants = registry.form3();
        constants.VALa = *kDefaults.VALa;
        constants.VALb = *kDefaults.VALb;
        constants.VALc = *kDefaults.VALc;
        constants.VALd = *kDefaults.VALd;
        registry.show(form);
        for (int i = 0; i < 100 && form.surface().itemCount() == 0; ++i)
            settle(10);
        if (form.surface().itemCount() == 0)
            return nullptr;
    }
    const std::size_t wanted = 2 + 273 * static_cast<std::size_t>(tracings);
    if (form.surface().itemCount() != wanted) {
        form.Command2_Click();
        for (int i = 1; i < tracings; ++i)
            form.Command5_Click();
    }
    settle(20);
    return form.surface().itemCount() == wanted ? &form : nullptr;
}

void plotWindowRepaint(benchmark::State &state, int tracings)
{
    windows::Form4 *form = plotWindowWith(tracings);
    if (form == nullptr) {
        state.SkipWithError("the plot window did not draw its tracings");
        return;
    }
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
    state.counters["items"] = static_cast<double>(surface.itemCount());
    state.counters["covered"] = covered;
}

} // namespace

std::vector<Comparison> registerRedrawBenchmarks()
{
    std::vector<Comparison> comparisons;
    const auto add = [](const std::string &name, auto &&function) {
        benchmark::RegisterBenchmark(name.c_str(), function)->Unit(benchmark::kMicrosecond);
    };

    const Size full{1920, 1080};
    for (const double ratio : {plot::kActivationRatio, plot::ratioForPosition(30)}) {
        const std::string suffix = sizeName(full) + "/ratio:" + ratioName(ratio);
        add("calibration/" + suffix, [=](benchmark::State &s) { calibrationOnSurface(s, full, ratio); });
        add("calibration_floor/" + suffix, [=](benchmark::State &s) { calibrationOnRawCanvas(s, full, ratio); });
        comparisons.push_back({"calibration pass " + sizeName(full) + ", ratio " + ratioName(ratio),
                               "calibration/" + suffix, "calibration_floor/" + suffix, 2.0});
    }

    const std::string repaint = sizeName(full) + "/ratio:0.51";
    add("calibration_repaint/" + repaint,
        [=](benchmark::State &s) { calibrationRepaint(s, full, plot::kActivationRatio); });
    add("whole_surface_repaint/" + sizeName(full), [=](benchmark::State &s) { wholeSurfaceRepaint(s, full); });
    comparisons.push_back({"repaint after a pass vs whole surface", "calibration_repaint/" + repaint,
                           "whole_surface_repaint/" + sizeName(full), 0});

    const std::string tracing = sizeName(full);
    add("tracing/" + tracing, [=](benchmark::State &s) { tracingOnSurface(s, full); });
    add("tracing_floor/" + tracing, [=](benchmark::State &s) { tracingOnRawCanvas(s, full); });
    comparisons.push_back({"tracing, 273 points, " + tracing, "tracing/" + tracing, "tracing_floor/" + tracing, 4.0});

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
