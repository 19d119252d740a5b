// The report from exact values on the full deals of dd_full.txt, goals 0 0:
// the time and engine queries per deal; and on ten of them side by side with
// the full search, each full search in a child of its own, killed at a cap.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "deal/case_line.h"
#include "search/analyse.h"
#include "../tests/scoped_setting.h"
#include "search/exact_line.h"
#include "full_deals.h"

namespace {

using clock_type = std::chrono::steady_clock;

struct report_run {
    double ms;
    unsigned long long queries;
    bool exact;
    int north;
    std::string report;
};

report_run run_report(const case_deal& deal) {
    unsigned long long queries_before = exact_queries;
    auto start = clock_type::now();
    report result = analyse(deal, deal.goals_of());
    auto stop = clock_type::now();
    char text[512];
    format_report(result, text, sizeof text);
    return {std::chrono::duration<double, std::milli>(stop - start).count(), exact_queries - queries_before,
            result.exact, result.tricks_north, text};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

// The full search's report and time in a child, or an empty report when the
// child passed the cap.
report_run full_search_in_child(const case_deal& deal, unsigned cap_s) {
    int fds[2];
    if (pipe(fds) != 0) return {0, 0, false, -1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(cap_s);
        scoped_setting<bool> forced(full_search_forced, true);
        report_run run = run_report(deal);
        char text[600];
        int size = std::snprintf(text, sizeof text, "%.3f %s", run.ms, run.report.c_str());
        _exit(write(fds[1], text, static_cast<size_t>(size)) == size ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buffer[600];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    size_t blank = text.find(' ');
    if (blank == std::string::npos) return {cap_s * 1000.0, 0, false, -1, ""};
    return {std::stod(text.substr(0, blank)), 0, false, -1, text.substr(blank + 1)};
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
