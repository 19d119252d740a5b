// The built analyser in a real 80 by 25 terminal (tmux): keys typed as a
// person types them, whole screens compared with the screens the user must see.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "dialogue_support.h"
#include "deal/case_line.h"

using namespace dialogue_test;

namespace {

constexpr auto screen_deadline = std::chrono::seconds(20);

std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

std::string run_command(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

bool tmux_installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The run time differs from run to run; everything else on the screen must not.
std::string without_runtime(const std::string& screen_text) {
    auto digit = [&](size_t i) { return screen_text[i] >= '0' && screen_text[i] <= '9'; };
    std::string result = screen_text;
    for (size_t at = screen_text.find(" seconds"); at != std::string::npos; at = screen_text.find(" seconds", at + 1)) {
        // <digits>.<two digits> right before it
        if (at < 4 || !digit(at - 1) || !digit(at - 2) || screen_text[at - 3] != '.' || !digit(at - 4)) continue;
        size_t first = at - 4;
        while (first > 0 && digit(first - 1)) first--;
        result.replace(first, at - first, std::string(at - first, '#'));
    }
    return result;
}

// One analyser in a tmux pane of its own server, started in a scratch
// directory; a shell around it writes its exit status to a file there and
// keeps the pane, with the screen the analyser left, until the end.
class terminal_session {
public:
    explicit terminal_session(const std::filesystem::path& directory, const std::string& arguments = "")
        : status_file_(directory / "exit_status") {
        static int sessions = 0;
        socket_ = "dd_e2e_" + std::to_string(getpid()) + "_" + std::to_string(++sessions);
        const std::string dir = shell_quoted(directory.string());
        const std::string program = shell_quoted(DDANALYSE_BIN) + arguments + "; echo $? >exit_status.new; mv exit_status.new exit_status; exec sleep 600";
        // The pane is made with a placeholder first, so the analyser starts
        // only once the status line is off and the pane is a full 80 by 25.
        tmux("new-session -d -s dd -x 80 -y 25 -c " + dir + " 'sleep 600' \\; set -g status off \\; " +
             "respawn-pane -k -t dd -c " + dir + " " + shell_quoted(program));
    }
    ~terminal_session() { tmux("kill-server"); }

    // Keys as the terminal sends them ("\r" for Enter).
    void type(const std::string& keys) { tmux("send-keys -t dd -l -- " + shell_quoted(keys)); }
    // A key by its tmux name: Escape, Up, F5.
    void press(const std::string& key) { tmux("send-keys -t dd " + key); }

    // Clears the terminal behind the analyser's back, as a terminal that lost
    // its contents would be; only the analyser can draw them again.
    void reset_terminal() { tmux("send-keys -R -t dd"); }
    void resize(int columns, int rows) {
        tmux("resize-window -t dd -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }
    // The terminal's cursor as "column,row", counted from 1.
    std::string cursor() {
        std::string text = tmux("display -p -t dd '#{cursor_x} #{cursor_y}'");
        int x = -1, y = -1;
        std::sscanf(text.c_str(), "%d %d", &x, &y);
        return std::to_string(x + 1) + "," + std::to_string(y + 1);
    }

    std::string screen_text() { return without_runtime(normalise_screen(tmux("capture-pane -p -t dd"))); }

    // Waits until the screen shows the text; false if it never does.
    bool wait_for_text(const std::string& text, std::chrono::seconds deadline_after = screen_deadline) {
        const auto deadline = std::chrono::steady_clock::now() + deadline_after;
        do {
            if (screen_text().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Waits until the screen is the expected one; gives the last screen seen.
    std::string wait_for(const screen& expected) {
        const std::string want = without_runtime(expected.text());
        const auto deadline = std::chrono::steady_clock::now() + screen_deadline;
        std::string seen;
        do {
            seen = screen_text();
            if (seen == want) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return seen;
    }

    bool ended() { return std::filesystem::exists(status_file_); }

    // The program's exit status once it has ended, -1 if it has not by the deadline.
    int exit_status() {
        const auto deadline = std::chrono::steady_clock::now() + screen_deadline;
        do {
            std::ifstream file(status_file_);
            int status = -1;
            if (file >> status) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return -1;
    }

private:
    std::string tmux(const std::string& arguments) {
        return run_command("tmux -L " + socket_ + " -f /dev/null " + arguments + " </dev/null 2>&1");
    }

    std::filesystem::path status_file_;
    std::string socket_;
};

class EndToEnd : public scratch_directory_test {
protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
        scratch_directory_test::SetUp();
    }

    // Waits for the expected screen; a test stops at the first screen that never comes.
    static void expect_screen(terminal_session& session, const screen& expected) {
        ASSERT_EQ(session.wait_for(expected), without_runtime(expected.text()));
    }
};

const char north_spades_prompt[] = "Input the North Spades in decending sequence: AKQJT98765432 or";
const char prompt_second_line[] = "       <Enter> for next suit or <Esc> to clear and exit";

screen source_question_screen() {
    screen s;
    s.put(1, 1, source_question);
    return s;
}

// A yes to the source question where no deal file exists.
screen no_deal_file_screen() {
    screen s;
    s.put(1, 1, "Use the data from the last run? Yes")
        .put(1, 3, "Error opening D_D_HAND.DAT for reading")
        .put(1, 4, "Exiting program");
    return s;
}

// Three cards each, South on lead, Diamonds trumps, goals 0 and 1:
//   North H A, D 7 2     East S 8, C J 2
//   South H Q 8, C K     West S 7, D T, C Q
// North-South take two tricks in the line H:Q C:Q H:A C:J, D:7 C:2 C:K D:T,
// S:7 D:2 S:8 H:8 (first tricks: 8).
screen south_diamonds_layout(int note_row) {
    return layout_screen(note_row, {"0-1-2-0", "", "A", "72", ""}, {"1-0-1-1", "7", "", "T", "Q"},
                         {"1-0-0-2", "8", "", "", "J2"}, {"0-2-0-1", "", "Q8", "", "K"});
}

// A three-trick analysis as it stands over the layout: the count of first
// tricks, the result and its line, the run time and "Again?", with the
// questions' answers below.
screen with_report(screen s, const std::string& first_tricks, const std::string& north_won,
                   const std::vector<std::string>& tricks, const std::string& lead_and_trumps,
                   const std::string& goal_ns, const std::string& goal_ew) {
    s.put(1, 4, "There are " + first_tricks + " first tricks")
        .put(1, 6, "North won " + north_won + " tricks")
        .put(1, 7, "Cards Played = ");
    for (std::size_t t = 0; t < tricks.size(); t++) s.put(1, 8 + static_cast<int>(t), tricks[t]);
    s.put(1, 11, "The runtime was:")
        .put(1, 12, "0.00 seconds")
        .put(1, 15, "Again? ")
        .put(1, 22, layout_help)
        .put(1, 23, "Who is on lead? " + lead_and_trumps)
        .put(1, 24, "What is the realistic goal for N-S ? " + goal_ns)
        .put(41, 24, "What is the realistic goal for E-W ? " + goal_ew);
    return s;
}

screen south_diamonds_report(int note_row) {
    return with_report(south_diamonds_layout(note_row), "8", "2",
                       {"H:Q C:Q H:A C:J ", "D:7 C:2 C:K D:T ", "S:7 D:2 S:8 H:8 "},
                       "South What suit is Trump? Diamonds", "0", "1");
}

}  // namespace

TEST_F(EndToEnd, ATypedDealIsAnalysedSavedAndReloaded) {
    terminal_session session(directory_);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
    session.type("n");
    screen count_prompt;
    count_prompt.put(1, 1, "Use the data from the last run? No")
        .put(1, 2, "Enter the number of cards per hand, from 1 to 13: 3");
    session.type("3");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, count_prompt));
    session.type("\r");
    screen north;
    north.put(1, 2, north_spades_prompt).put(1, 3, prompt_second_line);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, north));

    session.type("\rA\r72" "8\r\r\rJ2" "\rQ8\r\rK" "7\r\rT\rQ");
    screen layout = south_diamonds_layout(1);
    layout.put(1, 22, layout_help).put(1, 23, layout_question);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, layout));

    session.type("y");
    screen save = south_diamonds_layout(1);
    save.put(1, 22, layout_help).put(1, 23, "Save Data? ");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, save));

    session.type("y");
    screen lead = south_diamonds_layout(1);
    lead.put(1, 22, layout_help).put(1, 23, "Who is on lead? ");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, lead));
    EXPECT_EQ(read_text_file("D_D_HAND.DAT"),
              "3 17 40 45 0 0 0 0 0 0 0 0 0 0 7 52 61 0 0 0 0 0 0 0 0 0 0 "
              "19 23 50 0 0 0 0 0 0 0 0 0 0 8 37 51 0 0 0 0 0 0 0 0 0 0 ");

    session.type("sd0\r1\r");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, south_diamonds_report(1)));

    // Again: the deal comes back from the file, shown as it was typed.
    session.type("y");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
    session.type("\r");
    screen reloaded = south_diamonds_layout(2);
    reloaded.put(1, 1, "Use the data from the last run? Yes").put(1, 22, layout_help).put(1, 23, layout_question);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, reloaded));

    session.type("yns");
    session.type("d0\r1\r");
    screen report = south_diamonds_report(2);
    report.put(1, 1, "Use the data from the last run? Yes");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, report));
    session.type("n");
    EXPECT_EQ(session.exit_status(), 0);
    // The last screen stays whole, the cursor on the free row below it.
    EXPECT_EQ(session.screen_text(), without_runtime(report.text()));
    EXPECT_EQ(session.cursor(), "1,25");
}

TEST_F(EndToEnd, EnterAnswersTheQuestionsAndAGoalTooHighIsAskedAgain) {
    // West on lead at no trumps, goals 0 and 0:
    //   North H 8, D Q, C J     East D K 8, C 5
    //   South S Q, D A, C 9     West S 2, C 3 2
    std::filesystem::copy_file(std::filesystem::path(DD_TEST_DATA_DIR) / "e2e_west_no_trumps" / "D_D_HAND.DAT",
                               "D_D_HAND.DAT");
    const std::string saved = read_text_file("D_D_HAND.DAT");
    const screen layout = layout_screen(2, {"0-1-1-1", "", "8", "Q", "J"}, {"1-0-0-2", "2", "", "", "32"},
                                        {"0-0-2-1", "", "", "K8", "5"}, {"1-0-1-1", "Q", "", "A", "9"});
    terminal_session session(directory_);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
    session.type("\r");
    screen confirm = layout;
    confirm.put(1, 1, "Use the data from the last run? Yes").put(1, 22, layout_help).put(1, 23, layout_question);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, confirm));

    session.type("\r");
    screen save = layout;
    save.put(1, 1, "Use the data from the last run? Yes").put(1, 22, layout_help).put(1, 23, "Save Data? ");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, save));

    session.type("\r\r\r4\r");
    screen refused = layout;
    refused.put(1, 1, "Use the data from the last run? Yes")
        .put(1, 22, layout_help)
        .put(1, 23, "Who is on lead? West What suit is Trump? No Trumps")
        .put(1, 24, "What is the realistic goal for N-S ? 4")
        .put(1, 25, "Number out of acceptable range, try again");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, refused));
    EXPECT_EQ(read_text_file("D_D_HAND.DAT"), saved);

    session.type("0\r0\r");
    screen report = with_report(layout, "10", "3", {"S:2 C:J C:5 S:Q ", "D:A C:3 D:Q D:8 ", "C:9 C:2 H:8 D:K "},
                                "West What suit is Trump? No Trumps", "0", "0");
    report.put(1, 1, "Use the data from the last run? Yes").put(1, 25, "Number out of acceptable range, try again");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, report));
    session.press("Escape");
    EXPECT_EQ(session.exit_status(), 0);
    // The bottom row is in use: the cursor stays at its end, nothing scrolls.
    EXPECT_EQ(session.screen_text(), without_runtime(report.text()));
    EXPECT_EQ(session.cursor(), "42,25");
}

TEST_F(EndToEnd, TheCountPromptRefusesNumbersOutOfRangeAndLetters) {
    terminal_session session(directory_);
    screen refused = source_question_screen();
    refused.put(1, 25, "Number out of acceptable range, try again");
    bool first = true;
    for (const char* line : {"0", "14", "-1", "abc"}) {
        SCOPED_TRACE(line);
        session.type("n");
        session.type(line);
        screen typed;
        typed.put(1, 1, "Use the data from the last run? No")
            .put(1, 2, std::string("Enter the number of cards per hand, from 1 to 13: ") + line);
        if (!first) typed.put(1, 25, "Number out of acceptable range, try again");
        first = false;
        ASSERT_NO_FATAL_FAILURE(expect_screen(session, typed));
        session.type("\r");
        ASSERT_NO_FATAL_FAILURE(expect_screen(session, refused));
    }
}

TEST_F(EndToEnd, AHandLeftWithEscIsRefusedAndARejectedLayoutStartsAgain) {
    terminal_session session(directory_);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
    session.type("n2\r");
    screen north;
    north.put(1, 2, north_spades_prompt).put(1, 3, prompt_second_line);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, north));
    session.type("A");
    session.press("Escape");
    screen east;
    east.put(1, 2, "Input the East Spades in decending sequence: AKQJT98765432 or").put(1, 3, prompt_second_line);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, east));

    session.type("KQ" "JT" "98");
    screen short_layout = layout_screen(1, {"0-0-0-0", "", "", "", ""}, {"2-0-0-0", "98", "", "", ""},
                                        {"2-0-0-0", "KQ", "", "", ""}, {"2-0-0-0", "JT", "", "", ""});
    short_layout.put(1, 22, layout_help).put(1, 23, layout_question);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, short_layout));

    session.type("y");
    screen refused = source_question_screen();
    refused.put(1, 25, "A hand has too few cards, Try again");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, refused));

    session.type("n1\rAKQJ");
    screen layout = layout_screen(1, {"1-0-0-0", "A", "", "", ""}, {"1-0-0-0", "J", "", "", ""},
                                  {"1-0-0-0", "K", "", "", ""}, {"1-0-0-0", "Q", "", "", ""});
    layout.put(1, 22, layout_help).put(1, 23, layout_question);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, layout));
    session.type("n");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
}

TEST_F(EndToEnd, AskingForTheLastRunWithoutADealFileEndsTheProgram) {
    terminal_session session(directory_);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
    session.type("y");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, no_deal_file_screen()));
    EXPECT_EQ(session.exit_status(), 1);
}

TEST_F(EndToEnd, CtrlLAndAResizedTerminalDrawTheScreenAgainAndAnswerNothing) {
    terminal_session session(directory_);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
    session.reset_terminal();
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, screen()));
    session.press("C-l");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));

    session.reset_terminal();
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, screen()));
    session.resize(100, 30);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
    session.reset_terminal();
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, screen()));
    session.resize(80, 25);
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));

    // The question is still open: neither Ctrl-L nor the resizes answered it.
    session.type("y");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, no_deal_file_screen()));
    EXPECT_EQ(session.exit_status(), 1);
}

TEST_F(EndToEnd, KeysTypedDuringTheSearchDoNotAnswerAgain) {
    // Thirteen cards each and North-South's goal one above what they can
    // take, with the full search forced: a search of about a second.
    case_deal deal;
    const char* reason = nullptr;
    ASSERT_EQ(read_case_line("W S 4 0 J8.732.A63.Q8732 K7632.J6.QT85.J4 T54.AKQT94.J.T65 AQ9.85.K9742.AK9", &deal,
                             &reason),
              case_read::ok);
    std::string file = std::to_string(deal.n_cards) + " ";
    for (signed char slot : deal.hands) file += std::to_string(slot) + " ";
    write_text_file("D_D_HAND.DAT", file);

    terminal_session session(directory_, " --full-search");
    ASSERT_NO_FATAL_FAILURE(expect_screen(session, source_question_screen()));
    session.type("\r");
    ASSERT_TRUE(session.wait_for_text("Is the layout correct?")) << session.screen_text();
    session.type("\rn");
    ASSERT_TRUE(session.wait_for_text("Who is on lead?")) << session.screen_text();
    session.type("ws4\r0");
    ASSERT_TRUE(session.wait_for_text("What is the realistic goal for E-W ? 0")) << session.screen_text();
    session.type("\r");
    ASSERT_TRUE(session.wait_for_text("first tricks")) << session.screen_text();
    session.type("n");
    ASSERT_EQ(session.screen_text().find("North won"), std::string::npos)
        << "the search ended before the key was typed";

    ASSERT_TRUE(session.wait_for_text("Again?", std::chrono::seconds(120))) << session.screen_text();
    const std::string report = session.screen_text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(session.ended()) << "the key typed during the search answered the question";
    // At the question Ctrl-L draws the screen again and is no answer either.
    session.reset_terminal();
    session.press("C-l");
    ASSERT_TRUE(session.wait_for_text("Again?")) << session.screen_text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(session.screen_text(), report);
    session.type("n");
    EXPECT_EQ(session.exit_status(), 0);
    EXPECT_EQ(session.screen_text(), report);
}

class PipedInput : public scratch_directory_test {};

// Input that ends in the middle of the dialogue is a failure; at "Again?"
// it is the normal end.
TEST_F(PipedInput, EndOfInputEndsTheProgramWithStatusOneButAtAgainZero) {
    struct cut {
        std::string keys;
        const char* last_shown;  // the prompt that was waiting, as the screen copy shows it
        int status = 1;
    };
    const std::string deal = small_deal_keys;
    const cut cuts[] = {
        {"", "Use the data from the last run?"},
        {"n", "Enter the number of cards per hand, from 1 to 13:"},
        {"n3", "from 1 to 13: 3"},
        {"n3\rAK\r", "Input the North Hearts"},
        {deal, "Is the layout correct?"},
        {deal + "y", "Save Data?"},
        {deal + "yy", "Who is on lead?"},
        {deal + "yysx", "South What suit is Trump?"},
        {deal + "yysh2", "What is the realistic goal for N-S ? 2"},
        {deal + "yysh2\r1", "What is the realistic goal for E-W ? 1"},
        {deal + "yysh2\r1\r", "Again?", 0},
        {deal + "yysh2\r1\rn", "Again?", 0},
        {deal + "yysh2\r1\ry", "Use the data from the last run?"},
    };
    for (const cut& t : cuts) {
        SCOPED_TRACE(t.keys);
        write_text_file("keys", t.keys);
        int status = std::system(("timeout 60 " + shell_quoted(DDANALYSE_BIN) + " <keys >screen 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), t.status);
        EXPECT_NE(read_text_file("screen").find(t.last_shown), std::string::npos) << read_text_file("screen");
    }
}

TEST_F(PipedInput, KeysAheadOfAgainAreKept) {
    // From a pipe every key was typed before its question: none is discarded.
    write_text_file("keys", small_deal_keys + "yysh0\r0\r" + "y" + "n");
    int status = std::system(("timeout 60 " + shell_quoted(DDANALYSE_BIN) + " <keys >screen 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);  // the input ends at the count of the second deal
    const std::string screens = read_text_file("screen");
    const auto again = screens.find("Again?");
    ASSERT_NE(again, std::string::npos) << screens;
    EXPECT_NE(screens.find("Use the data from the last run? No\nEnter the number of cards per hand", again),
              std::string::npos)
        << screens;
}

// With its address space too small for the exact engine's table the
// analyser still reports: a smaller table, or the full search, answers.
TEST_F(PipedInput, AnAddressSpaceTooSmallForTheEngineStillGivesTheReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit stops a sanitized program before main";
#endif
    write_text_file("keys", small_deal_keys + "yysh0\r0\r" + "n");
    for (const char* limit : {"", "ulimit -v 200000; ", "ulimit -v 60000; "}) {
        SCOPED_TRACE(limit);
        int status = std::system(
            (std::string(limit) + "timeout 60 " + shell_quoted(DDANALYSE_BIN) + " <keys >screen 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << read_text_file("screen");
        EXPECT_NE(read_text_file("screen").find("North won"), std::string::npos) << read_text_file("screen");
    }
}

TEST_F(PipedInput, AShortReportLeavesTheSearchsLastDisplayedLineBelowIt) {
    // West leads at no trumps and North-South's goal of 12 falls at once: the
    // report prints 2 tricks, and the display's last two tricks stay on rows
    // 11 and 12, under the run time, as the search left them; found from
    // exact values or by the search itself.
    write_text_file("keys", std::string("n13\r") + "72\rAKQ8\rKJ63\rJ93" + "AQJ43\rJ5\rQ87\rKQ8" +
                                "T98\rT6\rAT9542\rAT" + "K65\r97432\r\r76542" + "ynwn12\r0\r" + "n");
    for (const char* arguments : {"", " --full-search"}) {
        SCOPED_TRACE(arguments);
        int status =
            std::system(("timeout 120 " + shell_quoted(DDANALYSE_BIN) + arguments + " <keys >screen 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string screens = read_text_file("screen");
        const auto report = screens.find("North won 0 tricks ");
        ASSERT_NE(report, std::string::npos) << screens;
        std::vector<std::string> rows;
        for (size_t at = screens.rfind('\n', report) + 1, end; rows.size() < 7; at = end + 1) {
            end = screens.find('\n', at);
            ASSERT_NE(end, std::string::npos) << screens;
            rows.push_back(screens.substr(at, end - at));
        }
        // Rows 6 to 12.
        EXPECT_EQ(rows[2].substr(0, 16), "S:K S:2 S:4 S:T ");
        EXPECT_EQ(rows[3].substr(0, 16), "S:6 S:7 S:A S:9 ");
        EXPECT_EQ(rows[4].substr(0, 16), "The runtime was:");
        const std::string display_row_11 = "H:8 S:Q S:8 H:3 ";
        size_t runtime_end = rows[5].find(" seconds") + 8;
        ASSERT_LT(runtime_end, display_row_11.size()) << rows[5];
        EXPECT_EQ(rows[5].substr(runtime_end, display_row_11.size() - runtime_end),
                  display_row_11.substr(runtime_end))
            << rows[5];
        EXPECT_EQ(rows[6].substr(0, 16), "D:K D:Q D:2 S:5 ");
    }
}
