// The engine's answers are exact: the counts of the reference deals, and
// every query on positions anywhere in a trick against plain minimax.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_deals.h"
#include "search_support.h"
#include "solver_support.h"

namespace {

struct reference_file {
    const char* name;
    int every;  // every how many-th deal is checked
    int first;  // from this one on
};

// The full deals take long under the sanitizers: there every tenth.
#if defined(__SANITIZE_ADDRESS__)
constexpr int full_every = 10;
#else
constexpr int full_every = 4;
#endif

class SolverReference : public testing::TestWithParam<reference_file> {};

// One engine for the whole file, its table kept from deal to deal: entries
// are facts about positions, sound in any deal.
TEST_P(SolverReference, CountEqualsTheReference) {
    solver::engine engine(std::size_t{64} << 20);
    int index = 0;
    int checked = 0;
    for (const reference_case& rc : read_reference(GetParam().name)) {
        if (index++ % GetParam().every != GetParam().first) continue;
        case_deal deal = parse_case(rc.text);
        solver::position p = engine_position(deal);
        EXPECT_EQ(engine.ns_tricks(p), field_value(rc.expected, "north")) << rc.text;
        checked++;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, SolverReference,
                         testing::Values(reference_file{"dd_small.txt", 1, 0}, reference_file{"dd_goals.txt", 1, 0},
                                         reference_file{"dd_full.txt", full_every, 0},
                                         reference_file{"dd_full.txt", full_every, 1},
                                         reference_file{"dd_full.txt", full_every, 2},
                                         reference_file{"dd_full.txt", full_every, 3}),
                         [](const testing::TestParamInfo<reference_file>& param_info) {
                             std::string name = param_info.param.name;
                             return name.substr(0, name.find('.')) + "_" + std::to_string(param_info.param.first);
                         });

// A table of 4 MiB holds a few thousand blocks: it grows its buckets and
// fills up time and again over these deals, starting over in the middle of
// searches, and the counts stay exact.
TEST(SolverReference, CountsStayExactInATableFarTooSmall) {
    solver::engine engine(std::size_t{4} << 20);
    int index = 0;
    int checked = 0;
    for (const reference_case& rc : read_reference("dd_full.txt")) {
        if (index++ % (2 * full_every) != 3) continue;
        solver::position p = engine_position(parse_case(rc.text));
        EXPECT_EQ(engine.ns_tricks(p), field_value(rc.expected, "north")) << rc.text;
        checked++;
    }
    EXPECT_GT(checked, 0);
}

// Positions of up to 17 cards from random deals, cut anywhere in the play,
// with the tricks won so far counted.
std::vector<solver::position> random_positions(int n_positions) {
    deal_stream stream{20261223};
    std::vector<solver::position> out;
    while (static_cast<int>(out.size()) < n_positions) {
        int n = 1 + stream.below(5);
        solver::position p = engine_position(stream.deal(n, false));
        int to_play = stream.below(4 * n);
        if (4 * n - to_play > 17) to_play = 4 * n - 17;
        for (int k = 0; k < to_play; k++) {
            int cards[13];
            int n_legal = legal_cards(p, cards);
            p = play_card(p, cards[stream.below(n_legal)]);
        }
        out.push_back(p);
    }
    return out;
}

// One engine for all of them, so each answer is also checked after the
// table has learnt from other deals.
TEST(SolverExact, QueriesAnywhereInATrickAgreeWithMinimax) {
    solver::engine engine(std::size_t{16} << 20);
    int by_n_played[4] = {};
    for (const solver::position& p : random_positions(600)) {
        by_n_played[p.n_played]++;
        int expected = brute_force_ns(p);
        EXPECT_EQ(engine.ns_tricks(p), expected);
        int left = 0;
        for (int s = 0; s < 4; s++) left += __builtin_popcount(p.holding[solver::player_to_move(p)][s]);
        for (int t = p.ns_tricks_won - 1; t <= p.ns_tricks_won + left + 1; t++)
            EXPECT_EQ(engine.ns_at_least(p, t), expected >= t) << "t " << t;

        int cards[13];
        int totals[13];
        int legal[13];
        int n = engine.card_values(p, cards, totals);
        ASSERT_EQ(n, legal_cards(p, legal));
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(cards[i], legal[i]);
            EXPECT_EQ(totals[i], brute_force_ns(play_card(p, cards[i]))) << card_text(cards[i]);
        }
    }
    for (int k = 0; k < 4; k++) EXPECT_GT(by_n_played[k], 50) << k << " cards played";
}

// The search built for any processor gives the same answers as the one
// this processor runs by default.
TEST(SolverExact, BothBuildsOfTheSearchAgree) {
    solver::engine usual(std::size_t{16} << 20);
    solver::engine portable(std::size_t{16} << 20, true);
    for (const solver::position& p : random_positions(300)) {
        EXPECT_EQ(portable.ns_tricks(p), brute_force_ns(p));
        EXPECT_EQ(portable.ns_tricks(p), usual.ns_tricks(p));
    }
    int index = 0;
    for (const reference_case& rc : read_reference("dd_small.txt")) {
        if (index++ % 4 != 0) continue;
        solver::position p = engine_position(parse_case(rc.text));
        EXPECT_EQ(portable.ns_tricks(p), field_value(rc.expected, "north")) << rc.text;
    }
}

}  // namespace
