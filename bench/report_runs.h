// One analysis timed with its engine queries and report, and the full
// search's in a child process killed at a cap: what the report benchmarks
// measure.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/scoped_setting.h"
#include "deal/case_line.h"
#include "search/analyse.h"
#include "search/exact_line.h"

struct report_run {
    double ms;
    unsigned long long queries;
    bool exact;
    int north;
    std::string report;
};

inline report_run run_report(const case_deal& deal) {
    unsigned long long queries_before = exact_queries;
    auto start = std::chrono::steady_clock::now();
    report result = analyse(deal, deal.goals_of());
    auto stop = std::chrono::steady_clock::now();
    char text[512];
    format_report(result, text, sizeof text);
    return {std::chrono::duration<double, std::milli>(stop - start).count(), exact_queries - queries_before,
            result.exact, result.tricks_north, text};
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The full search's report and time in a child, or an empty report when the
// child passed the cap.
inline report_run full_search_in_child(const case_deal& deal, unsigned cap_s) {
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

