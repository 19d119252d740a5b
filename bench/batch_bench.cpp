// ddsolve's batch: the 100 full deals of dd_full.txt counted (--count), on
// one thread and on every core, through the same runner as the program, its
// lines written to /dev/null; and 400 random full deals from a fixed seed,
// given as PBN Deal lines. The throughput is in deals per second; on all
// cores the wall time counts, not the main thread's. A batch on all cores
// ends with its slowest deals, so the longer batch shows the throughput the
// cores give better than the short one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

#include "random_pbn.h"

#include "program/batch.h"

namespace {

void run_count_batch(benchmark::State& state, const std::string& file, int n_deals) {
    batch_options options;
    options.mode = batch_mode::count;
    options.jobs = static_cast<int>(state.range(0));
    options.leader = 0;
    options.trumps = -1;
    options.files = {file};
    options.progress = 0;  // no progress line among the figures
    std::FILE* out = std::fopen("/dev/null", "w");
    int status = 0;
    for (auto _ : state) status |= run_batch(options, out, stderr);
    std::fclose(out);
    if (status != 0) state.SkipWithError("a deal of the batch was refused");
    state.counters["threads"] = options.jobs;
    state.counters["deals_per_s"] =
        benchmark::Counter(n_deals * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void batch_count_full_deals(benchmark::State& state) {
    run_count_batch(state, std::string(DD_REFERENCE_DIR) + "/dd_full.txt", 100);
}

// Random full deals as PBN Deal lines, North on lead in no trumps.
std::string random_pbn_batch(int n_deals) {
    deal_stream stream{2027};
    std::string path = "/tmp/ddbench_batch_" + std::to_string(getpid()) + ".pbn";
    std::FILE* file = std::fopen(path.c_str(), "w");
    for (int i = 0; i < n_deals; i++) {
        std::fprintf(file, "[Deal \"%s\"]\n", pbn_deal_value(stream.deal(13, false)).c_str());
    }
    std::fclose(file);
    return path;
}

void batch_count_random_full_deals(benchmark::State& state) {
    const std::string path = random_pbn_batch(400);
    run_count_batch(state, path, 400);
    std::remove(path.c_str());
}

int all_cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

BENCHMARK(batch_count_full_deals)->Arg(1)->Arg(all_cores())->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(batch_count_random_full_deals)
    ->Arg(1)
    ->Arg(all_cores())
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
