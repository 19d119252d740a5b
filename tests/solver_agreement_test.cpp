// The engine against the other ways of reaching the same numbers: the
// analyser's own search on random deals, its single counts for every entry
// of a deal's table, and counts of the positions after each card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_deals.h"
#include "scoped_setting.h"
#include "search/analyse.h"
#include "search/exact_line.h"
#include "search_support.h"
#include "solver_support.h"

namespace {

struct random_set {
    int n;        // cards per hand
    int n_deals;
};

class SolverAgainstSearch : public testing::TestWithParam<random_set> {};

// Goals 0 0: the count of the analyser's full search is the exact result
// (left to itself the analyser would ask the engine).
TEST_P(SolverAgainstSearch, CountEqualsTheAnalysersCount) {
    scoped_setting<bool> full_search(full_search_forced, true);
    const random_set& set = GetParam();
    deal_stream stream{static_cast<std::uint64_t>(4100 + set.n)};
    solver::engine engine(std::size_t{32} << 20);
    for (int i = 0; i < set.n_deals; i++) {
        case_deal deal = stream.deal(set.n, false);
        EXPECT_EQ(engine.ns_tricks(engine_position(deal)), analyse(deal, deal.goals_of()).tricks_north) << "deal " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Random, SolverAgainstSearch,
                         testing::Values(random_set{1, 300}, random_set{2, 400}, random_set{3, 400}, random_set{4, 400},
                                         random_set{5, 400}, random_set{6, 400}, random_set{7, 300},
                                         random_set{8, 200}, random_set{9, 50}),
                         [](const testing::TestParamInfo<random_set>& param_info) {
                             std::string name = std::to_string(param_info.param.n);
                             return name.insert(0, 1, 'n');
                         });

// Every entry of the table equals a count of that strain and leader on an
// engine of its own, and the deal's own strain and leader the reference.
TEST(SolverTable, EveryEntryEqualsASingleCount) {
    deal_stream stream{777};
    solver::engine table_engine(std::size_t{32} << 20);
    solver::engine single(std::size_t{32} << 20);
    for (int i = 0; i < 300; i++) {
        int n = 1 + i % 8;
        solver::position p = engine_position(stream.deal(n, false));
        table_engine.clear();
        solver::deal_table t = table_engine.table(p);
        for (int strain = 0; strain < 5; strain++)
            for (int declarer = 0; declarer < 4; declarer++) {
                solver::position q = p;
                q.trumps = strain;
                q.trick_leader = (declarer + 1) % 4;
                single.clear();
                int ns = single.ns_tricks(q);
                EXPECT_EQ(t.tricks[strain][declarer], declarer % 2 == 0 ? ns : n - ns)
                    << "deal " << i << " strain " << strain << " declarer " << declarer;
            }
    }
}

// Spread over threads, a table is the one thread's, whatever the number of
// threads (more than the 20 results too), on random deals of every size
// and on the first full reference deals.
TEST(SolverTable, OnThreadsEqualsOneThread) {
    deal_stream stream{778};
    std::vector<solver::position> deals;
    for (int i = 0; i < 60; i++) deals.push_back(engine_position(stream.deal(1 + i % 10, false)));
    std::vector<reference_case> full = read_reference("dd_full.txt");
    deals.push_back(engine_position(parse_case(full.at(0).text)));
    solver::engine one(std::size_t{32} << 20);
    solver::engine own(std::size_t{32} << 20);
    int i = 0;
    for (const solver::position& p : deals) {
        one.clear();
        solver::deal_table expected = one.table(p);
        int threads = 2 + i++ % 24;
        solver::deal_table t = solver::table_on_threads(own, p, threads, std::size_t{32} << 20);
        EXPECT_TRUE(same_table(t, expected)) << "deal " << i << " on " << threads << " threads";
    }
    one.clear();
    EXPECT_TRUE(same_table(solver::table_on_threads(deals[59]), one.table(deals[59])));
}

// The best card's value is the count, and each card's value the count of the
// position after it, asked of another engine.
void check_card_values(solver::engine& engine, solver::engine& other, const solver::position& p) {
    int cards[13];
    int totals[13];
    int n = engine.card_values(p, cards, totals);
    int legal[13];
    ASSERT_EQ(n, legal_cards(p, legal));
    bool ns = solver::player_to_move(p) % 2 == 0;
    int best = ns ? -1 : 99;
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(cards[i], legal[i]);
        EXPECT_EQ(totals[i], other.ns_tricks(play_card(p, cards[i]))) << card_text(cards[i]);
        best = ns ? std::max(best, totals[i]) : std::min(best, totals[i]);
    }
    EXPECT_EQ(best, other.ns_tricks(p));
}

TEST(SolverCardValues, BestIsTheCountAndEachMatchesTheCountAfterIt) {
    solver::engine engine(std::size_t{32} << 20);
    solver::engine other(std::size_t{32} << 20);
    int index = 0;
    for (const reference_case& rc : read_reference("dd_small.txt")) {
        case_deal deal = parse_case(rc.text);
        if (deal.n_cards < 5 || index++ % 10 != 0) continue;
        SCOPED_TRACE(rc.text);
        solver::position p = engine_position(deal);
        check_card_values(engine, other, p);
        // And in the middle of the first trick, after the lowest legal cards.
        for (int k = 0; k < 3; k++) {
            int legal[13];
            int n_legal = legal_cards(p, legal);
            p = play_card(p, legal[n_legal - 1]);
            check_card_values(engine, other, p);
        }
    }
}

}  // namespace
