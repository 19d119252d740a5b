// The full search (forced, also where the exact count meets the goals) on
// fixed deal sets, each measured with the transposition table on and off in
// the same run: the reference deals of 6, 7 and 8 cards per
// hand (goals 0 0, one after the other in this process), random deals of 9
// and 10 cards per hand from a fixed seed, and the full deals of dd_full.txt.
// The last two run each deal in a child process of its own, several side by
// side, killed when it passes the set's time cap; a deal killed counts as
// unfinished and, in the medians, as taking the cap.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/random_deals.h"
#include "../tests/scoped_setting.h"
#include "deal/case_line.h"
#include "search/analyse.h"
#include "search/exact_line.h"
#include "search/search.h"
#include "search/transposition_table.h"

namespace {

using clock_type = std::chrono::steady_clock;

struct deal_run {
    bool finished;
    double ms;
    int north;
    unsigned long long calls;
};

struct expected_deal {
    case_deal deal;
    int north;  // from the reference file, -1 when not known
};

std::vector<expected_deal> reference_deals(const char* file, int n_cards) {
    std::vector<expected_deal> deals;
    std::ifstream in(std::string(DD_REFERENCE_DIR) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        case_deal deal;
        const char* reason = nullptr;
        if (read_case_line(line.c_str(), &deal, &reason) != case_read::ok) continue;
        if (deal.n_cards != n_cards || deal.goal_ns != 0 || deal.goal_ew != 0) continue;
        size_t at = line.find("north=");
        deals.push_back({deal, at == std::string::npos ? -1 : std::stoi(line.substr(at + 6))});
    }
    return deals;
}

std::vector<expected_deal> random_deals(int n_cards, int n_deals) {
    deal_stream stream{static_cast<std::uint64_t>(9000 + n_cards)};
    std::vector<expected_deal> deals;
    for (int i = 0; i < n_deals; i++) deals.push_back({stream.deal(n_cards, false), -1});
    return deals;
}

deal_run run_deal(const case_deal& deal, bool table) {
    scoped_setting<bool> full_search(full_search_forced, true);
    scoped_setting<bool> table_on(use_transposition_table, table);
    search_calls = 0;
    auto start = clock_type::now();
    report result = analyse(deal, deal.goals_of());
    auto stop = clock_type::now();
    return {true, std::chrono::duration<double, std::milli>(stop - start).count(), result.tricks_north, search_calls};
}

// Each deal in a child that reports its run through a pipe, at most
// n_parallel at a time.
std::vector<deal_run> run_in_children(const std::vector<expected_deal>& deals, bool table, double cap_s,
                                      int n_parallel) {
    struct child {
        pid_t pid;
        int fd;
        size_t index;
        clock_type::time_point started;
    };
    std::vector<deal_run> runs(deals.size(), deal_run{false, cap_s * 1000, -1, 0});
    std::vector<child> running;
    size_t next = 0;
    while (next < deals.size() || !running.empty()) {
        while (next < deals.size() && static_cast<int>(running.size()) < n_parallel) {
            int fds[2];
            if (pipe(fds) != 0) return runs;
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                deal_run run = run_deal(deals[next].deal, table);
                ssize_t written = write(fds[1], &run, sizeof run);
                _exit(written == static_cast<ssize_t>(sizeof run) ? 0 : 1);
            }
            close(fds[1]);
            running.push_back({pid, fds[0], next++, clock_type::now()});
        }
        std::vector<pollfd> waiting;
        for (const child& c : running) waiting.push_back({c.fd, POLLIN, 0});
        poll(waiting.data(), waiting.size(), 20);
        for (size_t k = running.size(); k-- > 0;) {
            child& c = running[k];
            bool over_cap = std::chrono::duration<double>(clock_type::now() - c.started).count() > cap_s;
            if (!(waiting[k].revents & (POLLIN | POLLHUP)) && !over_cap) continue;
            deal_run run;
            if ((waiting[k].revents & POLLIN) && read(c.fd, &run, sizeof run) == static_cast<ssize_t>(sizeof run)) {
                runs[c.index] = run;
            } else {
                kill(c.pid, SIGKILL);
            }
            waitpid(c.pid, nullptr, 0);
            close(c.fd);
            running.erase(running.begin() + static_cast<long>(k));
        }
    }
    return runs;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(benchmark::State& state, const std::vector<expected_deal>& deals, const std::vector<deal_run>& runs) {
    std::vector<double> all_ms;
    std::vector<double> finished_ms;
    double calls = 0;
    int wrong = 0;
    for (size_t i = 0; i < runs.size(); i++) {
        all_ms.push_back(runs[i].ms);
        if (!runs[i].finished) continue;
        finished_ms.push_back(runs[i].ms);
        calls += static_cast<double>(runs[i].calls);
        if (deals[i].north >= 0 && runs[i].north != deals[i].north) wrong++;
    }
    state.counters["deals"] = static_cast<double>(runs.size());
    state.counters["finished"] = static_cast<double>(finished_ms.size());
    state.counters["wrong"] = wrong;
    state.counters["median_ms"] = median(all_ms);
    state.counters["median_finished_ms"] = median(finished_ms);
    state.counters["max_finished_ms"] =
        finished_ms.empty() ? 0 : *std::max_element(finished_ms.begin(), finished_ms.end());
    state.counters["calls_per_finished_deal"] = finished_ms.empty() ? 0 : calls / static_cast<double>(finished_ms.size());
}

// Half the processors, and no more than three: a long search may take its
// table up to the cap on its memory, by default a quarter of the machine's.
int n_parallel() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 3); }

// Args: cards per hand, table on (1) or off (0).
void BM_reference_deals(benchmark::State& state) {
    std::vector<expected_deal> deals = reference_deals("dd_small.txt", static_cast<int>(state.range(0)));
    bool table = state.range(1) != 0;
    std::vector<deal_run> runs;
    for (auto _ : state) {
        runs.clear();
        for (const expected_deal& d : deals) runs.push_back(run_deal(d.deal, table));
    }
    report(state, deals, runs);
    double calls = 0;
    double ms = 0;
    for (const deal_run& run : runs) {
        calls += static_cast<double>(run.calls);
        ms += run.ms;
    }
    state.counters["calls_per_s"] = ms > 0 ? calls / ms * 1000 : 0;
}

// Args: cards per hand, table on or off, deals, cap per deal in seconds.
void BM_random_deals(benchmark::State& state) {
    std::vector<expected_deal> deals =
        random_deals(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    std::vector<deal_run> runs;
    for (auto _ : state)
        runs = run_in_children(deals, state.range(1) != 0, static_cast<double>(state.range(3)), n_parallel());
    report(state, deals, runs);
}

// Args: table on or off, deals (the first ones of the file), cap in seconds.
void BM_full_deals(benchmark::State& state) {
    std::vector<expected_deal> deals = reference_deals("dd_full.txt", 13);
    deals.resize(std::min(deals.size(), static_cast<size_t>(state.range(1))));
    std::vector<deal_run> runs;
    for (auto _ : state)
        runs = run_in_children(deals, state.range(0) != 0, static_cast<double>(state.range(2)), n_parallel());
    report(state, deals, runs);
}

BENCHMARK(BM_reference_deals)
    ->ArgNames({"n", "table"})
    ->ArgsProduct({{6, 7, 8}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_random_deals)
    ->ArgNames({"n", "table", "deals", "cap_s"})
    ->Args({9, 1, 32, 600})
    ->Args({9, 0, 32, 600})
    ->Args({10, 1, 14, 600})
    ->Args({10, 0, 14, 600})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_full_deals)
    ->ArgNames({"table", "deals", "cap_s"})
    ->Args({1, 100, 60})
    ->Args({0, 7, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
