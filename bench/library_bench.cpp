// The public library's calls, the figures the Python module's are set
// against (bench/python_bench.py): one table of a deal of one card a hand
// (the cost of a call around a search of almost nothing), the full deals'
// tables one by one on one solver, and the 100 as one batch on every core.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ddsolve/ddsolve.h"

namespace {

const std::vector<ddsolve::deal>& full_deals() {
    static const std::vector<ddsolve::deal> deals = [] {
        std::vector<ddsolve::deal> out;
        std::ifstream in(std::string(DD_REFERENCE_DIR) + "/dd_full.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line.substr(0, line.find('|')));
            std::string skip, north, east, south, west;
            if (fields >> skip >> skip >> skip >> skip >> north >> east >> south >> west)
                out.push_back(ddsolve::deal::from_hands(north, east, south, west));
        }
        return out;
    }();
    return deals;
}

void library_table_one_card(benchmark::State& state) {
    ddsolve::solver engine;
    const ddsolve::deal deal = ddsolve::deal::from_pbn("N:A... K... Q... J...");
    for (auto _ : state) benchmark::DoNotOptimize(engine.table(deal));
}
BENCHMARK(library_table_one_card);

void library_tables_one_by_one(benchmark::State& state) {
    for (auto _ : state) {
        ddsolve::solver engine;
        for (const ddsolve::deal& deal : full_deals()) benchmark::DoNotOptimize(engine.table(deal));
    }
    state.counters["deals_per_s"] = benchmark::Counter(
        static_cast<double>(full_deals().size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(library_tables_one_by_one)->Unit(benchmark::kMillisecond)->Iterations(1);

void library_tables_batch(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ddsolve::tables(full_deals()));
    state.counters["threads"] = ddsolve::default_threads();
}
BENCHMARK(library_tables_batch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
