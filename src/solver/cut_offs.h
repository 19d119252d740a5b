// The cut-offs over the state: at a trick start the tricks the side on lead
// can cash at once and each side's sure trump tricks; after the lead, a
// trick one side is sure to take and what it cashes next; the last trick
// played out. Defined in cut_offs_impl.h.
#pragma once

#include "solver/engine_state.h"

namespace solver::SOLVER_ISA {

// Tricks a hand can cash: per suit the count and the card whose place it
// needs (0 when the lengths alone make them).
struct cash_count {
    int total;
    int tricks[4];
    u64 run[4];       // the cards cashed
    int contested[4];  // rounds in which another hand follows
    int crossing;  // the suit led to partner's top card first, or -1

    u64 cards_for(int need, u64 remaining) const;
};

struct cut_offs : engine_state {
    // North-South reach target in the last trick (deciding: the card that
    // won it where its rank mattered).
    bool last_trick(int depth, int target, u64& deciding) const;
    // A trick start's question (North-South to take target of the n tricks
    // left) as the cut-offs settle it, and the cards the answer rests on.
    answer cut_off(int leader, int n, int target, u64& deciding) const;
    // Second hand to play: a trick one side is sure to take, then what that
    // side is sure of after it.
    answer trick_taken(int depth, int seat, int target, u64& deciding);

    void quick_tricks(int leader, cash_count& out) const;
    int cash_bound(int leader, const u64 hands[4], int& own) const;
    void cashable(int leader, int need, bool crossing, cash_count& out) const;
    bool cashes(int leader, int need, u64& deciding) const;
    bool cashable_reaches(int leader, int need, int own, u64& deciding) const;
    int trump_winners(int side, int need, u64& used) const;
    // Whether a hand of side holds need trumps, without which trump_winners
    // stays short of need: most calls stop here.
    bool trumps_reach(int side, int need) const {
        return trumps != no_trumps && (lengths.of(side, trumps) >= need || lengths.of(side ^ 2, trumps) >= need);
    }
};

}  // namespace solver::SOLVER_ISA
