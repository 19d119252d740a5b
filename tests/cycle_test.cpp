/*
 * Checks the steps around one run of the program: reading the clock, taking and printing the
 * runtime, asking whether to go again, and clearing the search's global line and owners. Output
 * and answers go through the scripted console, so each screen case resets it and places the cursor
 * before the call. The expected rows are counted from that starting cursor.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "program/cycle.h"
#include "search/search.h"

namespace {

time_of_day at(unsigned hour, unsigned minute, unsigned second, unsigned hundredth) {
    time_of_day t{};
    t.ti_hour = hour;
    t.ti_min = minute;
    t.ti_sec = second;
    t.ti_hund = hundredth;
    return t;
}

TEST(Cycle, RuntimeIsPrintedInSecondsAndHundredths) {
    struct Case {
        time_of_day t1, t2;
        long hundredths;
        const char* printed;
    };
    // The difference is taken over all fields: from 10:59:59.90 to 11:00:00.15 is 25 hundredths.
    // Past midnight the hour is given as 24, since a wrapped 0 would make the second reading the
    // smaller one.
    const Case cases[] = {
        {at(10, 59, 59, 90), at(11, 0, 0, 15), 25, "0.25 seconds"},
        {at(3, 0, 0, 0), at(3, 0, 0, 5), 5, "0.05 seconds"},
        {at(3, 0, 50, 0), at(3, 1, 2, 34), 1234, "12.34 seconds"},
        {at(7, 8, 9, 10), at(7, 8, 9, 10), 0, "0.00 seconds"},
        {at(23, 59, 59, 99), at(24, 0, 0, 1), 2, "0.02 seconds"},  // past midnight
    };
    for (const Case& test : cases) {
        long runtime = runtime_between(test.t1, test.t2);
        EXPECT_EQ(runtime, test.hundredths);
        console_use_script("");
        move_cursor(1, 10);
        print_runtime(runtime);
        EXPECT_EQ(console_row(11).substr(0, 16), "The runtime was:");
        const std::string printed(test.printed);
        EXPECT_EQ(console_row(12).substr(0, printed.size() + 1), printed + " ");
        EXPECT_EQ(console_screen_row(), 13);
        EXPECT_EQ(console_screen_column(), 1);
    }
}

TEST(Cycle, ClockReadingsNeverGoBackwards) {
    time_of_day t1, t2;
    get_time(&t1);
    delay_ms(30);
    get_time(&t2);
    long runtime = runtime_between(t1, t2);
    // The delay is three hundredths. The lower bound leaves one for rounding, and the upper one,
    // five seconds, leaves room for a busy machine.
    EXPECT_GE(runtime, 2);
    EXPECT_LT(runtime, 500);
}

TEST(Cycle, AgainTakesYesAndEnterOnly) {
    struct Case {
        const char* keys;
        bool again;
    };
    // Arrow up and F1 arrive as a 0 followed by a second code, and must count as a no like any
    // ordinary key other than y, Y or Enter.
    const Case cases[] = {
        {"y", true}, {"Y", true}, {"\r", true},
        {"n", false}, {"\x1b", false}, {"7", false}, {"\x1b[A", false}, {"\x1bOP", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.keys);
        console_use_script(test.keys);
        move_cursor(1, 20);
        EXPECT_EQ(ask_again(), test.again);
        EXPECT_EQ(console_row(22).substr(0, 12), test.again ? "Again?  Yes " : "Again?      ");
        EXPECT_EQ(console_bell_count(), 1);
    }
}

TEST(Cycle, InitializeClearsTheLineAndTheOwners) {
    // card.list and owner are globals, so both are filled with nonzero values first; otherwise
    // zeros left from program start would pass.
    for (int i = 0; i < 64; i++) {
        card.list[i] = 5;
        owner[i] = 3;
    }
    initialize();
    for (int i = 0; i < 64; i++) {
        EXPECT_EQ(card.list[i], 0);
        EXPECT_EQ(owner[i], 0);
    }
}

}  // namespace
