/*
 * Times turning the numbers of 10,000 tracings into text, as CSV and as tab-separated text, beside
 * a floor that only writes the same numbers with std::to_chars and a run that only computes them.
 * The benchmarks share one drawing, built on first use and fetched before each timed loop.
 * Registration sets the default locale and returns comparisons, which find their benchmarks by
 * registered name.
 */
#include "bench/table.h"

#include "lesson/lesson.h"
#include "plot/tracing.h"
#include "toolkit/drawing.h"
#include "document/lessondrawing.h"
#include "document/records.h"
#include "document/tracingdata.h"

#include <QLocale>

#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <vector>

namespace bench {

namespace {

// The benchmark names and labels below spell this count out, and the 910000 rows are 91 for each
// tracing, so a change here has to be made there by hand too.
constexpr int kTracings = 10000;

// A lesson of 10,000 tracings, each with other increments, drawn as the plot
// window draws it.
toolkit::Drawing &tableDrawing()
{
    // Built by the first caller and kept until the program ends, so every benchmark measures the
    // same model.
    static const std::unique_ptr<toolkit::Drawing> drawing = [] {
        auto made = std::make_unique<toolkit::Drawing>();
        made->setTarget(QSize(1920, 1080), 1.0);
        lesson::Lesson lesson;
        lesson.ratio = 0.75;
        lesson.constants = {86.0, 55.0, 112.0, -27.0};
        lesson.increments = {0.0, 0.0};
        lesson.drawing.push_back(lesson::Axes{0.75});
        // 997 and 89 share no factor, so the pair of increments repeats only after 88,733
        // tracings. Tracing i = 1000, for example, gets 0.001 * 3 = 0.003 and 0.0007 * 21 =
        // 0.0147.
        for (int i = 0; i < kTracings; ++i)
            lesson.drawing.push_back(lesson::Tracing{0.75, {86, 55, 112, -27}, {0.001 * (i % 997), 0.0007 * (i % 89)},
                                                     static_cast<std::int16_t>(i % 13), false});
        document::showLesson(*made, lesson);
        return made;
    }();
    return *drawing;
}

// Every number the table holds, in its order: the tracing's number, ALFA and
// the coordinates a step computed.
std::vector<double> tableNumbers(const toolkit::DrawingModel &model)
{
    std::vector<double> numbers;
    long long tracings = 0;
    for (const toolkit::DrawingModel::Entry &entry : model.entries()) {
        // Groups without a tracing's record are passed over before the count goes up, so the
        // tracings are numbered 1, 2, 3 without gaps.
        const document::TracingGroupRecord *made = document::tracingOf(*entry.group);
        if (made == nullptr)
            continue;
        ++tracings;
        const plot::TracingRecord &tracing = made->tracing;
        const plot::TracingSetup setup = tracing.setup();
        for (int ALFA = 0; ALFA < tracing.steps; ++ALFA) {
            const plot::TracingRecord::Increments read = tracing.incrementsAt(ALFA);
            const plot::Step step = plot::tracingStep(setup, ALFA, read.V1e, read.V2e);
            numbers.push_back(static_cast<double>(tracings));
            numbers.push_back(ALFA);
            // Each value is paired with whether the step computed it. A row thus holds two numbers
            // for a stopped step without other points, and eight when all three points are there.
            for (const auto &[computed, value] :
                 {std::pair{!step.stopped, step.X1}, std::pair{!step.stopped, step.Y1},
                  std::pair{step.hasPoint2, step.X2}, std::pair{step.hasPoint2, step.Y2},
                  std::pair{step.hasPointE, step.XE}, std::pair{step.hasPointE, step.YE}}) {
                if (computed)
                    numbers.push_back(value);
            }
        }
    }
    return numbers;
}

void csvTable(benchmark::State &state)
{
    const toolkit::DrawingModel &model = tableDrawing().model();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray csv = document::tracingCsv(model);
        // The size of the last pass is what the counter reports; the model does not change between
        // passes.
        bytes = static_cast<std::size_t>(csv.size());
        benchmark::DoNotOptimize(csv.constData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void copiedTable(benchmark::State &state)
{
    const toolkit::DrawingModel &model = tableDrawing().model();
    for (auto _ : state) {
        const QByteArray text = document::tracingTableUtf8(model, QLatin1Char('\t'));
        benchmark::DoNotOptimize(text.constData());
    }
}

// The floor: the same numbers, already computed, each written by
// std::to_chars with fifteen digits into one buffer, a separator after each.
void tableFloor(benchmark::State &state)
{
    // Computed before the loop, so the floor times the writing of digits and none of the
    // arithmetic.
    const std::vector<double> numbers = tableNumbers(tableDrawing().model());
    // The longest number takes 22 characters: a sign, fifteen digits, a point and an exponent such
    // as e-300. With its separator that is 23, so 24 for each number leaves room at every write
    // and the result of to_chars needs no check.
    std::vector<char> buffer(numbers.size() * 24);
    for (auto _ : state) {
        char *at = buffer.data();
        for (const double number : numbers) {
            at = std::to_chars(at, at + 24, number, std::chars_format::general, 15).ptr;
            *at++ = ';';
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::DoNotOptimize(at);
    }
    state.counters["numbers"] = static_cast<double>(numbers.size());
}

// What the table computes beside its digits: every step of every tracing.
void tableSteps(benchmark::State &state)
{
    const toolkit::DrawingModel &model = tableDrawing().model();
    for (auto _ : state) {
        // The vector is made anew in each pass, so its growth is timed along with the steps.
        const std::vector<double> numbers = tableNumbers(model);
        benchmark::DoNotOptimize(numbers.data());
    }
}

} // namespace

std::vector<Comparison> registerTableBenchmarks()
{
    // This holds for the whole process: a QLocale made by default from here on is Italian, with a
    // comma for decimals. It is set before the benchmarks run and is not put back.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    benchmark::RegisterBenchmark("table_csv/tracings:10000", csvTable)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("table_copied/tracings:10000", copiedTable)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("table_floor/tracings:10000", tableFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("table_steps/tracings:10000", tableSteps)->Unit(benchmark::kMillisecond);
    // The names must match the registered ones to the letter. A goal of 1.5 means that with a
    // floor of 400 ms the table must take less than 600 ms; the budget row names no floor, and the
    // last row leaves its goal at 0.
    return {
        {"table of 10000 tracings as CSV (910000 rows)", "table_csv/tracings:10000", "table_floor/tracings:10000", 1.5},
        {"  the same copied as text", "table_copied/tracings:10000", "table_floor/tracings:10000", 1.5},
        {"  the same as CSV, in a second", "table_csv/tracings:10000", "", 1.0, Judged::AgainstBudget},
        // Not a goal: how much of the table is the steps' arithmetic, which the floor leaves out.
        {"  its steps computed alone vs the floor", "table_steps/tracings:10000", "table_floor/tracings:10000"},
    };
}

} // namespace bench
