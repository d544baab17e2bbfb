#pragma once

#include <string>
#include <vector>

namespace bench {

// How a figure is judged: its time beside its floor's, its time against a
// budget, or a value (a counter) against a limit.
enum class Judged { AgainstFloor, AgainstBudget, Value };

// A figure of the summary: for AgainstFloor the ratio of the two times,
// under goal; for AgainstBudget the time, under goal seconds; for Value the
// counter that measured names ("benchmark#counter"), under goal. A goal of 0
// is none.
struct Comparison {
    std::string label;
    std::string measured;
    std::string floor;
    double goal = 0;
    Judged judged = Judged::AgainstFloor;
};

// Registers every redraw benchmark and returns how their figures compare.
std::vector<Comparison> registerRedrawBenchmarks();
// Registers the benchmark of the construction's GIF and returns its figures.
std::vector<Comparison> registerAnimationBenchmarks();
// Closes the windows the benchmarks opened.
void closeWindows();

} // namespace bench
