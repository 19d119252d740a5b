// The progress display rewrites only the rows of the tricks that changed; the
// screen and the cursor must be exactly what rewriting it whole every time
// leaves, in any text window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "program/progress_display.h"
#include "search/search.h"
#include "search_support.h"

namespace {

struct window {
    const char* name;
    int left, top, right, bottom;
};

std::string screen_and_cursor() {
    std::string text;
    for (int row = 1; row <= screen_rows; row++) text += console_row(row) + "\n";
    return text + "cursor " + std::to_string(console_screen_column()) + "," + std::to_string(console_screen_row());
}

// Lines of 16 cards (the display of a deal of 10 cards per hand): the first
// line, then lines that differ from the one before in the last card, in an
// early trick, in no card, and in the first card.
std::vector<std::vector<int>> displayed_lines() {
    std::vector<int> line;
    for (int i = 0; i < 16; i++) line.push_back(1 + i % 13 + 16 * (i / 13));
    std::vector<std::vector<int>> lines = {line};
    line[15] = 40;
    lines.push_back(line);
    line[5] = 50;
    line[14] = 51;
    lines.push_back(line);
    lines.push_back(line);
    line[0] = 33;
    lines.push_back(line);
    return lines;
}

TEST(SearchProgress, RewritingOnlyChangedTricksLeavesTheScreenOfAWholeRewrite) {
    const window windows[] = {
        {"whole screen", 1, 1, 80, 25},
        {"heading wraps", 1, 1, 20, 25},
        {"heading fills its row", 1, 1, 24, 25},
        {"rows scroll", 1, 1, 80, 7},
        {"offset window", 5, 3, 60, 20},
    };
    const int card_n = 15;
    for (const window& w : windows) {
        SCOPED_TRACE(w.name);
        std::vector<std::string> expected;
        console_use_script("");
        set_window(w.left, w.top, w.right, w.bottom);
        for (const std::vector<int>& line : displayed_lines()) {
            for (int i = 0; i <= card_n; i++) card.list[i] = static_cast<signed char>(line[i]);
            move_cursor(1, 5);
            console_write("Now playing trick one as");
            print_line_of_play(card.list, card_n + 1);
            expected.push_back(screen_and_cursor());
        }
        console_use_script("");
        set_window(w.left, w.top, w.right, w.bottom);
        forget_progress_display();
        size_t k = 0;
        for (const std::vector<int>& line : displayed_lines()) {
            for (int i = 0; i <= card_n; i++) card.list[i] = static_cast<signed char>(line[i]);
            show_progress(card.list, card_n + 1);
            EXPECT_EQ(screen_and_cursor(), expected[k]) << "after display " << k;
            k++;
        }
    }
}

}  // namespace
