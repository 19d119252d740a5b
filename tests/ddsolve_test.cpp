// ddsolve end to end: case lines in, one report line each out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ddsolve_support.h"
#include "ordinary_user.h"

namespace {

// An empty text is refused explicitly, since all_of is true for it; " ms=" with no number behind
// it is thus not taken for a time.
bool all_digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Each line's closing " ms=<digits>" taken out.
std::string without_times(const std::string& out) {
    std::string result;
    size_t start = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = out.substr(start, end - start);
        // The last " ms=" counts, and it is cut just when digits run from there to the end of the
        // line; a line without a time passes unchanged.
        size_t at = line.rfind(" ms=");
        if (at != std::string::npos && all_digits(line.substr(at + 4))) line.erase(at);
        result += line + "\n";
    }
    return result + out.substr(start);
}

// The errors number the input lines with the comment and the blank line included, which puts the
// first bad line, with the dotless hand 87, at 5. Text after the bar on the second line is passed
// over, whereas a ninth field without a bar is an error. The last deal is good, so its report
// shows the run going on after the errors.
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

// Eleven reports for thirteen input lines: the comment and the blank line give none. The times are
// absent, so output has to go through without_times before it is compared.
const char expected[] =
    "first_tricks=4 north=0 line=DQ,H7,SA,C8,S3,S8,H4,D4\n"
    "first_tricks=6 north=1 line=S9,S5,SA,DA\n"
    "error=hand_needs_four_suits input_line=5\n"
    "error=expected_8_fields input_line=6\n"
    "error=card_twice card=SA input_line=7\n"
    "error=bad_card_letter input_line=8\n"
    "error=goal_out_of_range input_line=9\n"
    "error=bad_leader input_line=10\n"
    "error=hands_of_different_lengths input_line=11\n"
    "error=no_cards input_line=12\n"
    "first_tricks=19 north=1 line=H8,C9,D8,CQ,ST,S5,S6,DJ,D7,S7,CJ,D4\n";

TEST(Ddsolve, ReportsEachCaseAndGoesOnAfterABadLine) {
    std::string path = write_temp_file("cases.txt", cases);
    ddsolve_run from_file = run_ddsolve_command(path);
    EXPECT_EQ(without_times(from_file.out), expected);
    const std::string first_line = from_file.out.substr(0, from_file.out.find('\n'));
    EXPECT_EQ(first_line.rfind("first_tricks=4 ", 0), 0u);
    // without_times would let a report with no time pass, so the field is checked here. Were it
    // missing, rfind would give npos, npos + 4 would wrap to 3, and the text from there holds
    // letters, so the check fails.
    EXPECT_TRUE(all_digits(first_line.substr(first_line.rfind(" ms=") + 4))) << first_line;
    EXPECT_EQ(from_file.status, 1);

    ddsolve_run from_stdin = run_ddsolve_command("< " + path);
    EXPECT_EQ(without_times(from_stdin.out), expected);
    EXPECT_EQ(from_stdin.status, 1);
}

// Comments and empty lines count neither as reports nor as errors: the second file adds a single
// line and the status stays 0. Files are reported in the order given.
TEST(Ddsolve, ExitStatusZeroWhenEveryLineIsADeal) {
    std::string first = write_temp_file("good_1.txt", "N H 0 0 ..Q4. 3.7.. A8... .4..8\n");
    std::string second = write_temp_file("good_2.txt", "# only a comment\n\nW N 0 0 .A.9. 5..6. .K..K ..K.5\n");
    ddsolve_run result = run_ddsolve_command(first + " " + second);
    EXPECT_EQ(without_times(result.out),
              "first_tricks=4 north=0 line=DQ,H7,SA,C8,S3,S8,H4,D4\n"
              "first_tricks=6 north=1 line=DK,D9,D6,HK,C5,HA,S5,CK\n");
    EXPECT_EQ(result.status, 0);
}

// The full search forced: the same reports, and the option is no file name.
TEST(Ddsolve, FullSearchOptionGivesTheSameReports) {
    std::string first = write_temp_file("full_search.txt", "N H 0 0 ..Q4. 3.7.. A8... .4..8\n");
    // The same file is both named and redirected to standard input, yet one report is expected: a
    // named file keeps standard input from being read as well, and the option must not be tried as
    // a file.
    ddsolve_run result = run_ddsolve_command("--full-search " + first + " < " + first);
    EXPECT_EQ(without_times(result.out), "first_tricks=4 north=0 line=DQ,H7,SA,C8,S3,S8,H4,D4\n");
    EXPECT_EQ(result.status, 0);
    ddsolve_run from_stdin = run_ddsolve_command("--full-search < " + write_temp_file("full_search_cases.txt", cases));
    EXPECT_EQ(without_times(from_stdin.out), expected);
}

const char good_line[] = "N H 0 0 ..Q4. 3.7.. A8... .4..8\n";
const char good_report[] = "first_tricks=4 north=0 line=DQ,H7,SA,C8,S3,S8,H4,D4\n";

// An input that cannot be read is named on standard error and makes the exit
// status 1; the inputs around it are still solved, in order.
TEST(Ddsolve, AnInputThatCannotBeReadIsAnError) {
    const std::string good = write_temp_file("good.txt", good_line);
    const std::string inputs[] = {temp_path("no_such_cases.txt"), test_folder()};
    for (const std::string& bad : inputs) {
        SCOPED_TRACE(bad);
        ddsolve_run result = run_ddsolve_command("--no-time " + good + " " + bad + " " + good);
        EXPECT_EQ(result.out, std::string(good_report) + good_report);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind("ddsolve: cannot read " + bad + ": ", 0), 0u) << result.err;
    }
}

// Root reads any file, so the unreadable one is tried as an ordinary user.
TEST(Ddsolve, AnUnreadableFileIsAnError) {
    const std::string locked = write_temp_file("locked.txt", good_line);
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    // Both output files exist and belong to the user before the command runs, because the shell
    // that opens them for redirection runs as that user too.
    const std::string out = write_temp_file("locked_out.txt", "");
    const std::string err = write_temp_file("locked_err.txt", "");
    ASSERT_TRUE(ordinary_user::own(out) && ordinary_user::own(err));
    // The build folder, and with it the test's folder, may lie where that
    // user cannot reach (a private checkout): the program runs from a copy
    // anyone may run, and the user is handed the test's folder as its
    // working folder, every file named from there.
    const std::string program = temp_path("ddsolve_for_anyone");
    std::filesystem::copy_file(DDSOLVE_BIN, program, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const std::filesystem::path folder = std::filesystem::path(locked).parent_path();
    auto here = [&folder](const std::string& path) { return std::filesystem::relative(path, folder).string(); };
    const std::string command =
        "./" + here(program) + " " + here(locked) + " >" + here(out) + " 2>" + here(err);
    const std::filesystem::path before = std::filesystem::current_path();
    // The shell starts in the working folder of this process, so the change has to come before the
    // run for the relative names in the command to resolve.
    std::filesystem::current_path(folder);
    // system() returns a wait status, not an exit code. A command that did not exit by itself
    // gives 100, which cannot be mistaken for the expected 1.
    int status = ordinary_user::run([&command] {
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 100;
    });
    // The folder is restored and the copy removed before the first assertion on the result, since
    // a failing ASSERT_NE ends the test at once and later tests would start in the wrong folder.
    std::filesystem::current_path(before);
    std::filesystem::remove(program);
    ASSERT_NE(status, ordinary_user::cannot_drop);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_whole_file(out), "");
    EXPECT_EQ(read_whole_file(err), "ddsolve: cannot read " + here(locked) + ": Permission denied\n");
}

// '-' is standard input, read where it stands among the files.
TEST(Ddsolve, DashReadsStandardInputInItsPlace) {
    const std::string file = write_temp_file("beside_stdin.txt", "W N 0 0 .A.9. 5..6. .K..K ..K.5\n");
    ddsolve_run result = run_ddsolve_on("--no-time " + file + " - " + file, good_line);
    const std::string other = "first_tricks=6 north=1 line=DK,D9,D6,HK,C5,HA,S5,CK\n";
    EXPECT_EQ(result.out, other + good_report + other);
    EXPECT_EQ(result.status, 0);
}

// With several inputs an error line names its input, as one word; with one
// it does not.
TEST(Ddsolve, AnErrorLineNamesItsInputWhereThereAreSeveral) {
    const std::string good = write_temp_file("named_good.txt", good_line);
    const std::string bad = write_temp_file("named bad%.txt", std::string(good_line) + "N N 0 0 A... A... Q... J...\n");
    // A value in a report must stay one word, so the space becomes %20, and the percent sign
    // itself becomes %25 to keep the two apart. The five characters " bad%" are replaced by
    // "%20bad%25".
    std::string bad_as_value = bad;
    bad_as_value.replace(bad_as_value.find(" bad%"), 5, "%20bad%25");
    // The path holds a space, hence the quotes for the shell. Line numbers start again with each
    // file: the bad line is 2, although it is the third line of the run.
    ddsolve_run two = run_ddsolve_command("--no-time " + good + " '" + bad + "'");
    EXPECT_EQ(two.out, std::string(good_report) + good_report + "error=card_twice card=SA input_file=" + bad_as_value +
                           " input_line=2\n");
    EXPECT_EQ(two.status, 1);
    ddsolve_run one = run_ddsolve_command("--no-time '" + bad + "'");
    EXPECT_EQ(one.out, std::string(good_report) + "error=card_twice card=SA input_line=2\n");
    ddsolve_run from_stdin = run_ddsolve_on("--no-time " + good + " -", "N N 0 0 A... K...\n");
    EXPECT_EQ(from_stdin.out, std::string(good_report) + "error=expected_8_fields input_file=- input_line=1\n");
}

// A PBN commentary never closed takes the rest of the input, as the format
// says, with a note naming the line where it opened.
TEST(Ddsolve, AnUnclosedCommentaryIsNamedOnStandardError) {
    const std::string game = "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n";
    const std::string file = write_temp_file("unclosed.pbn", game + "{ a note } { a note never closed\n\n" + game);
    ddsolve_run result = run_ddsolve_command("--count --no-time --leader S --trumps C " + file);
    EXPECT_EQ(result.out, "north=3\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "ddsolve: " + file +
                              ": the commentary opened on line 2 is not closed: the rest of the input was passed over\n");
    ddsolve_run closed = run_ddsolve_on("--count --no-time --leader S --trumps C", game + "{ a note\n}\n\n" + game);
    EXPECT_EQ(closed.out, "north=3\nnorth=3\n");
    EXPECT_EQ(closed.err, "");
}

// Leader, trumps and ranks in lower case, as the analyser takes its keys.
TEST(Ddsolve, LowerCaseLettersAndRanksAreRead) {
    ddsolve_run upper = run_ddsolve_on("--no-time", "S D 0 0 T7..8. 5...QJ 6.8.4. ..J7.9\n");
    ddsolve_run lower = run_ddsolve_on("--no-time", "s d 0 0 t7..8. 5...qj 6.8.4. ..j7.9\n");
    EXPECT_EQ(upper.out, "first_tricks=19 north=1 line=H8,C9,D8,CQ,ST,S5,S6,DJ,D7,S7,CJ,D4\n");
    EXPECT_EQ(lower.out, upper.out);
    EXPECT_EQ(lower.status, 0);
}

// A bad command line solves nothing: one line naming the fault and the
// usage on standard error, exit status 2.
TEST(Ddsolve, ABadCommandLineIsAUsageError) {
    const std::string file = write_temp_file("usage_cases.txt", good_line);
    // Each entry is put before the name of a good file, and the empty output shows that not even
    // that file was solved. For a bare -j the file name itself arrives as the number, and it is
    // refused.
    const std::pair<const char*, const char*> command_lines[] = {
        {"--verbose", "unknown option --verbose"},
        {"-x", "unknown option -x"},
        {"--count --table", "only one of --count, --table, --cards, --par, --pbn and --play"},
        {"--par --pbn", "only one of --count, --table, --cards, --par, --pbn and --play"},
        {"--par --dealer Q", "--dealer needs N, E, S or W"},
        {"--par --vul NE", "--vul needs None, NS, EW or All"},
        {"--par --board 0", "--board needs a board number from 1"},
        {"--pbn=1", "--pbn takes no value"},
        {"-j 0", "-j needs a number of threads from 1 to 4096"},
        {"-j", "-j needs a number of threads from 1 to 4096"},
        {"--leader X", "--leader needs N, E, S or W"},
        {"--trumps NS", "--trumps needs S, H, D, C, or N for no trumps"},
        {"--no-time=1", "--no-time takes no value"},
    };
    for (const auto& [arguments, problem] : command_lines) {
        SCOPED_TRACE(arguments);
        ddsolve_run result = run_ddsolve_command(std::string(arguments) + " " + file);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err.rfind("ddsolve: " + std::string(problem) + "\nusage: ddsolve ", 0), 0u) << result.err;
    }
}

// Help that was asked for goes to standard output with status 0, unlike the usage shown after a
// fault, which goes to standard error with status 2. The list pins the options, report formats and
// tag names the text has to mention.
TEST(Ddsolve, HelpDocumentsEveryModeFormatAndExitStatus) {
    ddsolve_run help = run_ddsolve_command("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: ddsolve ", 0), 0u);
    for (const char* text : {"--count", "--table", "--cards", "-j N", "--leader X", "--trumps Y", "--no-time",
                             "--version", "first_tricks=<n> north=<tricks> line=", "north=<tricks> ms=<t>",
                             "N.NT=<t> N.S=<t>", "cards=<card>:<tricks>", "[Deal \"N:<hand> <hand> <hand> <hand>\"]",
                             "Declarer", "Contract", "error=<reason> [card=<card>] [input_file=<name>] input_line=<n>", "Exit status: 0", "1 when",
                             "2 for a bad command", "--par", "--pbn", "--dealer X", "--vul V", "--board N",
                             "par=<score> contracts=<list>", "DoubleDummyTricks", "OptimumResultTable", "OptimumScore",
                             "ParContract"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

}  // namespace

namespace {

// Every option the help names is in the manual page too (where '-' is
// written "\-").
TEST(Ddsolve, TheManualPageNamesEveryOptionOfTheHelp) {
    const std::string manual = read_whole_file(std::string(DD_TEST_DATA_DIR) + "/../../man/ddsolve.1");
    // read_whole_file gives an empty text for a file it cannot open, so a wrong path is caught
    // here.
    ASSERT_FALSE(manual.empty());
    const std::string help = run_ddsolve_command("--help").out;
    int named = 0;
    for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < help.size() && ((help[end] >= 'a' && help[end] <= 'z') || help[end] == '-')) end++;
        if (end == at + 2) continue;
        std::string written;
        // An option such as --no-time is looked for as \-\-no\-time.
        for (char ch : help.substr(at, end - at)) written += ch == '-' ? std::string("\\-") : std::string(1, ch);
        EXPECT_NE(manual.find(written), std::string::npos) << help.substr(at, end - at);
        named++;
        // The loop's step adds 2, so the search goes on exactly at the end of this option.
        at = end - 2;
    }
    // Keeps the test from passing on a help text in which the loop found hardly any options; a
    // repeated mention counts again.
    EXPECT_GE(named, 8);
    for (const char* section : {".SH MODES", ".SH EXIT STATUS", "input_line=", ".SS PBN"})
        EXPECT_NE(manual.find(section), std::string::npos) << section;
}

}  // namespace
