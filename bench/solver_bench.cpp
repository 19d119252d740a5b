// The engine on the 100 full deals of dd_full.txt: the node signature; the
// count and the table of 20 results per deal on one thread (each deal with a
// cleared table); one deal's table spread over threads, timed and replayed
// in nodes; and a batch of counts on one thread against all cores, one
// engine per thread.
// The options argument turns techniques off, to measure what each pays:
// bit 0 partition, bit 1 quick tricks, bit 2 move ordering, bit 3 the fourth
// hand's lookups (15 = all on); with one off, only the first deals (the
// second argument), as some are then very slow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../tests/solver_signature.h"
#include "../tests/solver_support.h"
#include "full_deals.h"
#include "deal/case_line.h"
#include "solver/solver.h"
#include "solver/table_plan.h"
#include "solver/shared_table.h"

namespace {

using clock_type = std::chrono::steady_clock;

struct full_deal {
    solver::position start;
    int north;
};

const std::vector<full_deal>& full_deals() {
    static const std::vector<full_deal> deals = [] {
        std::vector<full_deal> out;
        for (const reference_full_deal& d : reference_full_deals()) out.push_back({engine_position(d.deal), d.north});
        return out;
    }();
    return deals;
}

void set_options(solver::engine& engine, long bits) {
    engine.options().partition = (bits & 1) != 0;
    engine.options().quick_tricks = (bits & 2) != 0;
    engine.options().ordering = (bits & 4) != 0;
    engine.options().fourth_hand_lookup = (bits & 8) != 0;
}

std::vector<full_deal> first_deals(long n) {
    std::vector<full_deal> deals = full_deals();
    deals.resize(std::min(deals.size(), static_cast<size_t>(n)));
    return deals;
}

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

void report_times(benchmark::State& state, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    size_t n = ms.size();
    state.counters["median_ms"] = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    state.counters["p90_ms"] = ms[n * 9 / 10];
    state.counters["max_ms"] = ms.back();
    double total = 0;
    for (double x : ms) total += x;
    state.counters["total_ms"] = total;
}

void report_work(benchmark::State& state, const solver::engine& engine, size_t deals) {
    double n = static_cast<double>(deals);
    state.counters["nodes_per_deal"] = static_cast<double>(engine.stats().nodes) / n;
    state.counters["probes_per_deal"] = static_cast<double>(engine.stats().probes) / n;
}

// Args: options, deals.
void BM_solver_count(benchmark::State& state) {
    solver::engine engine;
    set_options(engine, state.range(0));
    std::vector<full_deal> deals = first_deals(state.range(1));
    std::vector<double> ms;
    int wrong = 0;
    for (auto _ : state) {
        ms.clear();
        engine.reset_stats();
        for (const full_deal& d : deals) {
            engine.clear();
            auto start = clock_type::now();
            int north = engine.ns_tricks(d.start);
            ms.push_back(ms_since(start));
            wrong += north != d.north;
        }
    }
    report_times(state, ms);
    state.counters["wrong"] = wrong;
    report_work(state, engine, deals.size());
}

// Whether the table's result for the deal's own strain and leader is not
// the reference's.
bool differs_from_reference(const full_deal& d, const solver::deal_table& t) {
    int declarer = (d.start.trick_leader + 3) & 3;
    int mine = t.tricks[d.start.trumps][declarer];
    return ((declarer & 1) == 0 ? mine : 13 - mine) != d.north;
}

// Args: options, deals.
void BM_solver_table(benchmark::State& state) {
    solver::engine engine;
    set_options(engine, state.range(0));
    std::vector<full_deal> deals = first_deals(state.range(1));
    std::vector<double> ms;
    int wrong = 0;
    for (auto _ : state) {
        ms.clear();
        engine.reset_stats();
        for (const full_deal& d : deals) {
            engine.clear();
            auto start = clock_type::now();
            solver::deal_table t = engine.table(d.start);
            ms.push_back(ms_since(start));
            wrong += differs_from_reference(d, t);
        }
    }
    report_times(state, ms);
    state.counters["wrong"] = wrong;
    report_work(state, engine, deals.size());
}

// Arg: threads (0 for table_threads()). One deal's table spread over the
// threads, deal by deal over the first 30 deals, by one team of threads
// kept from deal to deal, as a program making many tables keeps it.
void BM_solver_table_threads(benchmark::State& state) {
    int n_threads = static_cast<int>(state.range(0));
    if (n_threads == 0) n_threads = solver::table_threads();
    std::vector<full_deal> deals = first_deals(30);
    std::vector<double> ms;
    int wrong = 0;
    solver::engine own(solver::table_bytes_for_threads(n_threads));
    solver::table_team team(n_threads, solver::table_bytes_for_threads(n_threads));
    for (auto _ : state) {
        ms.clear();
        for (const full_deal& d : deals) {
            own.clear();
            auto start = clock_type::now();
            solver::deal_table t = team.table(own, d.start);
            ms.push_back(ms_since(start));
            wrong += differs_from_reference(d, t);
        }
    }
    report_times(state, ms);
    state.counters["threads"] = n_threads;
    state.counters["wrong"] = wrong;
}

// Arg: threads. The spread of one deal's table replayed on one thread in
// nodes rather than time, so that a busy machine does not blur it: the
// same plan of pieces, each piece run when a replayed thread comes free
// (with an engine of its own) and its answer known to the plan only when
// its nodes have passed; the engines share a table as the threads do
// (though a piece's entries show at once, where a thread's show as it goes,
// which flatters the replay). Reports the median ratio of the deal's finish to
// the nodes of its table on one engine (the first 30 deals), and the median
// time of the one-engine table times that ratio.
void BM_solver_table_threads_in_nodes(benchmark::State& state) {
    int n_threads = static_cast<int>(state.range(0));
    std::vector<full_deal> deals = first_deals(30);
    std::vector<double> ratios;
    std::vector<double> scaled_ms;
    std::vector<std::unique_ptr<solver::engine>> engines;
    for (int i = 0; i < n_threads; i++)
        engines.push_back(std::make_unique<solver::engine>(solver::table_bytes_for_threads(n_threads)));
    for (auto _ : state) {
        ratios.clear();
        scaled_ms.clear();
        for (const full_deal& d : deals) {
            solver::engine one;
            auto start = clock_type::now();
            benchmark::DoNotOptimize(one.table(d.start));
            double one_ms = ms_since(start);
            double one_nodes = static_cast<double>(one.stats().nodes);
            struct finish {
                double at;
                int thread;
                solver::table_piece piece;
                bool yes;
            };
            solver::table_plan plan(d.start);
            std::vector<finish> running;
            std::vector<int> strain(static_cast<size_t>(n_threads), -1);
            std::vector<bool> idle(static_cast<size_t>(n_threads), true);
            solver::shared_table shared(std::size_t{32} << 20);
            for (auto& e : engines) {
                e->clear();
                e->share(&shared);
            }
            double now = 0;
            while (!plan.settled()) {
                for (int i = 0; i < n_threads; i++) {
                    solver::table_piece piece;
                    if (!idle[static_cast<size_t>(i)] || !plan.next(piece, strain[static_cast<size_t>(i)])) continue;
                    solver::engine& e = *engines[static_cast<size_t>(i)];
                    std::uint64_t before = e.stats().nodes;
                    bool yes = e.ns_at_least(plan.start_of(piece), piece.threshold);
                    running.push_back({now + static_cast<double>(e.stats().nodes - before) + 1, i, piece, yes});
                    idle[static_cast<size_t>(i)] = false;
                }
                auto first = std::min_element(running.begin(), running.end(),
                                              [](const finish& x, const finish& y) { return x.at < y.at; });
                finish f = *first;
                running.erase(first);
                now = f.at;
                plan.answer(f.piece, f.yes);
                strain[static_cast<size_t>(f.thread)] = plan.strain_of(f.piece);
                idle[static_cast<size_t>(f.thread)] = true;
            }
            double ratio = now / one_nodes;
            ratios.push_back(ratio);
            scaled_ms.push_back(one_ms * ratio);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(scaled_ms.begin(), scaled_ms.end());
    state.counters["median_path_ratio"] = ratios[ratios.size() / 2];
    state.counters["median_scaled_ms"] = scaled_ms[scaled_ms.size() / 2];
    state.counters["threads"] = n_threads;
}

// Arg: a deal's line number in dd_full.txt. All 20 (strain, leader) counts
// of that deal, each with a cleared table, then its table of 20 results: the
// worst cases, where one count can take seconds.
void BM_solver_deal_combinations(benchmark::State& state) {
    solver::engine engine;
    const full_deal& d = full_deals().at(static_cast<size_t>(state.range(0) - 1));
    std::vector<double> ms;
    double table_ms = 0;
    std::uint64_t table_nodes = 0;
    std::uint64_t worst_nodes = 0;
    std::uint64_t worst_probes = 0;
    for (auto _ : state) {
        ms.clear();
        double worst = -1;
        for (int strain = 0; strain < 5; strain++)
            for (int leader = 0; leader < 4; leader++) {
                solver::position p = d.start;
                p.trumps = strain;
                p.trick_leader = leader;
                engine.clear();
                engine.reset_stats();
                auto start = clock_type::now();
                benchmark::DoNotOptimize(engine.ns_tricks(p));
                ms.push_back(ms_since(start));
                if (ms.back() > worst) {
                    worst = ms.back();
                    worst_nodes = engine.stats().nodes;
                    worst_probes = engine.stats().probes;
                }
            }
        engine.clear();
        engine.reset_stats();
        auto start = clock_type::now();
        benchmark::DoNotOptimize(engine.table(d.start));
        table_ms = ms_since(start);
        table_nodes = engine.stats().nodes;
    }
    report_times(state, ms);
    state.counters["worst_nodes"] = static_cast<double>(worst_nodes);
    state.counters["worst_probes"] = static_cast<double>(worst_probes);
    state.counters["table_ms"] = table_ms;
    state.counters["table_nodes"] = static_cast<double>(table_nodes);
}

// Arg: threads (0 for all cores). Every thread takes the next deal and
// counts it on its own engine.
void BM_solver_batch(benchmark::State& state) {
    int n_threads = static_cast<int>(state.range(0));
    if (n_threads == 0) n_threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<full_deal>& deals = full_deals();
    std::vector<std::unique_ptr<solver::engine>> engines;
    for (int i = 0; i < n_threads; i++) engines.push_back(std::make_unique<solver::engine>());
    std::atomic<int> wrong{0};
    double wall = 0;
    for (auto _ : state) {
        std::atomic<size_t> next{0};
        auto start = clock_type::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < n_threads; i++)
            threads.emplace_back([&, i] {
                for (size_t k; (k = next.fetch_add(1)) < deals.size();) {
                    engines[i]->clear();
                    if (engines[i]->ns_tricks(deals[k].start) != deals[k].north) wrong++;
                }
            });
        for (std::thread& t : threads) t.join();
        wall = ms_since(start);
    }
    state.counters["threads"] = n_threads;
    state.counters["wall_ms"] = wall;
    state.counters["deals_per_s"] = static_cast<double>(deals.size()) / wall * 1000;
    state.counters["wrong"] = wrong.load();
}

// The node signature (tests/solver_signature.h): the figure each engine
// commit that changes the search states, and the test pins.
void BM_solver_node_signature(benchmark::State& state) {
    node_signature_result r;
    for (auto _ : state) r = node_signature(std::string(DD_REFERENCE_DIR) + "/dd_full.txt");
    state.counters["nodes"] = static_cast<double>(r.nodes);
    state.counters["probes"] = static_cast<double>(r.probes);
}

BENCHMARK(BM_solver_node_signature)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_solver_count)
    ->ArgNames({"options", "deals"})
    ->Args({15, 100})
    ->Args({15, 10})
    ->Args({14, 10})
    ->Args({13, 10})
    ->Args({11, 10})
    ->Args({7, 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_solver_table)
    ->ArgNames({"options", "deals"})
    ->Args({15, 100})
    ->Args({15, 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_solver_table_threads)->ArgName("threads")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_solver_table_threads_in_nodes)->ArgName("threads")->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_solver_deal_combinations)->ArgName("deal")->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_solver_batch)->ArgName("threads")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
