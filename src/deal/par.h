// The par of a deal from its 20 double-dummy results: the contract reached
// when both sides bid knowing the table, by duplicate scoring. Each side
// bids on while a contract of its own scores better for it than what the
// other side has reached, a losing contract is doubled, a making one is not,
// and the dealer's side has the first chance to bid.
#pragma once

#include <string>
#include <vector>

#include "deal/board.h"

struct par_contract {
    int level;     // 1 to 7
    int strain;    // 0 Spades, 1 Hearts, 2 Diamonds, 3 Clubs, 4 no trumps
    bool doubled;  // a sacrifice, which goes down
    int side;      // 0 North-South, 1 East-West
    int declarer;  // 0..3 the one player who gets this result, -1 either partner
    int result;    // tricks over (+) or under (-) the contract
};

struct par_result {
    int score;                            // North-South's; 0 when passed out
    std::vector<par_contract> contracts;  // strains NT S H D C; none when passed out
};

// tricks[strain][declarer] as the engine's table holds them: the declarer's
// side's tricks with the declarer's left-hand opponent on lead; dealer 0..3
// North to West. Every par contract is listed at the lowest level of its
// strain that the other side lets stand.
par_result find_par(const int (&tricks)[5][4], int dealer, vulnerability vul);

// A contract as real files write it: "NS 4S=", "E 5HX-2", "NS 3NT+1"; the
// declarers and the contract joined by between.
std::string par_contract_text(const par_contract& contract, char between);
// Every contract in that form, joined by separator; "Pass" when passed out.
std::string par_contracts_text(const par_result& par, char between, const char* separator);
