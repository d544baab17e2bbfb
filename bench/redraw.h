#pragma once

#include <string>
#include <vector>

namespace bench {

// A figure put beside its floor: the ratio of the two times is what the
// summary prints, with the goal it should stay under (0 for none).
struct Comparison {
    std::string label;
    std::string measured;
    std::string floor;
    double goal = 0;
};

// Registers every redraw benchmark and returns how their figures compare.
std::vector<Comparison> registerRedrawBenchmarks();
// Closes the windows the benchmarks opened.
void closeWindows();

} // namespace bench
