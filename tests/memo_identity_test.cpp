// The memo of the search changes nothing: with the table on and off every
// case gives the same first tricks, count and printed line, and the search
// leaves the same cards in the whole line of play.
#include <gtest/gtest.h>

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

}  // namespace
