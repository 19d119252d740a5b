// ddsolve's lines held within a bound: the reader on its own, and the
// program on long lines and on an endless one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ddsolve_support.h"
#include "program/batch_input_lines.h"

namespace {

// What the reader gives for the text, one entry a call: a line as itself
// ("<no end>" after a last line without its line end), a line too long as
// "<too long>".
std::vector<std::string> lines_read(const std::string& text) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    std::rewind(file);
    input_lines lines(fileno(file));
    std::vector<std::string> got;
    std::string_view line;
    bool ended = true;
    for (input_lines::got kind; (kind = lines.next(&line, &ended)) != input_lines::got::end;)
        got.push_back(kind == input_lines::got::too_long ? "<too long>" : std::string(line) + (ended ? "" : "<no end>"));
    EXPECT_EQ(lines.error(), 0);
    std::fclose(file);
    return got;
}

struct lines_case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

TEST(InputLines, LinesUpToTheBoundAndNoFurther) {
    const std::size_t bound = batch_line_bytes;
    const std::string full(bound, 'x');
    const std::string short_line(bound - 1, 'y');
    const lines_case cases[] = {
        {"lines", "a\nbb\n", {"a", "bb"}},
        {"no_line_end_at_the_end", "a\r\n\nlast", {"a\r", "", "last<no end>"}},
        {"nothing", "", {}},
        {"a_line_of_the_bound", full + "\nz\n", {full, "z"}},
        {"one_byte_more", full + "x\nz\n", {"<too long>", "z"}},
        {"many_times_the_bound", std::string(10 * bound, 'x') + "\nz", {"<too long>", "z<no end>"}},
        {"too_long_at_the_end", "a\n" + full + "x", {"a", "<too long>"}},
        {"nul_bytes", std::string(3 * bound, '\0') + std::string("\n\0\nz\n", 5), {"<too long>", std::string(1, '\0'), "z"}},
        {"lines_across_the_buffer", std::string(), std::vector<std::string>(9, short_line)},
    };
    for (const lines_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        if (text.empty())
            for (const std::string& line : c.lines) text += line + "\n";
        EXPECT_EQ(lines_read(text), c.lines);
    }
}

// A pipe's line is given as soon as it has come, not when more has.
TEST(InputLines, APipesLineComesAsItArrives) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "first\n", 6), 6);
    // Should the reader wait for more, the pipe is closed after a while, so
    // that the test ends and fails.
    auto writer = std::make_shared<std::atomic<int>>(ends[1]);
    std::thread([writer] {
        std::this_thread::sleep_for(std::chrono::seconds(10));
        int fd = writer->exchange(-1);
        if (fd >= 0) close(fd);
    }).detach();
    input_lines lines(ends[0]);
    std::string_view line;
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(lines.next(&line), input_lines::got::line);
    EXPECT_EQ(line, "first");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    int fd = writer->exchange(-1);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "second", 6), 6);
    close(fd);
    bool ended = true;
    ASSERT_EQ(lines.next(&line, &ended), input_lines::got::line);
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(ended);
    EXPECT_EQ(lines.next(&line), input_lines::got::end);
    close(ends[0]);
}

TEST(InputLines, AFailedReadIsAnError) {
    int directory = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    input_lines lines(directory);
    std::string_view line;
    EXPECT_EQ(lines.next(&line), input_lines::got::end);
    EXPECT_EQ(lines.error(), EISDIR);
    close(directory);
}

const char good_line[] = "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7";

// A line too long gives its error in its place; the lines around it are
// read, in a PBN game too.
TEST(InputLines, ALineTooLongIsAnErrorInItsPlace) {
    std::string at_bound = good_line;
    at_bound.resize(batch_line_bytes, ' ');
    ddsolve_run case_lines = run_ddsolve_on("--count --no-time", at_bound + "\n" + at_bound + " \n" + good_line + "\n");
    EXPECT_EQ(case_lines.out, "north=3\nerror=line_too_long input_line=2\nnorth=3\n");
    EXPECT_EQ(case_lines.status, 1);
    const std::string game = "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n";
    ddsolve_run pbn = run_ddsolve_on("--count --no-time",
                                     "[Board \"1\"]\n{" + std::string(3 * batch_line_bytes, 'x') + "}\n" + game +
                                         "[Contract \"3C\"]\n\n" + std::string(batch_line_bytes + 1, 'x') + "\n" + game);
    EXPECT_EQ(pbn.out, "error=line_too_long input_line=2\nnorth=3\nerror=line_too_long input_line=7\n"
                       "error=no_contract input_line=8\n");
}

// The peak resident memory of a process, from /proc; -1 when not known.
long peak_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The bytes a process has read, from /proc; -1 when not known.
long long bytes_read(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
}

// An endless line gives its error at once, and the reading goes on in the
// same small memory.
TEST(InputLines, AnEndlessLineKeepsMemorySmall) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(DDSOLVE_BIN, DDSOLVE_BIN, "--count", "--no-time", "/dev/zero", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    pollfd ready{out[0], POLLIN, 0};
    std::string first;
    char buffer[256];
    while (first.find('\n') == std::string::npos && poll(&ready, 1, 20000) == 1) {
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        first.append(buffer, static_cast<size_t>(n));
    }
    const long long enough = 1ll << 30;
    auto start = std::chrono::steady_clock::now();
    while (bytes_read(child) >= 0 && bytes_read(child) < enough &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long long read_so_far = bytes_read(child);
    const long peak = peak_kib(child);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(out[0]);
    EXPECT_EQ(first, "error=line_too_long input_line=1\n");
    EXPECT_GE(read_so_far, enough);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 100 * 1024);
}

}  // namespace
