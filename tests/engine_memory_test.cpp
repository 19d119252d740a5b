// The engines' memory in a batch: tables sized for the deal, threads and
// tables within what the process may have, and a clear end where even one
// engine cannot have memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ddsolve_support.h"
#include "solver/engine_memory.h"
#include "random_deals.h"
#include "search_support.h"

namespace {

constexpr std::size_t mib = std::size_t{1} << 20;

TEST(EngineMemory, ATableIsSizedForTheDeal) {
    const std::pair<int, std::size_t> sizes[] = {{1, 4}, {4, 4}, {10, 4}, {11, 16}, {12, 64}, {13, 256}};
    for (const auto& [cards, mebibytes] : sizes) {
        SCOPED_TRACE(cards);
        EXPECT_EQ(solver::table_bytes_for_deal(cards), mebibytes * mib);
    }
}

TEST(EngineMemory, ThreadsAndTablesStayWithinWhatTheProcessMayHave) {
    struct Case {
        int wanted;
        std::size_t available;
        int workers;  // expected
    };
    const Case cases[] = {
        {8, SIZE_MAX, 8},
        {15, SIZE_MAX, 15},
        {4096, SIZE_MAX, 512},
        {8, 2000000 * std::size_t{1024}, 8},
        {15, 3000000 * std::size_t{1024}, 15},
        {15, 300 * mib, 11},
        {15, 30 * mib, 1},
        {4, 1 * mib, 1},
        {1, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.wanted) + " threads wanted, " + std::to_string(test.available / mib) + " MiB");
        solver::engine_plan plan = solver::plan_engines(test.wanted, test.available);
        EXPECT_EQ(plan.workers, test.workers);
        EXPECT_GE(plan.table_bytes, solver::least_table_bytes);
        EXPECT_LE(plan.table_bytes, std::size_t{256} * mib);
        EXPECT_LE(plan.table_bytes * static_cast<std::size_t>(plan.workers), std::size_t{2} << 30);
        // Beyond the least table, threads with their stacks fit in three quarters.
        if (plan.table_bytes > solver::least_table_bytes || plan.workers > 1) {
            EXPECT_LE((plan.table_bytes + 16 * mib) * static_cast<std::size_t>(plan.workers),
                      test.available - test.available / 4);
        }
    }
}

TEST(EngineMemory, WhatTheProcessMayHaveIsReadAndBoundedByItsAddressSpaceLimit) {
    EXPECT_GT(solver::memory_available(), 16 * mib);
    if (sanitized) GTEST_SKIP() << "the sanitizers' run time needs more address space than the limit leaves";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = std::size_t{64} << 30;
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < limited.rlim_cur) GTEST_SKIP() << "a hard limit below 64 GiB";
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    std::size_t under_limit = solver::memory_available();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_LT(under_limit, std::size_t{64} << 30);
}

TEST(EngineMemory, CgroupLimitsOfBothVersionsCountUpToTheMountsTop) {
    const std::string mounts = make_test_subfolder("cgroup");
    auto put = [&mounts](const std::string& dir, const std::string& file, const std::string& value) {
        std::filesystem::create_directories(mounts + dir);
        std::ofstream(mounts + dir + "/" + file) << value << "\n";
    };
    // Version 2: the limit of the cgroup's parent is the tighter one.
    put("/a/b", "memory.max", "max");
    put("/a/b", "memory.current", "100");
    put("/a", "memory.max", "1000000");
    put("/a", "memory.current", "400000");
    // Version 1: the cgroup's own path is not in the mount, whose top is the
    // container's cgroup.
    put("/memory", "memory.limit_in_bytes", "5000000");
    put("/memory", "memory.usage_in_bytes", "1000000");
    struct Case {
        const char* self;
        std::size_t left;
    };
    const Case cases[] = {
        {"0::/a/b\n", 600000},
        {"4:memory:/x/y\n0::/\n", 4000000},
        {"4:memory:/x\n0::/a/b\n", 600000},
        {"0::/c\n3:cpu:/a\n", SIZE_MAX},
        {"", SIZE_MAX},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.self);
        const std::string self = test_file("self_cgroup");
        std::ofstream(self) << test.self;
        EXPECT_EQ(solver::cgroup_memory_left(self, mounts), test.left);
    }
}

// ddsolve with its address space limited to this many KiB.
ddsolve_run run_limited(long kib, const std::string& arguments) {
    const std::string err = temp_path("limited_err.txt");
    run_result run = run_command("ulimit -v " + std::to_string(kib) + "; " + DDSOLVE_BIN + " " + arguments + " 2>" + err);
    return {run.out, read_whole_file(err), run.status};
}

// Under an address-space limit the full deals of the reference are solved
// as without it, on fewer threads or smaller tables where short; where not
// even one engine fits, one line and status 1. Never an abort.
TEST(EngineMemory, DdsolveUnderAnAddressSpaceLimitSolvesOrEndsWithOneLine) {
    if (sanitized) GTEST_SKIP() << "an address-space limit stops a sanitized program before main";
    const std::string deals = std::string(DD_REFERENCE_DIR) + "/dd_full.txt";
    ddsolve_run free_run = run_ddsolve_command("--count --no-time " + deals);
    ASSERT_EQ(free_run.status, 0);
    ASSERT_EQ(lines_of(free_run.out).size(), 100u);
    const std::pair<long, const char*> solved[] = {
        {2000000, "--count -j 8"}, {3000000, "--count -j 15"}, {100000, "--count -j 15"}};
    for (const auto& [kib, arguments] : solved) {
        SCOPED_TRACE(std::to_string(kib) + " KiB " + arguments);
        ddsolve_run run = run_limited(kib, std::string("--no-time ") + arguments + " " + deals);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, free_run.out);
    }
    for (const char* mode : {"--count", "--table", "--cards"}) {
        SCOPED_TRACE(mode);
        ddsolve_run run = run_limited(16000, std::string(mode) + " -j 4 " + deals);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("ddsolve: not enough memory", 0), 0u) << run.err;
        EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    }
}

// Many small deals keep to small tables: a batch of four-card deals on three
// threads takes a few MiB each, where tables for full deals would fill
// hundreds.
TEST(EngineMemory, SmallDealsTakeSmallTables) {
    if (sanitized) GTEST_SKIP() << "the sanitizers' own memory is counted in the peak";
    deal_stream deals{{20}};
    std::string text;
    for (int i = 0; i < 20000; i++) text += case_text(deals.deal(4, false)) + "\n";
    const std::string input = write_temp_file("four_cards.txt", text);
    const std::string peak = temp_path("peak.txt");
    // A child of its own runs the batch, so that its peak is the batch's alone.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        run_result run = run_command(std::string(DDSOLVE_BIN) + " --count --no-time -j 3 " + input);
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        std::ofstream(peak) << (run.status == 0 ? lines_of(run.out).size() : 0) << " " << children.ru_maxrss;
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::size_t lines = 0;
    long peak_kib = 0;
    std::ifstream(peak) >> lines >> peak_kib;
    EXPECT_EQ(lines, 20000u);
    EXPECT_GT(peak_kib, 0);
    EXPECT_LT(peak_kib, 48 * 1024) << "peak resident KiB of the batch";
}

}  // namespace
