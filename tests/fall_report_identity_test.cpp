// When a goal falls the report from exact values is still the full search's:
// the same first tricks, count, printed line and screen, on deals whose goals
// were drawn so that one of them falls.
#include <gtest/gtest.h>

#include <string>

#include "random_deals.h"
#include "report_identity.h"
#include "search_support.h"
#include "solver/solver.h"

namespace {

// Reports of full deals with a falling goal, as the full search printed them.
TEST(FallReportFullDeals, SameReportAsTheFullSearchGave) {
    int checked = 0;
    for (const reference_case& rc : read_reference("fall_full.txt")) {
        if (rc.text[0] == '#') continue;
        SCOPED_TRACE(rc.text);
        case_deal deal = parse_case(rc.text);
        outcome fast = analyse_as_program(deal, false);
        EXPECT_TRUE(fast.exact);
        EXPECT_EQ(fast.report, rc.expected.substr(0, rc.expected.find(" | ")));
        checked++;
    }
    EXPECT_EQ(checked, 20);
}

// The deal with goals drawn so that one side's goal falls (one to n - its
// tricks above them) and the other's leaves every window open; none where
// the side that would fail takes every trick.
bool draw_falling_goals(deal_stream& deals, solver::engine& engine, case_deal& deal) {
    int north = engine.ns_tricks(engine_position(deal));
    int side = deals.below(2);
    int tricks = side == 0 ? north : deal.n_cards - north;
    if (tricks == deal.n_cards) return false;
    int falling = tricks + 1 + deals.below(deal.n_cards - tricks);
    int other = deals.below(deal.n_cards + 2 - falling);
    deal.goal_ns = side == 0 ? falling : other;
    deal.goal_ew = side == 0 ? other : falling;
    return true;
}

struct deal_set {
    int n;
    int n_deals;
};

class FallReportRandomDeals : public testing::TestWithParam<deal_set> {};

TEST_P(FallReportRandomDeals, SameReportAndScreenAsTheFullSearch) {
    const deal_set& set = GetParam();
    deal_stream deals{static_cast<std::uint64_t>(7100 + set.n)};
    solver::engine engine{std::size_t{16} << 20};
    int checked = 0;
    while (checked < set.n_deals) {
        case_deal deal = deals.deal(set.n, false);
        if (!draw_falling_goals(deals, engine, deal)) continue;
        SCOPED_TRACE(case_text(deal));
        outcome full = analyse_as_program(deal, true);
        outcome fast = analyse_as_program(deal, false);
        EXPECT_TRUE(fast.exact);
        EXPECT_EQ(fast.report, full.report);
        EXPECT_EQ(fast.screen, full.screen);
        if (HasFailure()) return;
        checked++;
    }
}

INSTANTIATE_TEST_SUITE_P(CardsPerHand, FallReportRandomDeals,
                         testing::Values(deal_set{2, 400}, deal_set{3, 400}, deal_set{4, 400}, deal_set{5, 400},
                                         deal_set{6, 400}, deal_set{7, 400}, deal_set{8, 300}, deal_set{9, 400}, deal_set{10, 100}),
                         [](const testing::TestParamInfo<deal_set>& param_info) {
                             std::string name = "n";
                             name += std::to_string(param_info.param.n);
                             return name;
                         });

// Where the line the search keeps leaves a trick alone, the report prints
// what the search of an earlier card wrote there.
TEST(FallReportLeftAlone, TricksWrittenByEarlierCardsSearches) {
    const char* cases[][2] = {
        {"S D 1 9 T983.K8.A87. KQ7.T.KJT5.T A52..Q96.843 6.A976.3.K76",
         "first_tricks=54 north=8 line=SA,S6,S3,SK,S5,HA,ST,SQ,S7,S2,H9,S9"},
        {"N C 0 8 QT9.J952.6.7 .K74.JT2.T65 A5432..A53.9 K76..KQ.QJ43",
         "first_tricks=261 north=7 line=D6,D2,DA,DK,D5,DQ,C7,DJ,SQ,CT,SA,SK,HK,S5,S7,HJ,H7,S4,S6,H5"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        case_deal deal = parse_case(text);
        EXPECT_EQ(analyse_as_program(deal, true).report, expected);
        outcome fast = analyse_as_program(deal, false);
        EXPECT_TRUE(fast.exact);
        EXPECT_EQ(fast.report, expected);
    }
}

// A printed line of two tricks on a full deal leaves the display's rows
// from the third trick on visible under the report: they show the
// display's last write, as the full search makes it.
TEST(FallReportProgress, DisplayRowsLeftVisibleUnderTheReport) {
    case_deal deal = parse_case("W N 12 0 72.AKQ8.KJ63.J93 AQJ43.J5.Q87.KQ8 T98.T6.AT9542.AT K65.97432..76542");
    outcome fast = analyse_as_program(deal, false);
    EXPECT_TRUE(fast.exact);
    EXPECT_EQ(fast.report, "first_tricks=60 north=0 line=SK,S2,S4,ST,S6,S7,SA,S9");
    EXPECT_EQ(console_row(11).substr(12, 4), "H:3 ");
    EXPECT_EQ(console_row(12).substr(0, 16), "D:K D:Q D:2 S:5 ");
    EXPECT_EQ(analyse_as_program(deal, true).screen, fast.screen);
}

// The progress display's writes of one analysis: how many, and the last.
struct display_writes {
    int n;
    std::string last;
};

display_writes& writes() {
    static display_writes seen;
    return seen;
}

void count_write(const signed char* line, int n_cards) {
    writes().n++;
    writes().last = card_names(line, n_cards);
}

display_writes writes_of(const case_deal& deal, bool full_search) {
    writes() = {};
    install_analysis_hooks({nullptr, count_write});
    scoped_setting<bool> forced(full_search_forced, full_search);
    analyse(deal, deal.goals_of());
    install_analysis_hooks({});
    return writes();
}

// The display's last write, which the screen keeps, is the full search's:
// from 7 cards a hand, where the display runs.
TEST(FallReportProgress, LastWriteAsTheFullSearchMakesIt) {
    deal_stream deals{7300};
    solver::engine engine{std::size_t{16} << 20};
    int written = 0;
    for (int i = 0; i < 240; i++) {
        case_deal deal = deals.deal(7 + i % 3, false);
        if (!draw_falling_goals(deals, engine, deal)) continue;
        SCOPED_TRACE(case_text(deal));
        display_writes full = writes_of(deal, true);
        display_writes fast = writes_of(deal, false);
        EXPECT_EQ(fast.n > 0, full.n > 0);
        EXPECT_LE(fast.n, 1);
        EXPECT_EQ(fast.last, full.last);
        if (HasFailure()) return;
        if (full.n > 0) written++;
    }
    EXPECT_GT(written, 100);
}

}  // namespace
