/*
 * Checks the text print_hand writes for one hand. Each case fills 13 slots, prints them and
 * compares the whole screen with the expected rows, so stray output elsewhere fails too. A last
 * test prints inside a window placed away from the screen's corner.
 */
#include "dialogue/dialogue.h"
#include "dialogue_support.h"

using namespace dialogue_test;

namespace {

struct print_hand_case {
    const char* name;
    std::vector<int> slots;  // the hand's 13 slots, the rest 0
    int j;
    int mode;
    std::vector<std::string> rows;  // what rows 1.. show, from column 1
};
void PrintTo(const print_hand_case& c, std::ostream* os) { *os << c.name; }

// Spades A K 7, hearts Q J T 2, no diamonds, clubs 9 6.
const std::vector<int> sample = {1, 2, 8, 19, 20, 21, 29, 54, 57};

}  // namespace

class PrintHand : public ::testing::TestWithParam<print_hand_case> {};

TEST_P(PrintHand, WritesEachCardInTheRowBeingWrittenWhenItIsMet) {
    const print_hand_case& t = GetParam();
    start_script("");
    signed char slots[13] = {};
    // Slots past the end of the list keep the zero they were initialized with.
    for (std::size_t k = 0; k < t.slots.size(); k++) slots[k] = static_cast<signed char>(t.slots[k]);
    print_hand(slots, t.j, t.mode);
    screen expected;
    for (std::size_t r = 0; r < t.rows.size(); r++) expected.put(1, static_cast<int>(r) + 1, t.rows[r]);
    EXPECT_EQ(console_screen_text(), expected.text());
    EXPECT_EQ(console_screen_column(), 1);
    // The cursor ends on the row below the last one written, ready for further output.
    EXPECT_EQ(console_screen_row(), static_cast<int>(t.rows.size()) + 1);
}

// In spade_after_heart the slots are 17, 1, 33: the heart ace opens the H row, and the spade ace
// met next stays there, giving "AA", because rows are never gone back to. With j at 4 only 1, 2, 8
// and 19 are seen, so hearts show just the Q.
INSTANTIATE_TEST_SUITE_P(
    LayoutDisplay, PrintHand,
    ::testing::Values(
        print_hand_case{"four_rows", sample, 9, 4, {"   S: AK7", "   H: QJT2", "   D: ", "   C: 96"}},
        print_hand_case{"one_line", sample, 9, 1, {" S: AK7 H: QJT2 D:  C: 96"}},
        print_hand_case{"any_other_mode_is_four_rows", sample, 9, 0, {"   S: AK7", "   H: QJT2", "   D: ", "   C: 96"}},
        print_hand_case{"slots_beyond_j_unseen", sample, 4, 4, {"   S: AK7", "   H: Q", "   D: ", "   C: "}},
        print_hand_case{"j_zero", sample, 0, 4, {"   S: ", "   H: ", "   D: ", "   C: "}},
        print_hand_case{"empty_hand", {}, 13, 4, {"   S: ", "   H: ", "   D: ", "   C: "}},
        print_hand_case{"spade_after_heart", {17, 1, 33}, 3, 4, {"   S: ", "   H: AA", "   D: A", "   C: "}}),
    [](const ::testing::TestParamInfo<print_hand_case>& param_info) { return param_info.param.name; });

TEST(LayoutDisplay, RowsStartAtTheWindowsLeftColumn) {
    start_script("");
    set_window(46, 13, 80, 25);
    signed char slots[13] = {4, 49, 50};
    print_hand(slots, 3, 4);
    // Back to the full screen before the comparison, whose positions count from the screen's
    // corner.
    set_window(1, 1, 80, 25);
    screen expected;
    expected.put(46, 13, "   S: J").put(46, 14, "   H: ").put(46, 15, "   D: ").put(46, 16, "   C: AK");
    EXPECT_EQ(console_screen_text(), expected.text());
}
