// Goals that fall on the full deals of dd_full.txt: one side's goal one trick
// above what it can take, the other's 0. The report's time per deal, and on
// the first deals the full search's beside it, each in a child killed at a cap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "full_deals.h"
#include "report_runs.h"

namespace {

// The deals with side's goal (0 North-South, 1 East-West) one trick above
// its exact tricks; a deal in which that side takes every trick has none.
std::vector<case_deal> falling_goal_deals(int side) {
    std::vector<case_deal> out;
    for (const reference_full_deal& d : reference_full_deals()) {
        case_deal deal = d.deal;
        int tricks = side == 0 ? d.north : deal.n_cards - d.north;
        if (tricks == deal.n_cards) continue;
        deal.goal_ns = side == 0 ? tricks + 1 : 0;
        deal.goal_ew = side == 1 ? tricks + 1 : 0;
        out.push_back(deal);
    }
    return out;
}

// Args: the side whose goal falls. Median and slowest of the report, and how
// many deals did not take the exact way.
void BM_fall_full_deals(benchmark::State& state) {
    std::vector<case_deal> deals = falling_goal_deals(static_cast<int>(state.range(0)));
    run_report(deals[0]);
    std::vector<double> ms;
    int searched = 0;
    for (auto _ : state) {
        ms.clear();
        searched = 0;
        for (const case_deal& deal : deals) {
            report_run run = run_report(deal);
            ms.push_back(run.ms);
            if (!run.exact) searched++;
        }
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["deals"] = static_cast<double>(deals.size());
    state.counters["full_searches"] = searched;
    state.counters["median_ms"] = median(ms);
    state.counters["p90_ms"] = sorted[sorted.size() * 9 / 10];
    state.counters["max_ms"] = sorted.back();
}

// Args: side, deals (the first ones), cap in seconds. Per deal both times,
// and how many reports differ (a capped full search counts as neither).
void BM_fall_beside_full_search(benchmark::State& state) {
    std::vector<case_deal> deals = falling_goal_deals(static_cast<int>(state.range(0)));
    deals.resize(std::min(deals.size(), static_cast<size_t>(state.range(1))));
    run_report(deals[0]);
    int different = 0;
    int capped = 0;
    for (auto _ : state) {
        different = capped = 0;
        for (size_t i = 0; i < deals.size(); i++) {
            report_run fast = run_report(deals[i]);
            report_run full = full_search_in_child(deals[i], static_cast<unsigned>(state.range(2)));
            std::string name = "deal" + std::to_string(i + 1);
            state.counters[name + "_fast_ms"] = fast.ms;
            state.counters[name + "_full_ms"] = full.ms;
            if (full.report.empty())
                capped++;
            else if (full.report != fast.report)
                different++;
        }
    }
    state.counters["capped"] = capped;
    state.counters["different"] = different;
}

BENCHMARK(BM_fall_full_deals)->ArgName("side")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fall_beside_full_search)
    ->ArgNames({"side", "deals", "cap_s"})
    ->Args({0, 10, 300})
    ->Args({1, 10, 300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
