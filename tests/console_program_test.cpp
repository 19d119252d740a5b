// The built program driven from outside: through a pipe, and in a real 80x25
// terminal (a tmux pane).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "temp_folder.h"

namespace {

std::string run(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    int result = pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

std::string make_temp_dir() { return make_test_subfolder("console"); }

// Keys from a pipe, output to a pipe: no escape sequences, only plain copies
// of the 25 rows, and a clean end.
TEST(ConsoleProgram, PipedRunLeavesPlainScreenCopies) {
    const std::string dir = make_temp_dir();
    ASSERT_FALSE(dir.empty());
    int status = -1;
    const std::string output = run("cd " + dir + " && printf y | " + DDANALYSE_BIN + " 2>&1", &status);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    EXPECT_NE(output.find("\nError opening D_D_HAND.DAT for reading\nExiting program\n"), std::string::npos) << output;
    std::istringstream lines(output);
    int count = 0;
    for (std::string line; std::getline(lines, line); count++) {
        EXPECT_LE(line.size(), 80u);
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    }
    EXPECT_GT(count, 0);
    EXPECT_EQ(count % 25, 0);
    EXPECT_EQ(output.back(), '\n');
}

struct Pane {
    std::string tmux = "tmux -L ddconsole" + std::to_string(getpid()) + " ";
    explicit Pane(const std::string& dir) {
        run(tmux + "-f /dev/null new-session -d -x 80 -y 25 -c " + dir + " \"PS1='ready> ' exec sh\"");
        run(tmux + "set -g status off");
    }
    ~Pane() { run(tmux + "kill-server 2>/dev/null"); }
    void type(const std::string& keys) { run(tmux + "send-keys -l '" + keys + "'"); }
    void enter() { run(tmux + "send-keys Enter"); }
    std::string screen() { return run(tmux + "capture-pane -p"); }
    std::string history() { return run(tmux + "capture-pane -p -S -200"); }
    // Waits up to the time given for the visible screen to contain (or, with
    // present false, to lose) the text.
    bool wait_for(const std::string& text, bool present = true, int seconds = 20) {
        for (int i = 0; i < seconds * 20; i++) {
            if ((screen().find(text) != std::string::npos) == present) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

// Starts the program in a pane of its own, after the shell command given,
// answers with the keys of each step ("wait:<text>" waits for the text on the
// screen instead), and checks that it ended with status 1
// after the message, leaving the terminal in its ordinary modes. Gives the
// directory it ran in, still there for the caller to look at and remove.
void expect_clean_end(const std::string& before, const std::vector<std::string>& steps, const std::string& message,
                      const std::string& dir) {
    Pane pane(dir);
    ASSERT_TRUE(pane.wait_for("ready>")) << pane.screen();
    pane.type(before + DDANALYSE_BIN + "; echo \"status=$?\"; stty -a");
    pane.enter();
    ASSERT_TRUE(pane.wait_for("status=", false)) << "the program did not clear the screen:\n" << pane.screen();
    for (const std::string& step : steps) {
        if (step.rfind("wait:", 0) == 0) {
            EXPECT_TRUE(pane.wait_for(step.substr(5))) << pane.screen();
        } else if (step == "\r") {
            pane.enter();
        } else {
            pane.type(step);
        }
    }
    EXPECT_TRUE(pane.wait_for(message)) << pane.screen();
    ASSERT_TRUE(pane.wait_for("status=")) << pane.screen();
    ASSERT_TRUE(pane.wait_for("icanon")) << pane.screen();
    const std::string after = pane.history();
    EXPECT_NE(after.find("status=1"), std::string::npos) << after;
    EXPECT_NE(after.find(message), std::string::npos) << after;
    EXPECT_NE(after.find(" icanon"), std::string::npos) << after;
    EXPECT_EQ(after.find("-icanon"), std::string::npos) << after;
    EXPECT_NE(after.find(" echo "), std::string::npos) << after;
    EXPECT_EQ(after.find("-echo "), std::string::npos) << after;
}

TEST(ConsoleProgram, MissingDealFileEndsCleanlyAndRestoresTheTerminal) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const std::string dir = make_temp_dir();
    ASSERT_FALSE(dir.empty());
    expect_clean_end("", {"y"}, "Error opening D_D_HAND.DAT for reading\nExiting program", dir);
    EXPECT_FALSE(std::filesystem::exists(dir + "/D_D_HAND.DAT"));
    std::filesystem::remove_all(dir);
}

// Beyond the file-size limit the save fails instead of the program being
// killed by the signal: the message, the analysis of the deal kept, a clean
// end with the failure in the status and a working terminal, and no
// temporary file left.
TEST(ConsoleProgram, ASaveBeyondTheFileSizeLimitIsReportedAndTheAnalysisGoesOn) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const std::string dir = make_temp_dir();
    ASSERT_FALSE(dir.empty());
    expect_clean_end("ulimit -f 0; ",
                     {"n1", "\r", "AKQJ", "yy", "wait:Error opening data file for writing", "ns0", "\r", "0", "\r",
                      "wait:Again?", "n"},
                     "Again?", dir);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a file was left behind";
    std::filesystem::remove_all(dir);
}

}  // namespace
