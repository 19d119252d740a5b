// The explorer's answer after each card: the values of every legal card of
// the player to move, along lines that mix best and other cards, on the full
// reference deals with one engine kept from card to card as the explorer
// keeps it, after the 20 results of the deal as the first screen shows
// them. Counters give the median and the slowest position.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "deal/seeded_random.h"
#include "explorer/exploration.h"
#include "explorer/explorer_sources.h"
#include "full_deals.h"

static void BM_explorer_values_after_each_card(benchmark::State& state) {
    const int n_deals = static_cast<int>(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        solver::engine engine;
        exploration explorer(&engine);
        seeded_random random{24};
        for (int k = 0; k < n_deals && k < static_cast<int>(reference_full_deals().size()); k++) {
            explorer.open(game_from_case(reference_full_deals()[k].deal));
            explorer.table();  // as the explorer's first screen has it, before any card's values
            while (!explorer.finished()) {
                auto start = std::chrono::steady_clock::now();
                const std::vector<card_value>& values = explorer.values();
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                // Best cards two times in three, else any legal card.
                if (random.below(3) < 2) explorer.play_best();
                else explorer.play(values[random.below(static_cast<int>(values.size()))].card);
            }
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["positions"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
}

BENCHMARK(BM_explorer_values_after_each_card)->ArgName("deals")->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
