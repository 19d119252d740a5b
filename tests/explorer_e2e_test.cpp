// The built explorer in a real terminal (a tmux pane): a PBN file opened,
// the screen against ddsolve's answers for the same deal, cards played,
// undone and replayed from the game's Play section, Ctrl-L and resizes, and
// a terminal too small refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command_run.h"

namespace {

// The shell's exit status is 0 just when it finds tmux on the PATH; the output is thrown away, so
// that nothing but that status counts.
bool tmux_installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The rows of the Play section list the cards in the seat order West, North, East, South, whoever
// led. In the third trick North leads SA after ruffing with C4, yet the row begins with West's S3.
// Three rows make the 12 cards the screen counts. Board 8 has the same four hands, each moved one
// seat on, so that North's becomes West's.
const char games[] =
    "[Board \"7\"]\n"
    "[Dealer \"S\"]\n"
    "[Vulnerable \"All\"]\n"
    "[Deal \"N:AQ2.AQJ96.4.T974 9764.7.653.AQJ82 JT.T85.J9872.K53 K853.K432.AKQT.6\"]\n"
    "[Declarer \"S\"]\n"
    "[Contract \"4C\"]\n"
    "[Play \"W\"]\n"
    "DA D4 D3 D2\n"
    "DK C4 D5 D7\n"
    "S3 SA S4 ST\n"
    "*\n"
    "\n"
    "[Board \"8\"]\n"
    "[Deal \"W:AQ2.AQJ96.4.T974 9764.7.653.AQJ82 JT.T85.J9872.K53 K853.K432.AKQT.6\"]\n"
    "[Declarer \"E\"]\n"
    "[Contract \"2H\"]\n";

// Single quotes keep the shell from reading anything inside them. A quote in the text closes the
// string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

// One explorer in a pane of a tmux server of its own; the shell around it
// writes its exit status and keeps the pane open.
class explorer_pane {
public:
    explorer_pane(const std::filesystem::path& dir, const std::string& arguments, int columns = 80, int rows = 25)
        : dir_(dir) {
        static int count = 0;
        // The process id keeps test processes that run at once apart, and the counter keeps the
        // panes of one process apart.
        socket_ = "ddexplore_e2e_" + std::to_string(getpid()) + "_" + std::to_string(++count);
        // The status is written under another name and then renamed, so that exit_status() never
        // finds a file that exists but is still empty. The names are relative and land in the
        // test's directory, where the pane starts. The final sleep keeps the pane open after the
        // explorer ends.
        const std::string program = std::string(DDEXPLORE_BIN) + " " + arguments +
                                    " 2>stderr.txt; echo $? >status.new; mv status.new status; exec sleep 600";
        // The session begins with a mere sleep because tmux's status line must be off before the
        // explorer starts: it would take one of the pane's rows, and 25 would become 24.
        // respawn-pane -k then replaces the sleep with the real program. The escaped semicolons
        // reach tmux as its own separators instead of ending the shell's command.
        tmux("new-session -d -s dd -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
             quoted(dir.string()) + " 'sleep 600' \\; set -g status off \\; respawn-pane -k -t dd -c " +
             quoted(dir.string()) + " " + quoted(program));
    }
    // The pane is a local of the test body, so its server ends before TearDown() removes the
    // directory the explorer runs in.
    ~explorer_pane() { tmux("kill-server"); }

    // With -l the text goes in character by character, and -- lets it begin with a dash. press()
    // leaves -l out, so that tmux looks up names such as Escape and C-l.
    void type(const std::string& keys) { tmux("send-keys -t dd -l -- " + quoted(keys)); }
    void press(const std::string& key) { tmux("send-keys -t dd " + key); }
    // This clears the pane behind the explorer's back, so whatever shows afterwards must have been
    // drawn anew.
    void reset_terminal() { tmux("send-keys -R -t dd"); }
    void resize(int columns, int rows) {
        tmux("resize-window -t dd -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }
    std::string screen() { return tmux("capture-pane -p -t dd"); }
    // The same with the escape sequences of the cells' attributes.
    std::string screen_with_attributes() { return tmux("capture-pane -p -e -t dd"); }
    // The screen once it shows the text (or the last one seen after 20 s).
    std::string wait_for(const std::string& text, bool present = true) {
        std::string seen;
        for (int i = 0; i < 400; i++) {
            seen = screen();
            // With present false the wait is for the text to go. Running out of time is no failure
            // here: the caller's own checks then fail on the screen returned.
            if ((seen.find(text) != std::string::npos) == present) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return seen;
    }
    // Waits up to 20 s for the status file; -1 means it never came, a value no shell status can
    // have.
    int exit_status() {
        for (int i = 0; i < 400; i++) {
            std::ifstream file(dir_ / "status");
            int status = -1;
            if (file >> status) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    // A server on its own socket and an empty configuration keep the user's tmux sessions and
    // settings out of the test. Errors of tmux come back in the text, where a failed check prints
    // them.
    std::string tmux(const std::string& arguments) {
        return run_command("tmux -L " + socket_ + " -f /dev/null " + arguments + " </dev/null 2>&1").out;
    }
    std::filesystem::path dir_;
    std::string socket_;
};

std::vector<std::string> rows_of(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    // Padded or cut to 25 rows, so that a test may index any of them even when the capture is
    // short. Index 0 is the screen's top row.
    rows.resize(25);
    return rows;
}

// The cells of the card-values rows: "SA:10,SK:10,..." as ddsolve --cards
// writes them.
std::string values_shown(const std::string& screen) {
    std::vector<std::string> rows = rows_of(screen);
    std::string list;
    // Each cell is five columns wide: the card stands in its second and third, the value
    // right-aligned in its first three. The rows " HQ  [DK]  CQ" and "  3    2*   3" give
    // "HQ:3,DK:2,CQ:3"; brackets and star fall outside the parts taken.
    for (size_t column = 0; column + 3 <= rows[21].size(); column += 5) {
        std::string card = rows[21].substr(column + 1, 2);
        std::string value = rows[22].substr(column, std::min<size_t>(3, rows[22].size() - column));
        value.erase(0, value.find_first_not_of(' '));
        if (!list.empty()) list += ',';
        list += card + ':' + value;
    }
    return list;
}

// Without a terminal: the usage, a bad command line, and keys from a pipe,
// which leave a plain copy of the last screen.
TEST(ExplorerProgram, CommandLineAndPipedKeys) {
    run_result help = run_command(std::string(DDEXPLORE_BIN) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: ddexplore [FILE.pbn [--board N]]\n", 0), 0u) << help.out;
    run_result bad = run_command(std::string(DDEXPLORE_BIN) + " --board 2>&1");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out.rfind("ddexplore: --board needs a board number\nusage: ddexplore", 0), 0u) << bad.out;
    // The two keys lead West's Heart Queen, which leaves North to play; then the pipe is empty and
    // the program ends with status 0.
    run_result piped = run_command("printf 'hq' | " + std::string(DDEXPLORE_BIN) + " 'N:AK.A.. Q.K.A. J...AK .Q.K.Q'");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
    std::vector<std::string> rows = rows_of(piped.out);
    EXPECT_EQ(rows[0], "ddexplore  Deal");
    EXPECT_EQ(rows[20].substr(0, 14), "North to play:");
    EXPECT_EQ(rows[23], "HQ cost 1 trick");
}

class ExplorerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
        // mkdtemp() writes the name it chose into this array, so it must be writable.
        char pattern[] = "/tmp/dd_explore_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::ofstream(dir_ / "games.pbn") << games;
    }
    void TearDown() override {
        // TearDown() runs after a skipped SetUp() too, and the path is then still empty.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(ExplorerEndToEnd, APbnFileShowsTheDealTheTableAndTheOpeningLeadsValuesAsDdsolveCounts) {
    explorer_pane pane(dir_, "games.pbn");
    std::string screen = pane.wait_for("keeps the best");
    std::vector<std::string> rows = rows_of(screen);
    EXPECT_EQ(rows[0], "ddexplore  Board 7 (1 of 2)  Dealer S  Vul All  Contract 4C") << screen;
    EXPECT_EQ(rows[1].substr(0, 34), "Clubs, declarer South, West leads ");
    EXPECT_EQ(rows[3].substr(21, 6), "North ") << screen;
    EXPECT_EQ(rows[4].substr(21, 6), "S AQ2 ");
    EXPECT_EQ(rows[9].substr(0, 13), " West to play");
    EXPECT_EQ(rows[10].substr(0, 7), " S K853");
    EXPECT_EQ(rows[10].substr(39, 6), "S 9764");
    EXPECT_EQ(rows[13].substr(39, 7), "C AQJ82");
    EXPECT_EQ(rows[16].substr(21), "S JT");
    // The table as ddsolve --table gives it.
    run_result table = run_command(std::string(DDSOLVE_BIN) + " --table --no-time " + (dir_ / "games.pbn").string());
    for (int declarer = 0; declarer < 4; declarer++) {
        std::string expected(1, "NESW"[declarer]);
        // Numbers are right-aligned, in four columns for NT and three for a suit: 7 is "   7"
        // under NT and "  7" under S.
        expected += "     ";
        for (const char* strain : {"NT", "S", "H", "D", "C"}) {
            std::string key = std::string(1, "NESW"[declarer]) + "." + strain + "=";
            // The output covers both games; the first match belongs to board 7.
            size_t at = table.out.find(key) + key.size();
            std::string value = table.out.substr(at, table.out.find_first_of(" \n", at) - at);
            expected += std::string((strain[1] == 'T' ? 4 : 3) - value.size(), ' ') + value;
        }
        EXPECT_EQ(rows[4 + declarer].substr(57), expected) << screen;
    }
    // The par as ddsolve --par gives it: East-West's 3S making, 140 vulnerable.
    run_result par = run_command(std::string(DDSOLVE_BIN) + " --par --no-time " + (dir_ / "games.pbn").string());
    // ddsolve counts the par from North-South's side, hence -140, while the screen names the side
    // that gains. 3S scores 3 x 30 + 50 = 140.
    EXPECT_NE(par.out.find("par=-140 contracts=W:3S=\n"), std::string::npos) << par.out;
    EXPECT_EQ(rows[9].substr(57), "Par EW +140") << screen;
    EXPECT_EQ(rows[10].substr(57), "W 3S=") << screen;
    // West's leads, each with South's side's tricks: ddsolve --cards.
    run_result cards = run_command(std::string(DDSOLVE_BIN) + " --cards --no-time " + (dir_ / "games.pbn").string());
    std::string first = cards.out.substr(0, cards.out.find('\n'));
    std::string list = first.substr(first.find("cards=") + 6);
    EXPECT_EQ(values_shown(screen), list) << screen;
    // The cards that keep the best result in reverse video: only the Club
    // Six holds South's side to 6 tricks.
    std::string row22 = rows_of(pane.screen_with_attributes())[21];
    EXPECT_NE(row22.find("\x1b[7mC6"), std::string::npos) << row22;
    EXPECT_EQ(row22.find("\x1b[7m", row22.find("\x1b[7mC6") + 1), std::string::npos) << row22;
    // The first reset comes after the highlight begins, so the attribute starts at this cell.
    EXPECT_LT(row22.find("\x1b[7mC6"), row22.find("\x1b[0m")) << row22;
    pane.press("Escape");
    EXPECT_EQ(pane.exit_status(), 0);
}

TEST_F(ExplorerEndToEnd, CardsPlayedUndoneAndTheGamesPlayReplayed) {
    explorer_pane pane(dir_, "games.pbn --board 7");
    pane.wait_for("keeps the best");
    pane.type("h2");
    std::string screen = pane.wait_for("North to play:");
    EXPECT_EQ(rows_of(screen)[11].substr(0, 7), " H K43 ") << screen;
    EXPECT_EQ(rows_of(screen)[11].substr(18, 2), "H2") << screen;
    pane.type("u");
    screen = pane.wait_for("West to play:");
    EXPECT_EQ(rows_of(screen)[11].substr(0, 8), " H K432 ") << screen;
    // The game's play, card by card: West's Diamond Ace wins, the King is
    // ruffed by North.
    pane.type("lrrrrrrr");
    screen = pane.wait_for("Card 7 of 12");
    std::vector<std::string> rows = rows_of(screen);
    EXPECT_EQ(rows[11].substr(18, 3), "DK ") << screen;
    EXPECT_EQ(rows[9].substr(25, 3), "C4 ") << screen;
    EXPECT_EQ(rows[11].substr(32, 3), "D5 ") << screen;
    EXPECT_EQ(rows[1].substr(44), "Tricks won: declarer 0, defence 1") << screen;
    // West's Diamond Ace cost a trick: the lead of the Club Six keeps South to 6.
    EXPECT_EQ(rows[14].substr(58), "trick 1: West DA -1") << screen;
    // The eighth card, South's D7, completes the second trick, and North's trump wins it for the
    // declarer.
    pane.type("r");
    screen = pane.wait_for("won by North");
    EXPECT_NE(screen.find("Tricks won: declarer 1, defence 1"), std::string::npos) << screen;
    pane.type("n");
    screen = pane.wait_for("Board 8 (2 of 2)");
    EXPECT_NE(screen.find("Hearts, declarer East, South leads"), std::string::npos) << screen;
    EXPECT_NE(screen.find("South to play:"), std::string::npos) << screen;
    pane.press("Escape");
    EXPECT_EQ(pane.exit_status(), 0);
}

TEST_F(ExplorerEndToEnd, CtrlLAndAResizeDrawTheScreenAgain) {
    explorer_pane pane(dir_, "games.pbn");
    const std::string first = pane.wait_for("keeps the best");
    pane.reset_terminal();
    // Without waiting for the old text to go, the next wait could match the screen from before the
    // reset.
    pane.wait_for("keeps the best", false);
    pane.press("C-l");
    EXPECT_EQ(pane.wait_for("keeps the best"), first);
    pane.reset_terminal();
    pane.wait_for("keeps the best", false);
    // No key is pressed here: the change of size alone must bring the redraw. At 100x30 only the
    // text is checked; back at 80x25 the screen must equal the first one exactly.
    pane.resize(100, 30);
    EXPECT_NE(pane.wait_for("keeps the best").find("Board 7"), std::string::npos);
    pane.resize(80, 25);
    EXPECT_EQ(pane.wait_for("keeps the best"), first);
    pane.type("?");
    EXPECT_NE(pane.wait_for("ddexplore keys").find("next or previous game"), std::string::npos);
    pane.type(" ");
    EXPECT_EQ(pane.wait_for("keeps the best"), first);
    pane.press("Escape");
    EXPECT_EQ(pane.exit_status(), 0);
}

TEST_F(ExplorerEndToEnd, ATerminalBelow80By25IsRefused) {
    // One column short with rows enough, so the width alone causes the refusal.
    explorer_pane pane(dir_, "games.pbn", 79, 25);
    EXPECT_EQ(pane.exit_status(), 1);
    // The status file appears only after the explorer has ended, so its message is complete by
    // now.
    std::ifstream err(dir_ / "stderr.txt");
    std::string message;
    std::getline(err, message);
    EXPECT_EQ(message, "ddexplore needs an 80x25 terminal; this one is 79x25.");
}

}  // namespace
