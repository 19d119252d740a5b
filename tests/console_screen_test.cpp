/*
 * Runs short scripts of output, window and cursor calls against the in-memory 80x25 screen and
 * compares rows, cursor and bell count with what a text console would show. The table cases are
 * lists of Step values, replayed in order by one switch. Screen, window, cursor and bells are
 * global state, so console_use_script comes first to reset them. Later tests cover window
 * coordinates, the text dump of the screen and the reset itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"

namespace {

// Each case starts from a fresh screen, runs its steps and checks the rows it
// names (each compared with trailing blanks trimmed) and the cursor.
struct Step {
    enum { write, format, stdout_text, window, clear, move, del } kind;
    const char* text;
    // Their meaning depends on kind: left, top, right, bottom for a window, column and row for a
    // move, and the number to print in a for format. Unused ones are 0.
    int a, b, c, d;
};

struct Row {
    int row;
    std::string text;
};

struct Case {
    const char* name;
    std::initializer_list<Step> steps;
    std::initializer_list<Row> rows;
    int column, row;  // cursor in screen coordinates
    int bells;
};

std::string trimmed(int row) {
    std::string text = console_row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

Step w(const char* text) { return {Step::write, text, 0, 0, 0, 0}; }
Step fmt(const char* text, int number) { return {Step::format, text, number, 0, 0, 0}; }
Step out(const char* text) { return {Step::stdout_text, text, 0, 0, 0, 0}; }
Step win(int l, int t, int r, int b) { return {Step::window, nullptr, l, t, r, b}; }
Step cls() { return {Step::clear, nullptr, 0, 0, 0, 0}; }
Step at(int x, int y) { return {Step::move, nullptr, x, y, 0, 0}; }
Step del() { return {Step::del, nullptr, 0, 0, 0, 0}; }

const std::string x80(80, 'x');

TEST(ConsoleScreen, ModelCases) {
    // Wrapping stays inside the window. With columns 3 to 6 and rows 1 to 3, fourteen letters make
    // abcd, efgh, ijkl, mn; the fourth line scrolls abcd out, and the cursor ends in screen column
    // 5. A line feed in console_write keeps the column, while in stdout_write it goes to the
    // window's left edge. That is why "\ncard" after "next" starts in column 5.
    const Case cases[] = {
        {"line feed keeps the column, return goes to the left", {w("ab\ncd\r\nef")}, {{1, "ab"}, {2, "  cd"}, {3, "ef"}}, 3, 3, 0},
        {"bell takes no place", {w("a\ab\a\a")}, {{1, "ab"}}, 3, 1, 3},
        {"wrap at the right edge of the screen", {at(79, 1), w("abc")}, {{1, std::string(78, ' ') + "ab"}, {2, "c"}}, 2, 2, 0},
        {"a full row leaves the cursor on the next row", {w(x80.c_str())}, {{1, x80}, {2, ""}}, 1, 2, 0},
        {"scroll at the bottom of the screen", {w("top"), at(1, 25), w("last\r\nnew")}, {{1, ""}, {24, "last"}, {25, "new"}}, 4, 25, 0},
        {"wrap and scroll inside a window",
         {w("0123456789"), at(1, 2), w("0123456789"), at(1, 3), w("0123456789"), win(3, 1, 6, 3), w("abcdefghijklmn")},
         {{1, "01efgh6789"}, {2, "01ijkl6789"}, {3, "01mn  6789"}}, 5, 3, 0},
        {"window output moves relative to the window", {win(11, 5, 20, 8), at(2, 3), w("hi\r\n!")}, {{7, "           hi"}, {8, "          !"}}, 12, 8, 0},
        {"clear blanks only the window", {w("aaaaaaaa\r\nbbbbbbbb"), win(3, 1, 5, 1), cls()}, {{1, "aa   aaa"}, {2, "bbbbbbbb"}}, 3, 1, 0},
        {"window that does not fit is ignored",
         {at(5, 5), win(0, 1, 10, 10), win(1, 1, 81, 10), win(1, 1, 10, 26), win(10, 1, 9, 5), win(1, 6, 10, 5), w("z")},
         {{5, "    z"}}, 6, 5, 0},
        {"move outside the window is ignored",
         {win(5, 5, 10, 10), at(2, 2), at(0, 1), at(7, 1), at(1, 7), at(1, 0), w("m")}, {{6, "     m"}}, 7, 6, 0},
        {"delete line pulls the rows below up",
         {w("r1\r\nr2\r\nr3"), at(1, 25), w("r25"), at(2, 2), del()}, {{1, "r1"}, {2, "r3"}, {24, "r25"}, {25, ""}}, 2, 2, 0},
        {"delete line inside a window keeps the rest of the row",
         {w("aaaa\r\nbbbb\r\ncccc"), win(2, 1, 3, 3), del()}, {{1, "abba"}, {2, "bccb"}, {3, "c  c"}}, 2, 1, 0},
        {"standard output: line feed goes to the left column",
         {at(5, 3), out("\nInput\nnext"), w("\ncard")}, {{4, "Input"}, {5, "next"}, {6, "    card"}}, 9, 6, 0},
        {"standard output in a window returns to its left column",
         {win(41, 2, 60, 10), out("one\ntwo\a")}, {{2, std::string(40, ' ') + "one"}, {3, std::string(40, ' ') + "two"}},
         44, 3, 1},
        {"printf formats at the cursor", {fmt("There are %d first tricks\r\n", 7)}, {{1, "There are 7 first tricks"}}, 1, 2, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // An empty script is enough here, as no keys are read; the call is made for its reset.
        // Without it a case would inherit the window, text and bells of the one before.
        console_use_script("");
        for (const Step& step : test.steps) {
            switch (step.kind) {
            case Step::write: console_write(step.text); break;
            case Step::format: console_printf(step.text, step.a); break;
            case Step::stdout_text: stdout_write(step.text); break;
            case Step::window: set_window(step.a, step.b, step.c, step.d); break;
            case Step::clear: clear_window(); break;
            case Step::move: move_cursor(step.a, step.b); break;
            case Step::del: delete_line(); break;
            }
        }
        for (const Row& row : test.rows) EXPECT_EQ(trimmed(row.row), row.text) << "row " << row.row;
        EXPECT_EQ(console_screen_column(), test.column);
        EXPECT_EQ(console_screen_row(), test.row);
        EXPECT_EQ(console_bell_count(), test.bells);
    }
}

TEST(ConsoleScreen, CursorIsReadInWindowCoordinates) {
    console_use_script("");
    // Setting a window puts the cursor in its top left cell, which counts as 1, 1. This window is
    // 20 columns by 10 rows, so its last cell 20, 10 is screen cell 21 + 19, 3 + 9, or 40, 12.
    set_window(21, 3, 40, 12);
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 1);
    move_cursor(20, 10);
    EXPECT_EQ(cursor_column(), 20);
    EXPECT_EQ(cursor_row(), 10);
    EXPECT_EQ(console_screen_column(), 40);
    EXPECT_EQ(console_screen_row(), 12);
}

TEST(ConsoleScreen, ScreenTextIsTwentyFiveTrimmedRows) {
    console_use_script("");
    console_write("North   ");
    move_cursor(80, 25);
    console_put('!');  // the last cell scrolls the screen
    std::string expected;
    // Writing the last cell scrolls at once: "North" leaves from row 1, the mark moves up to row
    // 24, and rows 1 to 23 and 25 are blank. A blank row is still a bare line feed in the text.
    for (int row = 1; row <= 23; row++) expected += "\n";
    expected += std::string(79, ' ') + "!\n\n";
    EXPECT_EQ(console_screen_text(), expected);
}

TEST(ConsoleScreen, ScriptStartsFromABlankScreen) {
    console_use_script("");
    // Leaves a small window, some text and a bell behind, so that the second console_use_script
    // has something of each to reset.
    set_window(5, 5, 10, 10);
    console_write("old\a");
    console_use_script("");
    EXPECT_EQ(console_screen_text(), std::string(25, '\n'));
    EXPECT_EQ(console_bell_count(), 0);
    // A move outside the window is ignored, so reaching 80, 25 proves that the old window of
    // columns 5 to 10 is gone.
    move_cursor(80, 25);
    EXPECT_EQ(console_screen_column(), 80);  // the whole screen is the window again
    EXPECT_EQ(console_screen_row(), 25);
}

}  // namespace
