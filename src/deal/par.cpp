#include "deal/par.h"

#include <algorithm>

#include "deal/contract_score.h"

namespace {

// Bids in their order, 0 (1C) to 34 (7NT): 5 * (level - 1) + rank, ranks
// C D H S NT.
constexpr int n_bids = 35;

int strain_of_bid(int bid) {
    int rank = bid % 5;
    return rank == 4 ? no_trumps_strain : 3 - rank;
}

int level_of_bid(int bid) { return bid / 5 + 1; }

int best_tricks(const int (&tricks)[5][4], int strain, int side) {
    return std::max(tricks[strain][side], tricks[strain][side + 2]);
}

// What side's choice makes of two values, North-South's scores.
int better_for(int side, int a, int b) { return side == 0 ? std::max(a, b) : std::min(a, b); }

}  // namespace

par_result find_par(const int (&tricks)[5][4], int dealer, vulnerability vul) {
    // stands[b][x]: North-South's score when side x plays bid b, doubled if
    // it goes down. settled[b][x]: the outcome once side x has bid b and the
    // other side either lets it stand or bids higher, both sides choosing
    // best from there on; a bid outranks every lower one whoever made it.
    int stands[n_bids][2];
    int settled[n_bids][2];
    for (int b = 0; b < n_bids; b++)
        for (int side = 0; side < 2; side++) {
            int level = level_of_bid(b);
            int strain = strain_of_bid(b);
            int taken = best_tricks(tricks, strain, side);
            int score = contract_score(level, strain, taken < level + 6, is_vulnerable(vul, side), taken);
            stands[b][side] = side == 0 ? score : -score;
        }
    int higher[2] = {0, 0};  // the best bid above b for each side, as settled
    bool any_higher = false;
    for (int b = n_bids - 1; b >= 0; b--) {
        for (int side = 0; side < 2; side++) {
            int other = 1 - side;
            settled[b][side] = any_higher ? better_for(other, stands[b][side], higher[other]) : stands[b][side];
        }
        for (int side = 0; side < 2; side++)
            higher[side] = any_higher ? better_for(side, higher[side], settled[b][side]) : settled[b][side];
        any_higher = true;
    }
    // higher[x] is now side x's best opening. The seats open in turn from the
    // dealer; four passes leave the deal passed out.
    int first = dealer & 1;
    int second = 1 - first;
    int outcome = better_for(second, higher[second], 0);
    outcome = better_for(first, higher[first], outcome);
    outcome = better_for(second, higher[second], outcome);
    outcome = better_for(first, higher[first], outcome);

    // A par contract scores the par, and no bid above it would score better
    // for the other side if left to stand: that side cannot improve on it.
    par_result par{outcome, {}};
    if (outcome == 0) return par;
    int best_above[n_bids][2];  // [b][x]: side x's best score standing above b
    for (int side = 0; side < 2; side++) {
        best_above[n_bids - 1][side] = side == 0 ? -1'000'000 : 1'000'000;
        for (int b = n_bids - 2; b >= 0; b--) best_above[b][side] = better_for(side, best_above[b + 1][side], stands[b + 1][side]);
    }
    static const int listed_strains[] = {4, 0, 1, 2, 3};
    for (int strain : listed_strains)
        for (int side = 0; side < 2; side++)
            for (int level = 1; level <= 7; level++) {
                int b = 5 * (level - 1) + (strain == no_trumps_strain ? 4 : 3 - strain);
                int other = 1 - side;
                if (stands[b][side] != outcome || better_for(other, outcome, best_above[b][other]) != outcome) continue;
                int taken = best_tricks(tricks, strain, side);
                bool both = tricks[strain][side] == tricks[strain][side + 2];
                int declarer = both ? -1 : tricks[strain][side] == taken ? side : side + 2;
                par.contracts.push_back({level, strain, taken < level + 6, side, declarer, taken - level - 6});
                break;
            }
    return par;
}

std::string par_contract_text(const par_contract& contract, char between) {
    static const char* const strains[] = {"S", "H", "D", "C", "NT"};
    static const char* const sides[] = {"NS", "EW"};
    std::string text = contract.declarer >= 0 ? std::string(1, "NESW"[contract.declarer]) : sides[contract.side];
    text.push_back(between);
    text += std::to_string(contract.level);
    text += strains[contract.strain];
    if (contract.doubled) text.push_back('X');
    if (contract.result > 0) text.push_back('+');
    text += contract.result == 0 ? "=" : std::to_string(contract.result);
    return text;
}

std::string par_contracts_text(const par_result& par, char between, const char* separator) {
    if (par.contracts.empty()) return "Pass";
    std::string text;
    for (const par_contract& contract : par.contracts) {
        if (!text.empty()) text += separator;
        text += par_contract_text(contract, between);
    }
    return text;
}
