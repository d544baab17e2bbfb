// The redraw benchmarks: each drawing beside the least work that draws the
// same pixels, measured in the same run, and a summary of their ratios.
// Runs on the offscreen platform with one 1920 × 1080 screen unless the
// environment names another platform.

#include "bench/redraw.h"
#include "bench/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Has to run before the QApplication is constructed, because Qt picks its platform plugin there. A
// platform already named in the environment is left as it is.
void chooseOffscreenPlatform()
{
    if (std::getenv("QT_QPA_PLATFORM") != nullptr)
        return;
    const auto config = std::filesystem::temp_directory_path() / "morvelta-bench-1920x1080.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Qt reads it.
    std::ofstream(config) << R"({"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,)"
                             R"("logicalDpi":96}],"windowFrameMargins":false})";
    const std::string platform = "offscreen:configfile=" + config.string();
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// Drops one family of messages by its opening words and passes the rest to Qt's own output.
void quieterMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    qt_message_output(type, context, text);
}

// The console report, keeping each benchmark's CPU time per iteration, one
// value per repetition, or the median of the repetitions when only the
// aggregates are shown, for the summary; its counters likewise, under
// "name#counter".
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // The adjusted time is per iteration but in the benchmark's own unit; dividing by the
            // multiplier gives seconds. A run reported as 2.5 in milliseconds becomes 2.5 / 1000 =
            // 0.0025. A failed run is only counted, and aggregates other than the median are not
            // kept.
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.error_occurred)
                ++m_errors;
            else if (run.run_type == Run::RT_Iteration)
                keep(run, seconds, [this](const std::string &key, double value) { m_times[key].push_back(value); });
            else if (run.aggregate_name == "median")
                keep(run, seconds, [this](const std::string &key, double value) { m_medians[key] = value; });
        }
        // The base class still prints the usual console table; the code above only collects.
        ConsoleReporter::ReportRuns(runs);
    }

    // The median over the repetitions, in seconds; 0 when the benchmark did not run.
    double median(const std::string &name) const
    {
        // An aggregate median reported by the library wins over one worked out from the single
        // repetitions.
        if (const auto given = m_medians.find(name); given != m_medians.end())
            return given->second;
        const auto found = m_times.find(name);
        if (found == m_times.end() || found->second.empty())
            return 0;
        // Sorted in a copy, since this method is const and the stored repetitions keep their
        // order.
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        // An even count averages the two middle values: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5, while
        // 1, 2, 3 gives 2.
        return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    int errors() const { return m_errors; }

private:
    template <typename Store> static void keep(const Run &run, double seconds, Store store)
    {
        // The run name carries no aggregate suffix, so a median and its repetitions are filed
        // under the same key, the one the comparisons look up.
        const std::string name = run.run_name.str();
        store(name, seconds);
        for (const auto &[counter, value] : run.counters)
            store(name + "#" + counter, value.value);
    }

    int m_errors = 0;
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_medians;
};

// Prints one row for each comparison that has figures, then the number of missed goals, which does
// not affect the exit code.
void printSummary(const SummaryReporter &reporter, const std::vector<bench::Comparison> &comparisons)
{
    int missed = 0;
    // A goal of zero or less means none was set: it gives empty text and counts nothing. A value
    // equal to its goal meets it.
    const auto judge = [&missed](double value, double goal) {
        if (goal <= 0)
            return std::string();
        const bool met = value <= goal;
        missed += met ? 0 : 1;
        return std::string(met ? "met" : "MISSED");
    };
    std::printf("\n%-50s %12s %12s %8s %12s\n", "figure (median CPU time)", "time", "floor", "ratio", "goal");
    for (const bench::Comparison &c : comparisons) {
        const double measured = reporter.median(c.measured);
        switch (c.judged) {
        case bench::Judged::AgainstFloor: {
            const double floor = reporter.median(c.floor);
            // Here continue belongs to the for loop, not the switch, so the row is left out
            // together with its newline. The test also keeps the division below from a zero floor.
            if (measured == 0 || floor == 0)
                continue;
            // A drawing of 3 ms over a floor of 2 ms gives 1.50, and it is this ratio that the
            // goal limits, not the time.
            const double ratio = measured / floor;
            std::printf("%-50s %9.1f us %9.1f us %8.2f", c.label.c_str(), measured * 1e6, floor * 1e6, ratio);
            if (c.goal > 0)
                std::printf("   <= %-6.2g %s", c.goal, judge(ratio, c.goal).c_str());
            break;
        }
        case bench::Judged::AgainstBudget:
            if (measured == 0)
                continue;
            // Budgets are held in seconds like the medians and only printed in milliseconds: 0.5
            // appears as 500 ms.
            std::printf("%-50s %9.1f us %12s %8s   <= %4g ms %s", c.label.c_str(), measured * 1e6, "", "",
                        c.goal * 1e3, judge(measured, c.goal).c_str());
            break;
        case bench::Judged::Value:
            if (measured == 0)
                continue;
            // A plain value, such as a counter looked up under its "name#counter" key, is printed
            // without a time unit.
            std::printf("%-50s %12.3g %12s %8s", c.label.c_str(), measured, "", "");
            if (c.goal > 0)
                std::printf("   <= %-6.3g %s", c.goal, judge(measured, c.goal).c_str());
            break;
        }
        std::printf("\n");
    }
    std::printf("goals missed: %d\n", missed);
}

} // namespace

int main(int argc, char *argv[])
{
    chooseOffscreenPlatform();
    qInstallMessageHandler(quieterMessages);
    QApplication application(argc, argv);
    // Otherwise closing the last visible window would ask the application to quit while benchmarks
    // remain.
    QApplication::setQuitOnLastWindowClosed(false);

    // Initialize takes its own flags out of argv, so whatever is left after the program's name is
    // unknown and ends the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Registration has to come before the run, and the order of the lists is the order of the
    // summary's rows.
    std::vector<bench::Comparison> comparisons = bench::registerRedrawBenchmarks();
    const std::vector<bench::Comparison> table = bench::registerTableBenchmarks();
    comparisons.insert(comparisons.end(), table.begin(), table.end());
    const std::vector<bench::Comparison> animation = bench::registerAnimationBenchmarks();
    comparisons.insert(comparisons.end(), animation.begin(), animation.end());
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter, comparisons);
    benchmark::Shutdown();
    // The windows are closed while the QApplication still exists, since widgets must not outlive
    // it.
    bench::closeWindows();
    // Timings never fail the run; a benchmark that could not run does.
    return reporter.errors() == 0 ? 0 : 1;
}
