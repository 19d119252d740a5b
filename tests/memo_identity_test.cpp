// The memo of the search changes nothing: with the table on and off every
// case gives the same first tricks, count and printed line, the search
// leaves the same cards in the whole line of play, and the progress display's
// last write, which the final screen shows where the report is short, is the
// same.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "program/processing.h"
#include "random_deals.h"
#include "scoped_setting.h"
#include "search/exact_line.h"
#include "search/search.h"
#include "search/transposition_table.h"
#include "search_support.h"

namespace {

struct outcome {
    std::string report;
    std::string line;  // every position of card.list the deal has
    std::string screen;
    unsigned long long calls;
};

// Through the interactive driver, so that the progress display is compared too.
outcome run_case(const case_deal& deal, bool with_table) {
    scoped_setting<bool> full_search(full_search_forced, true);
    scoped_setting<bool> table(use_transposition_table, with_table);
    console_use_script("");
    set_up_case(deal);
    position_snapshot before = take_snapshot();
    search_calls = 0;
    report result = processing();
    EXPECT_TRUE(position_unchanged(before));
    char text[512];
    format_report(result, text, sizeof text);
    std::string screen;
    for (int row = 1; row <= screen_rows; row++) screen += console_row(row) + "\n";
    return {text, std::string(reinterpret_cast<const char*>(result.line), 4 * static_cast<size_t>(deal.n_cards)),
            screen, search_calls};
}

// The search calls saved by the table.
unsigned long long expect_same_with_and_without_table(const case_deal& deal) {
    outcome on = run_case(deal, true);
    outcome off = run_case(deal, false);
    EXPECT_EQ(on.report, off.report);
    EXPECT_EQ(on.line, off.line) << "the line of play beyond the printed part";
    EXPECT_EQ(on.screen, off.screen);
    EXPECT_LE(on.calls, off.calls);
    return off.calls - on.calls;
}

class ReferenceCases : public testing::TestWithParam<file_part> {};

TEST_P(ReferenceCases, SameReportWithAndWithoutTheTable) {
    std::vector<reference_case> cases = cases_of(GetParam());
    for (const reference_case& rc : cases) {
        SCOPED_TRACE(rc.text);
        expect_same_with_and_without_table(parse_case(rc.text));
    }
    EXPECT_FALSE(cases.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceCases,
                         testing::ValuesIn(parts_of({{"lines_zero.txt", 1},
                                                     {"lines_goals.txt", 1},
                                                     {"dd_small.txt", 8},
                                                     {"dd_goals.txt", 4}})),
                         file_part_name);

// Random deals of n cards per hand, from a seed of their own: every other one
// with goals 0 0, the rest with goals drawn from 0 to n.
struct deal_set {
    int n;
    int n_deals;
};

void PrintTo(const deal_set& set, std::ostream* os) { *os << set.n_deals << " deals of " << set.n << " cards"; }

class RandomDeals : public testing::TestWithParam<deal_set> {};

TEST_P(RandomDeals, SameReportWithAndWithoutTheTable) {
    const deal_set& set = GetParam();
    deal_stream deals{static_cast<std::uint64_t>(1000 + set.n)};
    unsigned long long saved = 0;
    for (int i = 0; i < set.n_deals; i++) {
        case_deal deal = deals.deal(set.n, i % 2 == 1);
        SCOPED_TRACE(case_text(deal));
        saved += expect_same_with_and_without_table(deal);
        if (HasFailure()) return;
    }
    // From three tricks on a position can be reached again: the table is used.
    if (set.n >= 4) {
        EXPECT_GT(saved, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(CardsPerHand, RandomDeals,
                         testing::Values(deal_set{2, 600}, deal_set{3, 600}, deal_set{4, 500}, deal_set{5, 500},
                                         deal_set{6, 400}, deal_set{7, 300}, deal_set{8, 100}),
                         [](const testing::TestParamInfo<deal_set>& param_info) {
                             std::string name = "n";
                             name += std::to_string(param_info.param.n);
                             return name;
                         });

// A search that has stored more entries than its part of the table holds
// doubles the part, taking the entries along; the reports stay the same.
TEST(TableGrowth, SameReportFromATableThatGrows) {
    deal_stream deals{2024};
    int grown = 0;
    for (int i = 0; i < 40; i++) {
        case_deal deal = deals.deal(7 + i % 2, i % 2 == 1);
        SCOPED_TRACE(case_text(deal));
        outcome on;
        int bits_after;
        {
            scoped_setting<int> small_part(first_table_part_bits, 3);
            on = run_case(deal, true);
            bits_after = table_part_bits();
        }
        outcome off = run_case(deal, false);
        EXPECT_EQ(on.report, off.report);
        EXPECT_EQ(on.line, off.line);
        EXPECT_EQ(on.screen, off.screen);
        if (bits_after > 3) grown++;
        if (HasFailure()) return;
    }
    EXPECT_GE(grown, 20);
}

// Positions beyond a few tricks left are kept in the long form of entry;
// with the short form's limit lowered, small deals use both forms.
TEST(TableForms, SameReportWithLongEntries) {
    deal_stream deals{77};
    for (int limit : {0, 3}) {
        scoped_setting<int> short_limit(short_entry_tricks_in_use, limit);
        for (int i = 0; i < 150; i++) {
            case_deal deal = deals.deal(4 + i % 5, i % 2 == 1);
            SCOPED_TRACE(case_text(deal));
            expect_same_with_and_without_table(deal);
            if (HasFailure()) break;
        }
    }
}

// The progress display's last write, and how many there were, through a hook
// of the test's own.
std::string last_display;
int display_writes = 0;

void record_display(const signed char* line, int n_cards) {
    last_display = card_names(line, n_cards);
    display_writes++;
}

struct display_run {
    std::string last;  // empty when never written
    int writes;
    report result;
};

display_run run_with_display(const case_deal& deal, bool with_table) {
    scoped_setting<bool> full_search(full_search_forced, true);
    scoped_setting<bool> table(use_transposition_table, with_table);
    last_display.clear();
    display_writes = 0;
    install_analysis_hooks({nullptr, record_display});
    report result = analyse(deal, deal.goals_of());
    install_analysis_hooks({});
    return {last_display, display_writes, result};
}

// Rows of the display (from row 6 on, one a trick) that the driver's report
// (from row 6: the count, "Cards Played =", then a row a trick) leaves.
bool display_rows_visible(const case_deal& deal, const display_run& run) {
    return run.writes > 0 && 8 + run.result.line_length / 4 <= 5 + deal.n_cards - 6;
}

// A hit of the table plays none of its subtree's cards; the display's last
// write, and whether there was any, must still be the search's without the
// table, and so must the driver's final screen.
TEST(TableDisplay, SameLastDisplayWriteWithAndWithoutTheTable) {
    int stood_for = 0;
    int visible = 0;
    int marked = 0;
    for (const display_case& dc : display_deals()) {
        SCOPED_TRACE(case_text(dc.deal));
        display_run on = run_with_display(dc.deal, true);
        display_run off = run_with_display(dc.deal, false);
        EXPECT_EQ(on.last, off.last);
        EXPECT_EQ(on.writes > 0, off.writes > 0);
        // Hits stood for writes of their subtrees, which the display missed.
        if (on.writes < off.writes) stood_for++;
        expect_same_with_and_without_table(dc.deal);
        EXPECT_EQ(display_rows_visible(dc.deal, on), dc.rows_visible);
        if (display_rows_visible(dc.deal, off)) visible++;
        if (dc.rows_visible) marked++;
        if (HasFailure()) return;
    }
    EXPECT_GE(stood_for, 10);
    EXPECT_EQ(visible, marked);
    EXPECT_GE(marked, 3);
}

// West leads at no trumps, North-South's goal of 12 falls at once: the line
// printed has 2 tricks, and the display's last two tricks stay on rows 11 and
// 12. The search without the table (12 s, too slow to run here) writes last
// the line below; the table's hits had left an older one.
TEST(TableDisplay, TheRowsLeftByAShortReportShowTheSearchsLastLine) {
    case_deal deal =
        parse_case("W N 12 0 72.AKQ8.KJ63.J93 AQJ43.J5.Q87.KQ8 T98.T6.AT9542.AT K65.97432..76542");
    display_run on = run_with_display(deal, true);
    EXPECT_EQ(on.last, "SK,S7,S4,ST,S6,S2,S3,S9,HT,H9,HA,HJ,HK,H5,H6,H7,HQ,SA,CT,H4,H8,SQ,S8,H3,DK,DQ,D2,S5");
    outcome screen = run_case(deal, true);
    EXPECT_EQ(screen.report, "first_tricks=60 north=0 line=SK,S2,S4,ST,S6,S7,SA,S9");
    std::vector<std::string> rows;
    for (size_t at = 0, end; (end = screen.screen.find('\n', at)) != std::string::npos; at = end + 1)
        rows.push_back(screen.screen.substr(at, end - at));
    ASSERT_EQ(rows.size(), static_cast<size_t>(screen_rows));
    EXPECT_EQ(rows[10 - 1].substr(0, 16), "H:Q S:A C:T H:4 ");
    EXPECT_EQ(rows[11 - 1].substr(0, 16), "H:8 S:Q S:8 H:3 ");
    EXPECT_EQ(rows[12 - 1].substr(0, 16), "D:K D:Q D:2 S:5 ");
}

}  // namespace
