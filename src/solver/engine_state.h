// The state of one search: the hands as masks, their lengths and owners, and
// the tricks being played, with the moves that change them. Compiled once
// per processor variant (bit_ops.h).
#pragma once

#include <cstdint>

#include "solver/bit_ops.h"
#include "solver/engine_types.h"
#include "solver/solver.h"

namespace solver::SOLVER_ISA {

using namespace detail;

struct trick_frame {
    int leader;
    int lead_suit;
    int win_card;    // the card winning so far
    int win_player;  // and who played it (next to it: the search saves both as one word)
    u64 alive;       // the cards held when it started
};

struct engine_state {
    u64 hand[4] = {};
    u64 remaining = 0;              // all cards still held
    suit_lengths lengths;
    std::uint32_t owners[4] = {};   // per suit, the owners of the cards held from the top
    int trumps = no_trumps;
    u64 trump_suit = 0;             // the trumps' cards, none at no trumps
    int root_played = 0;            // cards of the first trick already played
    trick_frame tricks[14] = {};

    void load_position(const position& p);
    int suit_length(int player, int suit) const { return lengths.of(player, suit); }

    // The owners of card's suit once it is played: its two bits go, at
    // place j from the top, and the places below move up.
    __attribute__((always_inline)) std::uint32_t owners_without(int card) const {
        std::uint32_t old = owners[suit_of(card)];
        int j = count(remaining & above(card));
#if defined(SOLVER_BIT_INSTRUCTIONS)
        // The other places packed together, back to the top.
        return __builtin_ia32_pext_si(old, ~(0xC0000000u >> (2 * j))) << 2;
#else
        return owners_without_place(old, j);
#endif
    }

    // Inlined: the search plays and takes back a card at every node and lookup.
    __attribute__((always_inline)) std::uint32_t play(int player, int card) {
        int s = suit_of(card);
        std::uint32_t old = owners[s];
        owners[s] = owners_without(card);
        hand[player] ^= bit(card);
        remaining ^= bit(card);
        lengths.take(player, s);
        return old;
    }

    __attribute__((always_inline)) void unplay(int player, int card, std::uint32_t old_owners) {
        int s = suit_of(card);
        owners[s] = old_owners;
        hand[player] ^= bit(card);
        remaining ^= bit(card);
        lengths.give(player, s);
    }

    // The trick's seat-th card played, its lead and winner kept; the caller
    // restores the winner when it takes the card back.
    __attribute__((always_inline)) std::uint32_t play_to_trick(trick_frame& t, int seat, int player, int card) {
        if (seat == 0) {
            t.lead_suit = suit_of(card);
            t.win_card = card;
            t.win_player = player;
        } else if (beats(card, t.win_card, trumps)) {
            t.win_card = card;
            t.win_player = player;
        }
        return play(player, card);
    }

    // After the trick's fourth card: the next trick's leader, and the target
    // left for it.
    __attribute__((always_inline)) int close_trick(int depth, int target) {
        int winner = tricks[depth].win_player;
        tricks[depth + 1].leader = winner;
        return target - ((winner & 1) == 0 ? 1 : 0);
    }

    // The lengths once cards are played.
    suit_lengths lengths_less(u64 cards) const {
        suit_lengths left = lengths;
        for (int p = 0; p < 4; p++)
            for (u64 c = hand[p] & cards; c != 0; c &= c - 1) left.take(p, suit_of(lowest(c)));
        return left;
    }
};

}  // namespace solver::SOLVER_ISA
