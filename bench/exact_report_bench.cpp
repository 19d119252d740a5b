// The report from exact values on the full deals of dd_full.txt, goals 0 0:
// the time and engine queries per deal; and on ten of them side by side with
// the full search, each full search in a child of its own, killed at a cap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "full_deals.h"
#include "report_runs.h"

namespace {

// Args: none. Every full deal through the exact way, after one deal that
// takes the engine's table.
void BM_exact_full_deals(benchmark::State& state) {
    const std::vector<reference_full_deal>& deals = reference_full_deals();
    run_report(deals[0].deal);
    std::vector<double> ms;
    std::vector<double> queries;
    int wrong = 0;
    int exact = 0;
    for (auto _ : state) {
        ms.clear();
        queries.clear();
        wrong = exact = 0;
        for (const reference_full_deal& d : deals) {
            report_run run = run_report(d.deal);
            ms.push_back(run.ms);
            queries.push_back(static_cast<double>(run.queries));
            if (run.north != d.north) wrong++;
            if (run.exact) exact++;
        }
    }
    state.counters["deals"] = static_cast<double>(deals.size());
    state.counters["exact"] = exact;
    state.counters["wrong"] = wrong;
    state.counters["median_ms"] = median(ms);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["median_queries"] = median(queries);
    state.counters["max_queries"] = *std::max_element(queries.begin(), queries.end());
    double total = 0;
    for (double q : queries) total += q;
    state.counters["mean_queries"] = total / static_cast<double>(queries.size());
}

// Args: deals (the first ones of the file), cap in seconds. Per deal the two
// times as counters, and how many reports differ (a capped full search
// counts as neither same nor different).
void BM_exact_beside_full_search(benchmark::State& state) {
    std::vector<reference_full_deal> deals = reference_full_deals();
    deals.resize(static_cast<size_t>(state.range(0)));
    run_report(deals[0].deal);
    int different = 0;
    int capped = 0;
    for (auto _ : state) {
        different = capped = 0;
        for (size_t i = 0; i < deals.size(); i++) {
            report_run fast = run_report(deals[i].deal);
            report_run full = full_search_in_child(deals[i].deal, static_cast<unsigned>(state.range(1)));
            std::string name = "deal" + std::to_string(i + 1);
            state.counters[name + "_exact_ms"] = fast.ms;
            state.counters[name + "_full_ms"] = full.ms;
            if (full.report.empty()) capped++;
            else if (full.report != fast.report) different++;
        }
    }
    state.counters["capped"] = capped;
    state.counters["different"] = different;
}

BENCHMARK(BM_exact_full_deals)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_exact_beside_full_search)
    ->ArgNames({"deals", "cap_s"})
    ->Args({10, 120})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
