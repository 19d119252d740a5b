// Helpers shared by the dialogue tests: the scripted keyboard, expected
// screens built by column and row, and a scratch directory for the deal file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "deal/deal.h"
#include "deal/deal_preparation.h"
#include "dialogue/dialogue.h"
#include "temp_folder.h"

namespace dialogue_test {

// Thrown when the script has no key left for the code under test.
struct script_ended {};

inline void throw_script_ended() { throw script_ended{}; }

// Blank screen, whole-screen window, these keys; no message pending and an
// empty deal, as at the start of an analysis.
inline void start_script(const std::string& keys) {
    static std::string held;
    held = keys;
    console_use_script(held.c_str());
    console_on_end_of_input(throw_script_ended);
    error_msg = 0;
    deal_reset();
}

// Runs code until it returns or the script runs dry; true when it returned.
template <typename F>
bool run_until_keys_run_out(F code) {
    try {
        code();
        return true;
    } catch (const script_ended&) {
        return false;
    }
}

// One row as console_row gives it: the text, then blanks to column 80.
inline std::string padded(const std::string& text) { return text + std::string(screen_columns - text.size(), ' '); }

// An 80 by 25 screen written by hand: text placed at screen columns and rows.
class screen {
public:
    screen() : rows_(screen_rows, std::string(screen_columns, ' ')) {}

    screen& put(int column, int row, const std::string& text) {
        rows_.at(row - 1).replace(column - 1, text.size(), text);
        return *this;
    }

    // The same form as console_screen_text: trailing blanks trimmed.
    std::string text() const {
        std::string all;
        for (const std::string& row : rows_) {
            all += row.substr(0, row.find_last_not_of(' ') + 1);
            all += '\n';
        }
        return all;
    }

private:
    std::vector<std::string> rows_;
};

// Normalises a captured screen: trailing blanks trimmed, exactly 25 rows.
inline std::string normalise_screen(const std::string& captured) {
    std::vector<std::string> rows;
    std::string::size_type start = 0;
    while (start < captured.size() && rows.size() < screen_rows) {
        auto end = captured.find('\n', start);
        if (end == std::string::npos) end = captured.size();
        rows.push_back(captured.substr(start, end - start));
        start = end + 1;
    }
    rows.resize(screen_rows);
    std::string all;
    for (const std::string& row : rows) {
        auto last = row.find_last_not_of(' ');
        all += last == std::string::npos ? "" : row.substr(0, last + 1);
        all += '\n';
    }
    return all;
}

// A three-card deal with voids:
//   North S A K, H A       East S Q, H K, D A
//   South S J, C A K       West H Q, D K, C Q
const std::string small_deal_keys = std::string("n3\r") + "AK\rA" + "Q\rK\rA" + "J\r\r\rAK" + "\rQ\rK\rQ";
const int small_deal[52] = {1, 2, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    //
                            3, 18, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   //
                            4, 49, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   //
                            19, 34, 51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Texts of the dialogue as they stand on the screen (trailing blanks trimmed).
const char layout_help[] = "Enter < Y > or < Enter > for yes,any other key > for no";
const char layout_question[] = "Is the layout correct?";
const char source_question[] = "Use the data from the last run?";

// One player's block of the layout as the user sees it: the suit lengths and
// the four suit rows' cards.
struct hand_block {
    const char* lengths;
    const char* spades;
    const char* hearts;
    const char* diamonds;
    const char* clubs;
};

// The four blocks at their places, and the completion note from note_row.
inline screen layout_screen(int note_row, const hand_block& north, const hand_block& west, const hand_block& east,
                            const hand_block& south) {
    screen s;
    s.put(1, note_row, "All Hands have been ").put(1, note_row + 1, "entered properly");
    auto put_block = [&s](int left, int top, const char* name, const hand_block& b) {
        s.put(left, top, std::string("    ") + name).put(left, top + 1, std::string("    ") + b.lengths);
        s.put(left, top + 2, std::string("   S: ") + b.spades).put(left, top + 3, std::string("   H: ") + b.hearts);
        s.put(left, top + 4, std::string("   D: ") + b.diamonds).put(left, top + 5, std::string("   C: ") + b.clubs);
    };
    put_block(46, 1, "North", north);
    put_block(32, 7, "West", west);
    put_block(61, 7, "East", east);
    put_block(46, 13, "South", south);
    return s;
}

inline screen small_deal_layout(int note_row) {
    return layout_screen(note_row, {"2-1-0-0", "AK", "A", "", ""}, {"0-1-1-1", "", "Q", "K", "Q"},
                         {"1-1-1-0", "Q", "K", "A", ""}, {"1-0-0-2", "J", "", "", "AK"});
}

// Runs the test in a directory of its own, so the deal file of one test is
// never seen by another running at the same time.
class scratch_directory_test : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        directory_ = make_test_subfolder("dialogue");
        ASSERT_FALSE(directory_.empty());
        std::filesystem::current_path(directory_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }

    static void write_text_file(const std::string& name, const std::string& text) {
        std::FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    static std::string read_text_file(const std::string& name) {
        std::string text;
        std::FILE* file = std::fopen(name.c_str(), "rb");
        if (file == nullptr) return text;
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        std::fclose(file);
        return text;
    }

    std::filesystem::path previous_;
    std::filesystem::path directory_;
};

}  // namespace dialogue_test
