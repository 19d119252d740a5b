// A case analysed as the interactive program analyses it, with the full
// search forced or not: the report as one line, the screen it leaves with
// the cursor, the count, and whether exact values gave it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "program/processing.h"
#include "scoped_setting.h"
#include "search/exact_line.h"
#include "search/search.h"
#include "search_support.h"

struct outcome {
    std::string report;
    std::string screen;
    int north;
    bool exact;
};

inline outcome analyse_as_program(const case_deal& deal, bool full_search) {
    console_use_script("");
    set_up_case(deal);
    position_snapshot before = take_snapshot();
    report result;
    {
        scoped_setting<bool> forced(full_search_forced, full_search);
        result = processing();
    }
    EXPECT_TRUE(position_unchanged(before));
    char text[512];
    format_report(result, text, sizeof text);
    std::string screen;
    for (int row = 1; row <= screen_rows; row++) screen += console_row(row) + "\n";
    screen += "cursor " + std::to_string(console_screen_column()) + "," + std::to_string(console_screen_row());
    return {text, screen, result.tricks_north, result.exact};
}

inline bool goals_met(const case_deal& deal, int north) {
    return north >= deal.goal_ns && deal.n_cards - north >= deal.goal_ew;
}

