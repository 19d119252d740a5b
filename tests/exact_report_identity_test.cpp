// The report from exact values is the full search's: for every case whose
// exact count meets both goals the same first tricks, count and printed line,
// and the same screen; every other case goes to the full search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "random_deals.h"
#include "report_identity.h"
#include "search_support.h"

namespace {

// The case through both ways; north is its exact count (-1 when not known,
// then the full search's count stands in for it where the goals are met,
// where the two agree). True when the exact way was taken.
bool expect_same_report(const case_deal& deal, int north) {
    outcome full = analyse_as_program(deal, true);
    EXPECT_FALSE(full.exact) << "the full search was forced";
    outcome fast = analyse_as_program(deal, false);
    EXPECT_EQ(fast.report, full.report);
    EXPECT_EQ(fast.screen, full.screen);
    if (north < 0) north = full.north;
    bool windows_open = deal.goal_ns + deal.goal_ew <= deal.n_cards + 1;
    bool exact_expected = deal.n_cards > 1 && (goals_met(deal, north) || windows_open);
    EXPECT_EQ(fast.exact, exact_expected) << "exact count " << north;
    if (fast.exact && goals_met(deal, north)) {
        EXPECT_EQ(fast.north, north);
    }
    return fast.exact;
}

class ExactReportReferenceCases : public testing::TestWithParam<file_part> {};

TEST_P(ExactReportReferenceCases, SameReportAsTheFullSearch) {
    int exact = 0;
    for (const reference_case& rc : cases_of(GetParam())) {
        SCOPED_TRACE(rc.text);
        if (expect_same_report(parse_case(rc.text), field_value(rc.expected, "north"))) exact++;
        if (HasFailure()) return;
    }
    EXPECT_GT(exact, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ExactReportReferenceCases,
                         testing::ValuesIn(parts_of({{"lines_zero.txt", 1},
                                                     {"lines_goals.txt", 1},
                                                     {"dd_small.txt", 4},
                                                     {"dd_goals.txt", 2}})),
                         file_part_name);

// Random deals of n cards per hand from a seed of their own: every other one
// with goals 0 0, the rest with goals drawn from 0 to n.
struct deal_set {
    int n;
    int n_deals;
};

class ExactReportRandomDeals : public testing::TestWithParam<deal_set> {};

TEST_P(ExactReportRandomDeals, SameReportAsTheFullSearch) {
    const deal_set& set = GetParam();
    deal_stream deals{static_cast<std::uint64_t>(5000 + set.n)};
    int exact = 0;
    for (int i = 0; i < set.n_deals; i++) {
        case_deal deal = deals.deal(set.n, i % 2 == 1);
        SCOPED_TRACE(case_text(deal));
        if (expect_same_report(deal, -1)) exact++;
        if (HasFailure()) return;
    }
    if (set.n > 1) {
        EXPECT_GE(exact, set.n_deals / 2);  // at least the deals with goals 0 0
    }
}

INSTANTIATE_TEST_SUITE_P(CardsPerHand, ExactReportRandomDeals,
                         testing::Values(deal_set{1, 100}, deal_set{2, 400}, deal_set{3, 400}, deal_set{4, 400},
                                         deal_set{5, 400}, deal_set{6, 400}, deal_set{7, 400}, deal_set{8, 300},
                                         deal_set{9, 150}),
                         [](const testing::TestParamInfo<deal_set>& param_info) {
                             std::string name = "n";
                             name += std::to_string(param_info.param.n);
                             return name;
                         });

// Deals of 8 to 13 cards a hand whose goals cross, so that one falls, and
// among them (n = 10 to 12) deals whose report is so short that rows of the
// progress display stay on the screen under it: the report and what it leaves
// of the display are the forced search's. Where the goals are met the line
// is whole and its rows cover the display's. Every eighth deal (the exact
// engine's count costs more than these searches) and every marked one.
TEST(ExactReportDisplayDeals, SameReportAndScreenAsTheFullSearch) {
    int visible = 0;
    int index = 0;
    for (const display_case& dc : display_deals()) {
        if (index++ % 8 != 0 && !dc.rows_visible) continue;
        SCOPED_TRACE(case_text(dc.deal));
        expect_same_report(dc.deal, -1);
        if (dc.rows_visible) {
            // The row under the report's last trick holds a trick of the display.
            outcome full = analyse_as_program(dc.deal, true);
            size_t line_at = full.report.find("line=") + 5;
            int tricks = line_at == full.report.size()
                             ? 0
                             : static_cast<int>(std::count(full.report.begin(), full.report.end(), ',') + 1) / 4;
            std::string row = console_row(8 + tricks);
            EXPECT_TRUE(row.size() > 4 && row[1] == ':' && row[3] == ' ' && std::strchr("SHDC", row[0]) != nullptr)
                << "row " << 8 + tricks << ": " << row;
            visible++;
        }
        if (HasFailure()) return;
    }
    EXPECT_GE(visible, 3);
}

// Full deals whose reports the full search gave once, kept with them: the
// exact way gives each of them exactly, with the display's heading left at
// row 5 above the report.
TEST(ExactReportFullDeals, ExactReportIsTheFullSearchsReport) {
    std::ifstream in(std::string(DD_TEST_DATA_DIR) + "/full_lines.txt");
    ASSERT_TRUE(in.good());
    int checked = 0;
    std::string text;
    while (std::getline(in, text)) {
        size_t bar = text.find('|');
        if (bar == std::string::npos || text[0] == '#') continue;
        SCOPED_TRACE(text);
        std::string expected = text.substr(bar + 2);
        outcome fast = analyse_as_program(parse_case(text.substr(0, bar)), false);
        EXPECT_TRUE(fast.exact);
        EXPECT_EQ(fast.report, expected);
        std::string heading = console_row(5);
        EXPECT_EQ(heading.substr(0, heading.find_last_not_of(' ') + 1), "Now playing trick one as");
        checked++;
    }
    EXPECT_GE(checked, 5);
}

}  // namespace
