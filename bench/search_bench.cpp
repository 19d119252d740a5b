// The search on fixed deal sets of the reference data, goals 0 0: time per
// deal (mean and median) and search calls per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "program/case_line.h"
#include "program/processing.h"
#include "search/search.h"

namespace {

std::vector<case_deal> deals_of(int n_cards) {
    std::vector<case_deal> deals;
    std::ifstream in(std::string(DD_REFERENCE_DIR) + "/dd_small.txt");
    std::string line;
    while (std::getline(in, line)) {
        case_deal deal;
        const char* reason = nullptr;
        if (read_case_line(line.c_str(), &deal, &reason) != case_read::ok) continue;
        if (deal.n_cards == n_cards && deal.goal_ns == 0 && deal.goal_ew == 0) deals.push_back(deal);
    }
    return deals;
}

void BM_search(benchmark::State& state) {
    std::vector<case_deal> deals = deals_of(static_cast<int>(state.range(0)));
    if (deals.empty()) {
        state.SkipWithError("no deals");
        return;
    }
    std::vector<double> ms(deals.size());
    unsigned long long calls = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < deals.size(); i++) {
            set_up_case(deals[i]);
            search_calls = 0;
            auto start = std::chrono::steady_clock::now();
            processing();
            auto stop = std::chrono::steady_clock::now();
            calls += search_calls;
            ms[i] = std::chrono::duration<double, std::milli>(stop - start).count();
        }
    }
    std::sort(ms.begin(), ms.end());
    auto n_deals = static_cast<double>(deals.size());
    state.counters["deals"] = n_deals;
    state.counters["s_per_deal"] =
        benchmark::Counter(n_deals, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["calls_per_s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
    state.counters["calls_per_deal"] =
        benchmark::Counter(static_cast<double>(calls) / n_deals, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_search)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
