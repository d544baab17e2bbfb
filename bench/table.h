#pragma once

#include "bench/redraw.h"

#include <vector>

namespace bench {

// The table of numbers of 10,000 tracings (910,000 rows), as "Salva i dati…"
// and --export write it and as "Copia i dati" copies it, beside the floor of
// writing the same numbers with std::to_chars into one buffer.
std::vector<Comparison> registerTableBenchmarks();

} // namespace bench
