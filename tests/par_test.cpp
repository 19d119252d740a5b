// Par from the 20 results: hand-made tables of the cases that decide it, and
// the deals of the reference data, score and every contract.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "deal/contract_score.h"
#include "deal/par.h"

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

std::string par_text(const int (&tricks)[5][4], int dealer, vulnerability vul) {
    par_result par = find_par(tricks, dealer, vul);
    return std::to_string(par.score) + " " + par_contracts_text(par, ':', ";");
}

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

// The reference's contract "4Sx-NS-1" as "NS:4SX-1", "3N-EW" as "EW:3NT=".
std::string reference_contract(const std::string& text) {
    size_t dash = text.find('-');
    std::string bid = text.substr(0, dash);
    std::string rest = text.substr(dash + 1);
    size_t sign = rest.find_first_of("+-");
    std::string seats = rest.substr(0, sign);
    std::string result = sign == std::string::npos ? "=" : rest.substr(sign);
    std::string converted = seats + ":" + bid.substr(0, 1) + (bid[1] == 'N' ? "NT" : bid.substr(1, 1));
    if (bid.back() == 'x') converted.push_back('X');
    return converted + result;
}

std::string reference_contracts(const std::string& list) {
    if (list == "pass") return "Pass";
    std::string converted;
    std::istringstream in(list);
    for (std::string one; std::getline(in, one, ',');) {
        if (!converted.empty()) converted.push_back(';');
        converted += reference_contract(one);
    }
    return converted;
}

std::string field(const std::string& line, const std::string& name) {
    size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return {};
    at += name.size() + 2;
    return line.substr(at, line.find(' ', at) - at);
}

TEST(Par, EveryReferenceDealScoreAndContracts) {
    std::ifstream in(std::string(DD_REFERENCE_DIR) + "/par.txt");
    ASSERT_TRUE(in) << "no par.txt";
    int deals = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        deals++;
        int tricks[5][4] = {};
        std::istringstream table(field(line, "table"));
        for (std::string entry; std::getline(table, entry, ',');) {
            int strain = static_cast<int>(std::string("SHDCN").find(entry[0]));
            int declarer = static_cast<int>(std::string("NESW").find(entry[1]));
            tricks[strain][declarer] = std::stoi(entry.substr(3));
        }
        int dealer = static_cast<int>(std::string("NESW").find(field(line, "dealer")));
        std::string vul_text = field(line, "vul");
        vulnerability vul = vul_text == "NS" ? vulnerability::north_south : vul_text == "EW" ? vulnerability::east_west
                          : vul_text == "All" ? vulnerability::both : vulnerability::none;
        EXPECT_EQ(par_text(tricks, dealer, vul), field(line, "par") + " " + reference_contracts(field(line, "contracts")))
            << "board " << field(line, "board");
    }
    EXPECT_EQ(deals, 200);
}

}  // namespace
