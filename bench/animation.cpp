// The construction of the default tracing as a GIF at 1920 × 1080: the time
// to make its 91 frames and encode them, beside the time the frames alone
// take, and the size of the file.

#include "bench/redraw.h"

#include "document/constructionshow.h"
#include "document/lessondrawing.h"
#include "document/tracings.h"
#include "lesson/lesson.h"
#include "toolkit/drawing.h"
#include "toolkit/gifwriter.h"

#include <QApplication>
#include <QPalette>

#include <benchmark/benchmark.h>

namespace bench {

namespace {

// The plot window's first drawing on the program's shortest road: the axes
// at the ratio 0.55 and the default constants traced once.
lesson::Lesson defaultLesson()
{
    lesson::Lesson lesson;
    lesson.ratio = 0.55;
    lesson.constants = {86.0, 55.0, 112.0, -27.0};
    lesson.increments = {0.0, 0.0};
    lesson.counter = 1;
    lesson.drawing = {lesson::Axes{0.55}, lesson::Tracing{0.55, {86, 55, 112, -27}, {0, 0}, 0, false}};
    return lesson;
}

toolkit::Animation defaultAnimation(toolkit::Drawing &drawing)
{
    drawing.setTarget(QSize(1920, 1080), 1.0);
    const QPalette palette = QApplication::palette();
    drawing.setColours(palette.color(QPalette::Window).rgba(), palette.color(QPalette::WindowText).rgba());
    document::showLesson(drawing, defaultLesson());
    return document::constructionAnimation(drawing.model(), document::lastTracing(drawing)->index,
                                           QSize(1920, 1080), drawing.background(), drawing.foreground(), 15,
                                           document::PlayerLook::Normal, QApplication::font());
}

void gifOfTheDefaultTracing(benchmark::State &state)
{
    toolkit::Drawing drawing;
    const toolkit::Animation animation = defaultAnimation(drawing);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> gif = toolkit::encodeGif(animation);
        if (!gif) {
            state.SkipWithError("the GIF could not be made");
            return;
        }
        bytes = gif->size();
    }
    state.counters["megabytes"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The floor: the same 91 frames, made and not encoded.
void framesOfTheDefaultTracing(benchmark::State &state)
{
    toolkit::Drawing drawing;
    const toolkit::Animation animation = defaultAnimation(drawing);
    for (auto _ : state) {
        for (int i = 0; i < animation.frameCount; ++i)
            benchmark::DoNotOptimize(animation.frame(i).constBits());
    }
}

} // namespace

std::vector<Comparison> registerAnimationBenchmarks()
{
    benchmark::RegisterBenchmark("construction_gif/1920x1080", gifOfTheDefaultTracing)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("construction_frames/1920x1080", framesOfTheDefaultTracing)
        ->Unit(benchmark::kMillisecond);
    return {
        {"GIF of the default tracing, 1920 x 1080", "construction_gif/1920x1080", "", 0.5, Judged::AgainstBudget},
        {"  the same vs making its 91 frames", "construction_gif/1920x1080", "construction_frames/1920x1080"},
        {"  its size in MB", "construction_gif/1920x1080#megabytes", "", 1.0, Judged::Value},
    };
}

} // namespace bench
