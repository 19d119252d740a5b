// Par from the 20 results: hand-made tables of the cases that decide it, and
// the deals of the reference data, score and every contract.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "deal/board.h"
#include "deal/contract_score.h"
#include "deal/par.h"
#include "par_reference.h"

namespace {

TEST(ContractScore, DuplicateScoresOfMadeAndDefeatedContracts) {
    struct scored {
        int level, strain;
        bool doubled, vulnerable;
        int tricks, score;
    };
    const scored cases[] = {
        {1, 3, false, false, 7, 70},     {2, 0, false, false, 8, 110},    {3, 4, false, false, 9, 400},
        {3, 4, false, true, 10, 630},    {4, 1, false, false, 11, 450},   {5, 2, false, true, 11, 600},
        {6, 0, false, false, 12, 980},   {6, 4, false, true, 12, 1440},   {7, 3, false, true, 13, 2140},
        {7, 4, false, false, 13, 1520},  {1, 4, false, false, 9, 150},    {4, 0, false, false, 9, -50},
        {4, 0, false, true, 8, -200},    {4, 0, true, false, 9, -100},    {4, 0, true, false, 7, -500},
        {5, 1, true, false, 6, -1100},   {4, 0, true, true, 9, -200},     {5, 1, true, true, 8, -800},
        {2, 1, true, false, 8, 470},     {1, 4, true, true, 8, 380},      {7, 4, true, true, 0, -3800},
    };
    for (const scored& c : cases)
        EXPECT_EQ(contract_score(c.level, c.strain, c.doubled, c.vulnerable, c.tricks), c.score)
            << c.level << " " << c.strain << (c.doubled ? "X" : "") << (c.vulnerable ? " vul " : " ") << c.tricks;
}

struct par_case {
    const char* name;
    int tricks[5][4];  // S H D C NT, each declarers N E S W
    int dealer;
    vulnerability vul;
    const char* par;  // score and contracts
};

#define SIX {6, 6, 6, 6}  // a strain nobody makes anything in

TEST(Par, HardCases) {
    const par_case cases[] = {
        // North-South's vulnerable 4S; East-West go down one in 5H doubled.
        {"sacrifice_at_the_next_level", {{10, 3, 10, 3}, {3, 10, 3, 10}, SIX, SIX, SIX}, 0, vulnerability::north_south, "100 EW:5HX-1"},
        // Both sides make 3NT: the side that bids it first makes the other
        // side go down in 4NT; at the one level nobody outbids 1NT.
        {"both_make_3nt_dealer_north", {SIX, SIX, SIX, SIX, {9, 9, 9, 9}}, 0, vulnerability::none, "100 EW:4NTX-1"},
        {"both_make_3nt_dealer_east", {SIX, SIX, SIX, SIX, {9, 9, 9, 9}}, 1, vulnerability::none, "-100 NS:4NTX-1"},
        {"both_make_1nt_dealer_south", {SIX, SIX, SIX, SIX, {7, 7, 7, 7}}, 2, vulnerability::both, "90 NS:1NT="},
        {"both_make_1nt_dealer_west", {SIX, SIX, SIX, SIX, {7, 7, 7, 7}}, 3, vulnerability::both, "-90 EW:1NT="},
        // 3NT and 5D score the same; each at its lowest level.
        {"two_strains", {{9, 4, 9, 4}, SIX, {11, 2, 11, 2}, {7, 6, 7, 6}, {9, 4, 9, 4}}, 2, vulnerability::none, "400 NS:3NT=;NS:5D="},
        // Each of three strains is the cheapest sacrifice.
        {"sacrifices_in_three_strains", {{3, 10, 3, 10}, {8, 5, 8, 5}, {8, 5, 8, 5}, {8, 5, 8, 5}, {4, 7, 4, 7}}, 1,
         vulnerability::east_west, "-500 NS:5HX-3;NS:5DX-3;NS:5CX-3"},
        // Only North makes 4S; only West 4S for the other side.
        {"one_declarer_makes_it", {{10, 3, 9, 3}, SIX, SIX, SIX, SIX}, 0, vulnerability::both, "620 N:4S="},
        {"one_defender_makes_it", {{3, 9, 3, 10}, SIX, SIX, SIX, SIX}, 1, vulnerability::both, "-620 W:4S="},
        // A part score pushed up until the other side's bid fails: 3S, not 1S+2.
        {"part_score_high_enough", {{9, 4, 9, 4}, {5, 8, 5, 8}, SIX, SIX, SIX}, 3, vulnerability::none, "140 NS:3S="},
        {"overtrick_against_a_cheap_sacrifice", {{11, 2, 11, 2}, {2, 9, 2, 9}, SIX, SIX, SIX}, 0, vulnerability::none, "450 NS:5S="},
        {"nothing_makes", {SIX, SIX, SIX, SIX, SIX}, 3, vulnerability::east_west, "0 Pass"},
        // One table under the four vulnerabilities: East-West's 5H two down
        // pays against a game unless they alone are vulnerable.
        {"none_vulnerable", {{10, 3, 10, 3}, {3, 9, 3, 9}, SIX, SIX, SIX}, 0, vulnerability::none, "300 EW:5HX-2"},
        {"north_south_vulnerable", {{10, 3, 10, 3}, {3, 9, 3, 9}, SIX, SIX, SIX}, 0, vulnerability::north_south, "300 EW:5HX-2"},
        {"east_west_vulnerable", {{10, 3, 10, 3}, {3, 9, 3, 9}, SIX, SIX, SIX}, 0, vulnerability::east_west, "420 NS:4S="},
        {"both_vulnerable", {{10, 3, 10, 3}, {3, 9, 3, 9}, SIX, SIX, SIX}, 0, vulnerability::both, "500 EW:5HX-2"},
    };
    for (const par_case& c : cases) EXPECT_EQ(par_text(c.tricks, c.dealer, c.vul), c.par) << c.name;
}
#undef SIX

TEST(Par, EveryReferenceDealScoreAndContracts) {
    std::vector<par_reference> deals = read_par_reference();
    EXPECT_EQ(deals.size(), 200u);
    for (const par_reference& deal : deals) EXPECT_EQ(par_text(deal.tricks, deal.dealer, deal.vul), deal.par) << "board " << deal.board;
}

// The boards' dealers and vulnerabilities are the rotation's.
TEST(Board, TheRotationGivesEveryReferenceBoardItsDealerAndVulnerability) {
    for (const par_reference& deal : read_par_reference()) {
        EXPECT_EQ(board_dealer(deal.board), deal.dealer) << deal.board;
        EXPECT_EQ(board_vulnerability(deal.board), deal.vul) << deal.board;
    }
    EXPECT_EQ(board_dealer(17), 0);
    EXPECT_EQ(board_vulnerability(17), vulnerability::none);
    EXPECT_EQ(board_vulnerability(32), vulnerability::east_west);
}

TEST(Board, TagValuesOfPlayersAndVulnerability) {
    const std::pair<const char*, int> vuls[] = {{"None", 0}, {"love", 0}, {"-", 0}, {"NS", 1}, {"ew", 2},
                                                {"All", 3},  {"BOTH", 3}, {"", -1}, {"N", -1}, {"NSEW", -1}};
    for (const auto& [text, expected] : vuls) {
        vulnerability vul = vulnerability::none;
        bool read = vulnerability_of_text(text, &vul);
        EXPECT_EQ(read ? static_cast<int>(vul) : -1, expected) << text;
    }
    const std::pair<const char*, int> players[] = {{"N", 0}, {"e", 1}, {"S", 2}, {"w", 3}, {"", -1}, {"NS", -1}, {"X", -1}};
    for (const auto& [text, expected] : players) EXPECT_EQ(player_of_text(text), expected) << text;
}

}  // namespace
