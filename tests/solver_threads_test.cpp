// One deal's table on threads: the plan of probes against exact answers
// coming back in any order, the table the threads share, and a team of
// threads kept over many deals.
#include <gtest/gtest.h>

#include <vector>

#include "deal/seeded_random.h"
#include "random_deals.h"
#include "search_support.h"
#include "solver/shared_table.h"
#include "solver/table_plan.h"
#include "solver_support.h"

namespace {

// The plan driven as threads would drive it, up to a random number of
// pieces under way and answers coming back in a random order: it never
// stalls with work left and nothing under way, and its table is the one
// engine's.
TEST(SolverTablePlan, AnswersInAnyOrderGiveTheOneEnginesTable) {
    deal_stream stream{9071};
    seeded_random order{313};
    solver::engine oracle(std::size_t{16} << 20);
    solver::engine one(std::size_t{16} << 20);
    for (int i = 0; i < 150; i++) {
        solver::position p = engine_position(stream.deal(1 + i % 7, false));
        solver::table_plan plan(p);
        std::vector<solver::table_piece> running;
        int width = 1 + order.below(16);
        int handed = 0;
        while (!plan.settled()) {
            solver::table_piece piece;
            while (static_cast<int>(running.size()) < width && plan.next(piece, order.below(6) - 1)) {
                running.push_back(piece);
                handed++;
            }
            ASSERT_FALSE(running.empty()) << "deal " << i << ": work left and none under way";
            ASSERT_LT(handed, 20 * 13 * 14) << "deal " << i;
            std::size_t k = order.below(static_cast<int>(running.size()));
            solver::table_piece done = running[k];
            running.erase(running.begin() + static_cast<long>(k));
            plan.answer(done, oracle.ns_at_least(plan.start_of(done), done.threshold));
        }
        one.clear();
        EXPECT_TRUE(same_table(plan.table(), one.table(p))) << "deal " << i << " width " << width;
    }
}

struct shared_case {
    const char* what;
    std::uint64_t lengths;
    unsigned key;
    std::uint64_t owners[2];
    int target;
    bool found;
    bool yes;
};

// A lower bound of 7 stored for the owners at the top two places of each
// half, and who asks after it.
TEST(SolverSharedTable, FindsWhatAStoredBoundSettlesAndNothingElse) {
    const std::uint64_t places[2] = {0xF0000000F0000000ull, 0xF0000000F0000000ull};
    const std::uint64_t stored[2] = {0x9000000060000000ull, 0x3000000050000000ull};
    const std::uint64_t lengths = 0x3333333333333333ull;
    const shared_case cases[] = {
        {"same owners, target at the bound", lengths, 5, {stored[0], stored[1]}, 7, true, true},
        {"same owners, target under it", lengths, 5, {stored[0], stored[1]}, 2, true, true},
        {"same owners, target above it", lengths, 5, {stored[0], stored[1]}, 8, false, false},
        {"owners differ below the places", lengths, 5, {stored[0] | 0x0C000000ull, stored[1] | 0x0400000000000000ull}, 7, true, true},
        {"owners differ at a place", lengths, 5, {stored[0] ^ 0x1000000000000000ull, stored[1]}, 7, false, false},
        {"another key", lengths, 6, {stored[0], stored[1]}, 7, false, false},
        {"other lengths", lengths + 1, 5, {stored[0], stored[1]}, 7, false, false},
    };
    solver::shared_table table(std::size_t{1} << 20);
    table.store(lengths, 5, stored, places, true, 7);
    for (const shared_case& c : cases) {
        std::uint64_t at[2] = {0, 0};
        bool yes = !c.yes;
        EXPECT_EQ(table.find(c.lengths, c.key, c.owners, c.target, at, yes), c.found) << c.what;
        if (!c.found) continue;
        EXPECT_EQ(yes, c.yes) << c.what;
        EXPECT_EQ(at[0], places[0]) << c.what;
        EXPECT_EQ(at[1], places[1]) << c.what;
    }
    // An upper bound beside it, for other owners: North-South take at most 4.
    const std::uint64_t other[2] = {stored[0] ^ 0x1000000000000000ull, stored[1]};
    table.store(lengths, 5, other, places, false, 4);
    std::uint64_t at[2];
    bool yes = true;
    EXPECT_TRUE(table.find(lengths, 5, other, 5, at, yes));
    EXPECT_FALSE(yes);
    EXPECT_FALSE(table.find(lengths, 5, other, 4, at, yes));
    EXPECT_TRUE(table.find(lengths, 5, stored, 7, at, yes));
    EXPECT_TRUE(yes);
    // A new deal forgets both.
    table.renew();
    EXPECT_FALSE(table.find(lengths, 5, stored, 7, at, yes));
    EXPECT_FALSE(table.find(lengths, 5, other, 5, at, yes));
}

// One team over many deals of every size (its engines and shared table
// kept from deal to deal), for several sizes of team: the one engine's
// tables.
TEST(SolverTableTeam, KeptOverManyDealsGivesTheOneEnginesTables) {
    deal_stream stream{4242};
    std::vector<solver::position> deals;
    for (int i = 0; i < 36; i++) deals.push_back(engine_position(stream.deal(1 + i % 9, false)));
    deals.push_back(engine_position(parse_case(read_reference("dd_full.txt").at(0).text)));
    solver::engine one(std::size_t{16} << 20);
    for (int threads : {1, 3, 8}) {
        solver::engine own(std::size_t{16} << 20);
        solver::table_team team(threads, std::size_t{16} << 20);
        for (std::size_t i = 0; i < deals.size(); i++) {
            one.clear();
            EXPECT_TRUE(same_table(team.table(own, deals[i]), one.table(deals[i])))
                << "deal " << i << " on " << threads << " threads";
        }
    }
}

}  // namespace
