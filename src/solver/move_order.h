// The order in which a hand's cards are tried, over the state: the likely
// best first, so that the first card usually settles the question and the
// rest are cut off. Defined in move_order_impl.h.
#pragma once

#include "solver/cut_offs.h"

namespace solver::SOLVER_ISA {

struct move_order : cut_offs {
    // The leads of reps but skip (a card already tried, or -1), the likely
    // best first; their number.
    int order_leads(int leader, u64 reps, int skip, int* moves) const;
    // A follower holding the suit led.
    int order_follows(int depth, int seat, u64 reps, int moves[13]) const;
    // A follower void in the suit led, moves[0] already first_of_discards'.
    int order_discards(int depth, int seat, u64 reps, int moves[13]) const;
    // The first card of a void follower's order, without the rest.
    int first_of_discards(int depth, int seat, u64 reps) const;
    // The first card of any follower's order.
    int first_follow(int depth, int seat, u64 reps) const;

    int order_contested(int depth, int seat, u64 reps, int moves[13]) const;
    void contested_groups(int depth, int seat, u64 reps, u64 groups[3]) const;
    u64 winning_ruffs(int depth, int seat, u64 reps) const;
    int first_discard(int player, int s, u64 m, int& key) const;
};

}  // namespace solver::SOLVER_ISA
