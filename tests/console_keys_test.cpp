/*
 * Drives the console's input side from scripted bytes and compares the key codes, edited lines and
 * screen contents that result. console_use_script supplies the bytes, read_key turns them into
 * codes, and read_line builds on the keys while echoing at the cursor. The console's state belongs
 * to the process, so each test sets its own script, and those that look at the echo place the
 * cursor first. Tests of input running out use a child process, because the program exits there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "console/console.h"

namespace {

struct ScriptEnded {};
// Leaving by exception is what gets keys_of out of its endless loop: read_key has no return value
// that means the end.
[[noreturn]] void throw_at_end() { throw ScriptEnded{}; }

// Every key code the script yields before it runs out.
std::vector<int> keys_of(const char* script) {
    console_use_script(script);
    console_on_end_of_input(throw_at_end);
    std::vector<int> keys;
    try {
        for (;;) keys.push_back(read_key());
    } catch (const ScriptEnded&) {
    }
    // The handler is shared by the whole process; left in place, it would throw in later tests
    // where running out of input has to exit.
    console_on_end_of_input(nullptr);
    return keys;
}

TEST(ConsoleKeys, BytesToKeyCodes) {
    struct Case {
        const char* bytes;
        std::vector<int> keys;
    };
    // A key without a character of its own takes two read_key calls, 0 and then a code: "\x1b[A"
    // gives 0, 72. Where a letter follows \x1b directly the literal is split, since "\x1ba" would
    // be read as one hex escape. In "\r\r\n\n" the middle two bytes make one Enter, hence three
    // 13s.
    const Case cases[] = {
        {"aZ7 ", {'a', 'Z', '7', ' '}},
        {"\r", {13}},
        {"\n", {13}},
        {"\r\n", {13}},
        {"\r\r\n\n", {13, 13, 13}},
        {"\n\r", {13, 13}},
        {"\b\x7f", {8, 8}},
        {"\x1b", {27}},
        {"\x1b" "a", {27, 'a'}},
        {"\x1b\x1b[A", {27, 0, 72}},
        {"\x1b\r", {27, 13}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {0, 71, 0, 79, 0, 71, 0, 79}},
        {"\x1bOA\x1bOD", {0, 72, 0, 75}},
        {"\x1b[1;5A\x1b[1;2D", {0, 72, 0, 75}},
        {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~", {0, 71, 0, 82, 0, 83, 0, 79, 0, 73, 0, 81}},
        {"\x1b[3;5~S", {0, 83, 'S'}},
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
        {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~", {0, 59, 0, 63, 0, 64, 0, 68}},
        {"\x1b[23~\x1b[24~", {0, 133, 0, 134}},
        {"\x1b[1;2P\x1bO5Q", {0, 59, 0, 60}},
        {"\x1b[[A\x1b[[E", {0, 59, 0, 63}},
        {"\x1b[99~\x1b[Z\x1bOx", {0, 1, 0, 1, 0, 1}},
        {"\x1b[", {0, 1}},
        {"\x1b[A", {0, 72}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(test.bytes)));
        EXPECT_EQ(keys_of(test.bytes), test.keys);
    }
}

// Input that stops is a failure unless the program has said that an end
// is normal where it waits.
TEST(ConsoleKeys, EndOfScriptEndsTheProgramWithTheStatusSet) {
    // -1 stands for no status set, and then 1 is expected. The first read_key takes the y, the
    // second meets the end; status 3 would mean that it had returned instead.
    for (int status : {-1, 0, 1}) {
        SCOPED_TRACE(status);
        EXPECT_EXIT(
            {
                if (status >= 0) console_set_end_of_input_status(status);
                console_use_script("y");
                read_key();
                read_key();
                std::exit(3);
            },
            testing::ExitedWithCode(status == 0 ? 0 : 1), "");
    }
}

TEST(ConsoleKeys, NoKeysBeforeTheConsoleIsUsed) {
    // Code run without a started console sees end of input at once.
    EXPECT_EXIT(
        {
            console_write("written to memory only");
            read_key();
            std::exit(3);
        },
        testing::ExitedWithCode(1), "");
}

struct LineCase {
    const char* keys;
    // Passed to read_line as the buffer size, ending NUL included: size 3 keeps two characters.
    int size;
    std::string line;
    std::string echo;  // row 3 from column 11, trailing blanks trimmed
};

TEST(ConsoleKeys, ReadLine) {
    const std::string long_line(140, '7');
    // With size 3, "ab\bcd" gives "ac": the backspace frees a place for c, and d finds the line
    // full again.
    const LineCase cases[] = {
        {"12\r", 130, "12", "12"},
        {"12\n", 130, "12", "12"},
        {"1x\b\b3\x7f" "45\r", 130, "45", "45"},
        {"\b\b9\r", 130, "9", "9"},
        {"\r", 130, "", ""},
        {"\x1b[D5\x1b\x1bOP6\t\r", 130, "56", "56"},
        {"abcd\r", 3, "ab", "ab"},
        {"ab\bcd\r", 3, "ac", "ac"},
    };
    for (const LineCase& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(test.keys)));
        console_use_script(test.keys);
        move_cursor(11, 3);
        char buffer[130];
        read_line(buffer, test.size);
        EXPECT_EQ(std::string(buffer), test.line);
        // Columns count from 1, so column 11 is index 10. For an all-blank rest find_last_not_of
        // gives npos, and npos + 1 wraps to 0, which erases the whole string.
        std::string echo = console_row(3).substr(10);
        echo.erase(echo.find_last_not_of(' ') + 1);
        EXPECT_EQ(echo, test.echo);
        EXPECT_EQ(console_screen_column(), 11 + static_cast<int>(test.echo.size()));
    }
}

TEST(ConsoleKeys, ReadLineKeepsAtMost129CharactersAndDropsTheRest) {
    // 125 ones and 2345 make the 129 characters that fit before the NUL; 6789 must vanish from
    // both buffer and echo.
    std::string keys = std::string(125, '1') + "2345" + "6789" + "\r" + "n";
    console_use_script(keys.c_str());
    move_cursor(1, 25);
    char buffer[131];
    buffer[129] = buffer[130] = 'G';  // guards: only buffer[0..129] may change
    read_line(buffer, 130);
    EXPECT_EQ(std::string(buffer), std::string(125, '1') + "2345");
    EXPECT_EQ(buffer[130], 'G');
    // The echo wraps and scrolls; only what was kept shows.
    EXPECT_EQ(console_row(24), std::string(80, '1'));
    // Of the 125 ones 80 fill the first row, which scrolls up to row 24; 45 ones, 4 digits and 31
    // blanks make up row 25.
    EXPECT_EQ(console_row(25), std::string(45, '1') + "2345" + std::string(31, ' '));
    EXPECT_EQ(read_key(), 'n');  // the Enter ended the line, nothing more was read
}

TEST(ConsoleKeys, BackspaceAcrossAWrappedEcho) {
    console_use_script("abc\b\b\r");
    // From column 79 the a and b fill row 1 and the c lands on row 2, so the first backspace has
    // to step back over the row's end.
    move_cursor(79, 1);
    char buffer[130];
    read_line(buffer, 130);
    EXPECT_EQ(std::string(buffer), "a");
    EXPECT_EQ(console_row(1).substr(78), "a ");
    EXPECT_EQ(console_row(2)[0], ' ');
    EXPECT_EQ(console_screen_column(), 80);
    EXPECT_EQ(console_screen_row(), 1);
}

TEST(ConsoleKeys, ScanFirstInt) {
    struct Case {
        const char* text;
        bool found;
        int value;
    };
    const Case cases[] = {
        {"7", true, 7},
        {"  \t13", true, 13},
        {"-4", true, -4},
        {"+5", true, 5},
        {"12abc", true, 12},
        {"007", true, 7},
        {"3 4", true, 3},
        {"", false, 0},
        {"   ", false, 0},
        {"abc12", false, 0},
        {"- 3", false, 0},
        {"+", false, 0},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", true, INT_MAX},
        {"-2147483649", true, INT_MIN},
        {"99999999999999999999999999", true, INT_MAX},
        {"-99999999999999999999999999", true, INT_MIN},
        {"65536", true, 65536},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        // A value no case expects, to show that the variable is left untouched when no number is
        // found.
        int value = -99;
        EXPECT_EQ(scan_first_int(test.text, &value), test.found);
        EXPECT_EQ(value, test.found ? test.value : -99);
    }
}

TEST(ConsoleKeys, UpcaseChangesOnlyLetters) {
    // Runs through negative char values too, which must pass unchanged; 'a', 97, becomes 65.
    for (int code = -128; code < 128; code++) {
        char ch = static_cast<char>(code);
        char expected = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : ch;
        EXPECT_EQ(upcase(ch), expected) << code;
    }
}

}  // namespace
