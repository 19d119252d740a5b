// ddsolve's batch: the 100 full deals of dd_full.txt counted (--count), on
// one thread and on every core, through the same runner as the program, its
// lines written to /dev/null. The throughput is in deals per second; on all
// cores the wall time counts, not the main thread's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "program/batch.h"

namespace {

void batch_count_full_deals(benchmark::State& state) {
    batch_options options;
    options.mode = batch_mode::count;
    options.jobs = static_cast<int>(state.range(0));
    options.files = {std::string(DD_REFERENCE_DIR) + "/dd_full.txt"};
    std::FILE* out = std::fopen("/dev/null", "w");
    int status = 0;
    for (auto _ : state) status |= run_batch(options, out, stderr);
    std::fclose(out);
    if (status != 0) state.SkipWithError("a deal of dd_full.txt was refused");
    state.counters["threads"] = options.jobs;
    state.counters["deals_per_s"] =
        benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

int all_cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

BENCHMARK(batch_count_full_deals)
    ->Arg(1)
    ->Arg(all_cores())
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
