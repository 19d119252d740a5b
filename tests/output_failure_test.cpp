// Standard output that takes no write: a full device, or closed. Every mode
// of both programs says so on standard error and ends with status 1, never
// reporting a lost output as success.
#include <gtest/gtest.h>

#include <string>

#include "ddsolve_support.h"

namespace {

struct unwritable {
    const char* redirect;
    const char* reason;
};

const unwritable outputs[] = {
    {">/dev/full", "No space left on device"},
    {">&-", "Bad file descriptor"},
};

struct failing_command {
    const char* program;    // "ddsolve" or "ddanalyse"
    std::string arguments;  // may redirect standard input
};

TEST(OutputFailure, EveryModeOfBothProgramsNamesTheErrorAndEndsWithStatusOne) {
    const std::string deals = std::string(DD_REFERENCE_DIR) + "/dd_small.txt";
    // One card each, North on lead, spades, goals 0 0, then "Again?" where
    // the screen copy is written.
    const std::string keys = write_temp_file("keys.txt", "n1\rAKQJyn" "ns0\r0\r");
    const failing_command commands[] = {
        {"ddsolve", "--count " + deals},
        {"ddsolve", "--table -j 3 " + deals},
        {"ddsolve", "--cards " + deals},
        {"ddsolve", "--no-time " + std::string(DD_REFERENCE_DIR) + "/lines_goals.txt"},
        {"ddsolve", "--help"},
        {"ddsolve", "-h"},
        {"ddsolve", "--version"},
        {"ddanalyse", "--help"},
        {"ddanalyse", "--version"},
        {"ddanalyse", "<" + keys},
    };
    const std::string err = temp_path("failure_err.txt");
    for (const failing_command& command : commands) {
        for (const unwritable& output : outputs) {
            SCOPED_TRACE(std::string(command.program) + " " + command.arguments + " " + output.redirect);
            const std::string binary = std::string(command.program) == "ddsolve" ? DDSOLVE_BIN : DDANALYSE_BIN;
            run_result run = run_command("timeout 60 " + binary + " " + command.arguments + " 2>" + err + " " +
                                         output.redirect);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(read_whole_file(err),
                      std::string(command.program) + ": cannot write standard output: " + output.reason + "\n");
        }
    }
}

}  // namespace

namespace {

// A closed standard input stays one: reading it fails, and is no empty input.
TEST(OutputFailure, AClosedStandardInputIsAnInputThatCannotBeRead) {
    if (sanitized) GTEST_SKIP() << "the sanitizers' run time may open a file as descriptor 0 before main";
    const std::string err = temp_path("closed_input_err.txt");
    run_result run = run_command(std::string(DDSOLVE_BIN) + " --count 2>" + err + " <&-");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_whole_file(err), "ddsolve: cannot read -: Bad file descriptor\n");
}

}  // namespace
