// The command lines of both programs: version, help, and an argument the
// analyser does not take.
#include <gtest/gtest.h>

#include <string>

#include "command_run.h"

namespace {

// Runs a shell command with standard input closed.
run_result run(const std::string& command) { return run_command(command + " </dev/null"); }

// Three numbers with dots between them: 1.0.0.
bool is_version(const std::string& text) {
    int numbers = 0;
    // The bound includes text.size() so that a dot at the end is followed by one more, empty
    // piece, which is refused. For 1.0.0 the pieces start at 0, 2 and 4, and at = 6 ends the loop.
    for (size_t at = 0; at <= text.size(); numbers++) {
        size_t end = text.find('.', at);
        // The last piece has no dot after it; left at npos, end + 1 would wrap to 0 and the loop
        // would start over.
        if (end == std::string::npos) end = text.size();
        // A dot found at end itself is not below end, so only a stray character inside the piece
        // fails it.
        if (end == at || text.find_first_not_of("0123456789", at) < end) return false;
        at = end + 1;
    }
    return numbers == 3;
}

TEST(ProgramArguments, BothProgramsPrintTheirVersion) {
    EXPECT_TRUE(is_version(DD_VERSION)) << DD_VERSION;
    const std::pair<std::string, std::string> programs[] = {{DDANALYSE_BIN, "ddanalyse"}, {DDSOLVE_BIN, "ddsolve"}};
    for (const auto& [program, name] : programs) {
        SCOPED_TRACE(name);
        run_result version = run(program + " --version");
        EXPECT_EQ(version.out, name + " " + DD_VERSION + "\n");
        EXPECT_EQ(version.status, 0);
    }
}

TEST(ProgramArguments, TheAnalyserPrintsItsUsageOnHelpWithoutOpeningTheDialogue) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        run_result help = run(std::string(DDANALYSE_BIN) + " " + option);
        EXPECT_EQ(help.status, 0);
        // Searching backwards from position 0 can match only at the start, so the usage must come
        // first and more text may follow.
        EXPECT_EQ(help.out.rfind("usage: ddanalyse [--full-search] [-h | --help | --version]\n", 0), 0u) << help.out;
        EXPECT_EQ(help.out.find("Use the data from the last run?"), std::string::npos) << help.out;
    }
}

TEST(ProgramArguments, AnUnknownArgumentIsOneLineAndTheUsageOnStandardErrorWithStatusTwo) {
    // The shell splits "--help extra" in two, so this case shows that --help is refused when
    // another argument follows it.
    for (const char* arguments : {"--verbose", "deal.txt", "--help extra", "-"}) {
        SCOPED_TRACE(arguments);
        run_result out_only = run(std::string(DDANALYSE_BIN) + " " + arguments + " 2>/dev/null");
        EXPECT_EQ(out_only.out, "");
        EXPECT_EQ(out_only.status, 2);
        // The order matters: standard error goes to the captured output first, then standard
        // output is dropped. Swapped, both would be lost.
        run_result err = run(std::string(DDANALYSE_BIN) + " " + arguments + " 2>&1 >/dev/null");
        // Without a space find gives npos and the whole argument is kept; "--help extra" gives
        // --help.
        const std::string first = std::string(arguments).substr(0, std::string(arguments).find(' '));
        EXPECT_EQ(err.out.rfind("ddanalyse: unknown argument '" + first +
                                    "'\nusage: ddanalyse [--full-search] [-h | --help | --version]\n",
                                0),
                  0u)
            << err.out;
    }
}

}  // namespace
