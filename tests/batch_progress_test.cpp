// ddsolve's progress line on standard error: its text, when it shows, and
// that it is erased and leaves standard output as it is.
#include <gtest/gtest.h>

#include <string>

#include "ddsolve_support.h"
#include "program/batch_progress.h"

namespace {

TEST(BatchProgress, TheLineGivesTheDealsTheRateAndTheTimeLeft) {
    struct Case {
        long done;
        long total;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {3, 10, 1.5, "ddsolve: 3 of 10 deals, 2.0 deals/s, 4 s left"},
        {0, 10, 0.0, "ddsolve: 0 of 10 deals, 0.0 deals/s, time left not known yet"},
        {10, 1000, 5.0, "ddsolve: 10 of 1000 deals, 2.0 deals/s, 8 min 15 s left"},
        {1, 10000, 1.0, "ddsolve: 1 of 10000 deals, 1.0 deals/s, 2 h 46 min left"},
        {10, 10, 2.0, "ddsolve: 10 of 10 deals, 5.0 deals/s, 0 s left"},
        {100, -1, 4.0, "ddsolve: 100 deals, 25.0 deals/s"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(batch_progress::text(test.done, test.total, test.seconds), test.text);
    }
}

const char three_deals[] =
    "N H 0 0 ..Q4. 3.7.. A8... .4..8\n"
    "S D 0 1 .A.72. 8...J2 .Q8..K 7..T.Q\n"
    "E S 3 0 .7.3.8 .8.5.Q K3..Q. .KT..K\n";

// The progress line is drawn in place and erased: it begins with a return
// and ends with the return and erase-to-end-of-line that blank it. Its
// first drawing comes with the first lines written (one or more).
void expect_drawn_and_erased(const std::string& err, const std::string& total) {
    EXPECT_EQ(err.rfind("\rddsolve: ", 0), 0u) << testing::PrintToString(err);
    EXPECT_NE(err.find(total + " deals, "), std::string::npos) << testing::PrintToString(err);
    ASSERT_GE(err.size(), 4u);
    EXPECT_EQ(err.substr(err.size() - 4), "\r\x1b[K") << testing::PrintToString(err);
    EXPECT_EQ(err.find('\n'), std::string::npos) << testing::PrintToString(err);
}

TEST(BatchProgress, ShowsOnStandardErrorWhereAskedAndChangesNoOutput) {
    const std::string file = write_temp_file("three.txt", three_deals);
    for (const char* mode : {"", "--count", "--table -j 2"}) {
        SCOPED_TRACE(mode);
        const std::string arguments = std::string(mode) + " --no-time ";
        ddsolve_run plain = run_ddsolve_command(arguments + file);
        ASSERT_EQ(plain.status, 0);
        EXPECT_EQ(plain.err, "");  // standard error is a file here: no line
        ddsolve_run shown = run_ddsolve_command(arguments + "--progress " + file + " " + file);
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out, plain.out + plain.out);
        expect_drawn_and_erased(shown.err, " of 6");
        // From a pipe the total is not known.
        ddsolve_run piped = run_ddsolve_on(arguments + "--progress", three_deals);
        EXPECT_EQ(piped.out, plain.out);
        expect_drawn_and_erased(piped.err, "");
        EXPECT_EQ(piped.err.find(" of "), std::string::npos) << testing::PrintToString(piped.err);
        ddsolve_run quiet = run_ddsolve_command(arguments + "--quiet " + file);
        EXPECT_EQ(quiet.out, plain.out);
        EXPECT_EQ(quiet.err, "");
    }
    EXPECT_EQ(run_ddsolve_command("--progress --quiet " + file).status, 2);
}

// A message of the batch stands on a line of its own: where the progress
// line shows, it is blanked first.
TEST(BatchProgress, AMessageBlanksTheLineFirst) {
    const std::string file = write_temp_file("three.txt", three_deals);
    const std::string missing = temp_path("no_such_deals.txt");
    ddsolve_run run = run_ddsolve_command("--count --progress " + file + " " + missing + " " + file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_of(run.out).size(), 6u);
    const std::string message = "ddsolve: cannot read " + missing + ": No such file or directory\n";
    std::size_t at = run.err.find(message);
    ASSERT_NE(at, std::string::npos) << testing::PrintToString(run.err);
    EXPECT_TRUE(at == 0 || (at >= 4 && run.err.substr(at - 4, 4) == "\r\x1b[K")) << testing::PrintToString(run.err);
}

// On a terminal (a pseudo-terminal made by script(1)) the line shows
// unasked, and --quiet turns it off.
TEST(BatchProgress, ShowsOnATerminalUnlessQuiet) {
    if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
    const std::string file = write_temp_file("three.txt", three_deals);
    const std::string out = temp_path("terminal_out.txt");
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        const std::string command =
            std::string(DDSOLVE_BIN) + " --count --no-time " + (quiet ? "--quiet " : "") + file + " >" + out;
        run_result terminal = run_command("script -q -e -c '" + command + "' /dev/null </dev/null");
        EXPECT_EQ(terminal.status, 0);
        EXPECT_EQ(terminal.out.find(" of 3 deals, ") != std::string::npos, !quiet)
            << testing::PrintToString(terminal.out);
        EXPECT_EQ(lines_of(read_whole_file(out)).size(), 3u);
    }
}

}  // namespace
