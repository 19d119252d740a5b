// ddsolve end to end: case lines in, one report line each out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "command_run.h"

namespace {

run_result run_ddsolve(const std::string& arguments) { return run_command(std::string(DDSOLVE_BIN) + " " + arguments); }

std::string write_cases(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

bool all_digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Each line's closing " ms=<digits>" taken out.
std::string without_times(const std::string& out) {
    std::string result;
    size_t start = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = out.substr(start, end - start);
        size_t at = line.rfind(" ms=");
        if (at != std::string::npos && all_digits(line.substr(at + 4))) line.erase(at);
        result += line + "\n";
    }
    return result + out.substr(start);
}

const char cases[] =
    "# two reference cases, a comment, a blank line and bad lines\n"
    "N H 0 0 ..Q4. 3.7.. A8... .4..8 | first_tricks=4 north=0\n"
    "\n"
    "W D 2 3 5.Q..8 A.T.5. .4.AK. 9.2.3.\n"
    "N N 0 0 AK... QJ... T9... 87\n"
    "N N 0 0 AK... QJ... T9... 87... extra\n"
    "N N 0 0 AK... QA... T9... 87...\n"
    "N N 0 0 AK... QJ... T9... 8X...\n"
    "N N 3 0 AK... QJ... T9... 87...\n"
    "X N 0 0 AK... QJ... T9... 87...\n"
    "N N 0 0 AK... QJ... T98... 87...\n"
    "N N 0 0 ... ... ... ...\n"
    "S D 0 0 T7..8. 5...QJ 6.8.4. ..J7.9\n";

const char expected[] =
    "first_tricks=4 north=0 line=DQ,H7,SA,C8,S3,S8,H4,D4\n"
    "first_tricks=6 north=1 line=S9,S5,SA,DA\n"
    "error=a hand needs four suits\n"
    "error=expected 8 fields\n"
    "error=a card twice\n"
    "error=bad card letter\n"
    "error=goal out of range\n"
    "error=bad leader\n"
    "error=hands of different lengths\n"
    "error=no cards\n"
    "first_tricks=19 north=1 line=H8,C9,D8,CQ,ST,S5,S6,DJ,D7,S7,CJ,D4\n";

TEST(Ddsolve, ReportsEachCaseAndGoesOnAfterABadLine) {
    std::string path = write_cases("ddsolve_cases.txt", cases);
    run_result from_file = run_ddsolve(path);
    EXPECT_EQ(without_times(from_file.out), expected);
    const std::string first_line = from_file.out.substr(0, from_file.out.find('\n'));
    EXPECT_EQ(first_line.rfind("first_tricks=4 ", 0), 0u);
    EXPECT_TRUE(all_digits(first_line.substr(first_line.rfind(" ms=") + 4))) << first_line;
    EXPECT_EQ(from_file.status, 1);

    run_result from_stdin = run_ddsolve("< " + path);
    EXPECT_EQ(without_times(from_stdin.out), expected);
    EXPECT_EQ(from_stdin.status, 1);
}

TEST(Ddsolve, ExitStatusZeroWhenEveryLineIsADeal) {
    std::string first = write_cases("ddsolve_good_1.txt", "N H 0 0 ..Q4. 3.7.. A8... .4..8\n");
    std::string second = write_cases("ddsolve_good_2.txt", "# only a comment\n\nW N 0 0 .A.9. 5..6. .K..K ..K.5\n");
    run_result result = run_ddsolve(first + " " + second);
    EXPECT_EQ(without_times(result.out),
              "first_tricks=4 north=0 line=DQ,H7,SA,C8,S3,S8,H4,D4\n"
              "first_tricks=6 north=1 line=DK,D9,D6,HK,C5,HA,S5,CK\n");
    EXPECT_EQ(result.status, 0);
}

// The full search forced: the same reports, and the option is no file name.
TEST(Ddsolve, FullSearchOptionGivesTheSameReports) {
    std::string first = write_cases("ddsolve_good_1.txt", "N H 0 0 ..Q4. 3.7.. A8... .4..8\n");
    run_result result = run_ddsolve("--full-search " + first + " < " + first);
    EXPECT_EQ(without_times(result.out), "first_tricks=4 north=0 line=DQ,H7,SA,C8,S3,S8,H4,D4\n");
    EXPECT_EQ(result.status, 0);
    run_result from_stdin = run_ddsolve("--full-search < " + write_cases("ddsolve_cases.txt", cases));
    EXPECT_EQ(without_times(from_stdin.out), expected);
}

TEST(Ddsolve, MissingFileAndHelp) {
    run_result missing = run_ddsolve(testing::TempDir() + "no_such_cases.txt 2>/dev/null");
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.status, 1);

    run_result help = run_ddsolve("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: ddsolve [--full-search] [FILE...]"), std::string::npos);
    EXPECT_NE(help.out.find("error=<reason>"), std::string::npos);
}

}  // namespace
