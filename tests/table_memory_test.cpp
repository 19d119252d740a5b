// The cap on the memory of the search's table: the sizes the user may give,
// the default, how the cap is shared by the two parts, and a value that is no
// size, ignored with a note by both programs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "command_run.h"
#include "search/table_memory.h"
#include "temp_folder.h"

namespace {

constexpr std::size_t kib = std::size_t{1} << 10;
constexpr std::size_t mib = std::size_t{1} << 20;
constexpr std::size_t gib = std::size_t{1} << 30;

TEST(TableMemory, SizesAreMebibytesOrCarryASuffix) {
    struct Case {
        const char* text;
        bool valid;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"512", true, 512 * mib},      {"512M", true, 512 * mib}, {"512m", true, 512 * mib},
        {"2G", true, 2 * gib},         {"2g", true, 2 * gib},     {"65536K", true, 64 * mib},
        {"300k", true, 300 * kib},     {"1048576G", true, std::size_t{1} << 50},
        {"", false, 0},                {"0", false, 0},           {"0G", false, 0},
        {"G", false, 0},               {"2GB", false, 0},         {"2 G", false, 0},
        {" 2G", false, 0},             {"-1", false, 0},          {"1.5G", false, 0},
        {"2T", false, 0},              {"1048577G", false, 0},    {"99999999999999999999999", false, 0},
    };
    for (const Case& test : cases) {
        std::size_t bytes = 7;
        EXPECT_EQ(parse_memory_size(test.text, &bytes), test.valid) << '"' << test.text << '"';
        EXPECT_EQ(bytes, test.valid ? test.bytes : 7) << '"' << test.text << '"';
    }
}

TEST(TableMemory, DefaultIsAQuarterOfTheMachineAndAtMostFourGibibytes) {
    EXPECT_EQ(default_table_memory(8 * gib), 2 * gib);
    EXPECT_EQ(default_table_memory(16 * gib), 4 * gib);
    EXPECT_EQ(default_table_memory(64 * gib), 4 * gib);
    EXPECT_EQ(default_table_memory(0), gib);  // the machine's memory unknown
}

// The parts as the table has them: buckets of two 32-byte entries up to 2^30,
// of two 64-byte entries up to 2^26, at least 2^10 each.
table_limits parts_for(std::size_t cap) { return limits_for(cap, 64, 30, 128, 26, 10); }

std::size_t bytes_of(const table_limits& limits) {
    return (std::size_t{64} << limits.short_bits) + (std::size_t{128} << limits.long_bits);
}

TEST(TableMemory, TheCapIsSharedByBothPartsAndNeverPassed) {
    struct Case {
        std::size_t cap;
        int short_bits, long_bits;
    };
    const Case cases[] = {
        {4 * gib, 25, 22},    // the default on a large machine: 2 GiB and 512 MiB
        {gib, 23, 20},        // 512 MiB and 128 MiB
        {256 * mib, 21, 18},  // 128 MiB and 32 MiB
        {64 * gib, 29, 26},   // each at most its own limit
        {kib, 10, 10},        // below the smallest parts: the smallest
    };
    for (const Case& test : cases) {
        table_limits limits = parts_for(test.cap);
        EXPECT_EQ(limits.short_bits, test.short_bits) << test.cap;
        EXPECT_EQ(limits.long_bits, test.long_bits) << test.cap;
    }
    std::size_t smallest = bytes_of(parts_for(1));
    for (std::size_t cap = smallest; cap <= 256 * gib; cap = cap * 3 / 2 + 12345) {
        table_limits limits = parts_for(cap);
        EXPECT_LE(bytes_of(limits), cap) << cap;
        // Doubling either part would pass the cap or its own limit.
        table_limits more_short{limits.short_bits + 1, limits.long_bits};
        EXPECT_TRUE(bytes_of(more_short) > cap || limits.short_bits == 30) << cap;
    }
}

std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// program with DD_TABLE_MEMORY set to value (unset for nullptr), standard
// input from input_file.
struct program_run {
    run_result run;
    std::string err;  // standard error
};

program_run run_with_setting(const char* program, const char* value, const std::string& input_file) {
    std::string err_file = test_file("table_memory_err.txt");
    std::string command = value == nullptr ? "env -u DD_TABLE_MEMORY " : std::string("env DD_TABLE_MEMORY='") + value + "' ";
    run_result run = run_command(command + program + " <" + input_file + " 2>" + err_file);
    return {run, read_all(err_file)};
}

// Each line's closing " ms=<digits>" taken out.
std::string without_times(std::string out) {
    std::string result;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) result += line.substr(0, line.rfind(" ms=")) + "\n";
    return result;
}

TEST(TableMemory, DdsolveReportsTheSameUnderACapAndNotesAValueThatIsNoSize) {
    std::string cases = std::string(DD_REFERENCE_DIR) + "/lines_goals.txt";
    program_run plain = run_with_setting(DDSOLVE_BIN, nullptr, cases);
    ASSERT_EQ(plain.run.status, 0);
    EXPECT_EQ(plain.err, "");
    struct Case {
        const char* value;
        const char* note;  // "" for none
    };
    const Case settings[] = {
        {"1", "ddsolve: DD_TABLE_MEMORY=1 raised to 16M, the least the search's table takes\n"},
        {"1K", "ddsolve: DD_TABLE_MEMORY=1K raised to 16M, the least the search's table takes\n"},
        {"15M", "ddsolve: DD_TABLE_MEMORY=15M raised to 16M, the least the search's table takes\n"},
        {"16M", ""},
        {"64M", ""},
        {"", ""},
        {"lots", "ddsolve: DD_TABLE_MEMORY=lots ignored: not a number of MiB, or of K, M or G (as 512M or 2G)\n"},
        {"0", "ddsolve: DD_TABLE_MEMORY=0 ignored: not a number of MiB, or of K, M or G (as 512M or 2G)\n"},
    };
    for (const Case& setting : settings) {
        SCOPED_TRACE(setting.value);
        program_run capped = run_with_setting(DDSOLVE_BIN, setting.value, cases);
        EXPECT_EQ(capped.run.status, 0);
        EXPECT_EQ(capped.err, setting.note);
        EXPECT_EQ(without_times(capped.run.out), without_times(plain.run.out));
    }
}

TEST(TableMemory, DdanalyseNotesAValueThatIsNoSizeBeforeItStarts) {
    program_run noted = run_with_setting(DDANALYSE_BIN, "2X", "/dev/null");
    EXPECT_EQ(noted.run.status, 1);  // the input ends at the first question
    EXPECT_EQ(noted.err, "ddanalyse: DD_TABLE_MEMORY=2X ignored: not a number of MiB, or of K, M or G (as 512M or 2G)\n");
}

}  // namespace
