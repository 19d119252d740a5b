/*
 * Checks how a count of hundredths splits into the fields of a time_of_day. The table steps over
 * each carry, such as 99 to 100 for a second. Hours run on past 23, so 24 * 360000 hundredths
 * gives hour 24 and not 0.
 */
#include <gtest/gtest.h>

#include "console/console.h"

namespace {

TEST(ConsoleClock, HundredthsSplitIntoFieldsWithHoursUnwrapped) {
    struct Case {
        unsigned long long hundredths;
        unsigned hour, min, sec, hund;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {99, 0, 0, 0, 99},
        {100, 0, 0, 1, 0},
        {6000, 0, 1, 0, 0},
        {(10 * 3600 + 59 * 60 + 59) * 100ULL + 90, 10, 59, 59, 90},
        {24 * 360000ULL, 24, 0, 0, 0},
        {(1000 * 3600 + 5) * 100ULL + 7, 1000, 0, 5, 7},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hundredths);
        time_of_day t = time_of_day_from_hundredths(test.hundredths);
        EXPECT_EQ(t.ti_hour, test.hour);
        EXPECT_EQ(t.ti_min, test.min);
        EXPECT_EQ(t.ti_sec, test.sec);
        EXPECT_EQ(t.ti_hund, test.hund);
    }
}

}  // namespace
