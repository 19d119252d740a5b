// The state of one engine: the hands as masks, the tricks being played, the
// table, and the search over them. Compiled once per processor variant:
// SOLVER_ISA names the namespace of the variant being built.
#pragma once

#include <cstdint>

#include "solver/searcher.h"
#include "solver/transposition.h"

#ifndef SOLVER_ISA
#error "SOLVER_ISA names the processor variant being built"
#endif

namespace solver::SOLVER_ISA {

using u64 = std::uint64_t;

namespace detail {

// A card's bit in a hand mask: bit suit * 16 + rank.
inline u64 bit(int card) { return u64{1} << card; }
constexpr u64 suit_mask(int suit) { return u64{0x7FFC} << (16 * suit); }
inline int highest(u64 cards) { return 63 - __builtin_clzll(cards); }
inline int lowest(u64 cards) { return __builtin_ctzll(cards); }
// Without the popcount instruction (a variant not built for it) the compiler
// calls a library routine; the bit-parallel sum inline is several times
// faster than that.
inline int count(u64 cards) {
#if defined(SOLVER_BIT_INSTRUCTIONS)
    return __builtin_popcountll(cards);
#else
    cards -= (cards >> 1) & 0x5555555555555555ull;
    cards = (cards & 0x3333333333333333ull) + ((cards >> 2) & 0x3333333333333333ull);
    cards = (cards + (cards >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((cards * 0x0101010101010101ull) >> 56);
#endif
}
// The bit of the (i + 1)-th lowest card of cards.
inline u64 nth_lowest(u64 cards, int i) {
#if defined(SOLVER_BIT_INSTRUCTIONS)
    return __builtin_ia32_pdep_di(u64{1} << i, cards);
#else
    for (; i > 0; i--) cards &= cards - 1;
    return cards & (~cards + 1);
#endif
}
// The cards strictly above card in its suit, and strictly below.
inline u64 above(int card) { return suit_mask(card >> 4) & ~((bit(card) << 1) - 1); }
inline u64 below(int card) { return suit_mask(card >> 4) & (bit(card) - 1); }

inline bool beats(int card, int winning, int trumps) {
    if ((card >> 4) == (winning >> 4)) return card > winning;
    return (card >> 4) == trumps;
}

}  // namespace detail

struct trick_frame {
    int leader;
    int lead_suit;
    int win_card;    // the card winning so far
    int win_player;  // and who played it (next to it: the search saves both as one word)
    u64 alive;       // the cards held when it started
};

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

// The hands after a trick whose winner's side trick_taken found short of
// need there, keyed by winner, need and trumps (0 for none yet, need being
// 2 or more).
struct taken_miss {
    unsigned key = 0;
    u64 hands[4] = {};

    bool matches(unsigned k, const u64 h[4]) const {
        return key == k && ((hands[0] ^ h[0]) | (hands[1] ^ h[1]) | (hands[2] ^ h[2]) | (hands[3] ^ h[3])) == 0;
    }
};

// What the fourth hand's lookups of the next trick start after each of its
// cards leave: the cards that neither the table nor the cut-offs settle (a
// bit per move), the table's best lead after the first of them, and the
// cards that decided those settled.
struct follow_lookups {
    unsigned open;
    int best;
    u64 deciding;
};

struct engine_state final : searcher {
    explicit engine_state(std::size_t table_bytes) : table(table_bytes) {}

    detail::transposition_table table;

    u64 hand[4] = {};
    u64 remaining = 0;              // all cards still held
    u64 lengths = 0;                // four bits per hand and suit: bits 4 * (4 * player + suit)
    std::uint32_t owners[4] = {};   // per suit, the owners of the cards held from the top, two bits each
    int trumps = no_trumps;
    u64 trump_suit = 0;             // the trumps' cards, none at no trumps
    int root_played = 0;            // cards of the first trick already played
    trick_frame tricks[14] = {};
    taken_miss taken_misses[14] = {};  // per trick, trick_taken's last miss

    void load(const position& p) override;
    int tricks_left() const override;
    bool probe(int target) override;
    int count(int guess) override;
    void clear() override { table.clear(); }

    int settle(int depth, int target, u64& deciding, int& best);
    int look_up(u64 lens, unsigned key, const u64 words[2], int target, u64 cards_left, u64& deciding, int& best);
    int cut_off_entry(int leader, int n, int target, unsigned key, const u64 words[2], u64& deciding);
    bool look_up_follows(int depth, int target, int n_moves, int moves[13], u64 reps, u64 played, follow_lookups& out,
                         u64& deciding);
    bool lead(int depth, int target, u64& deciding);
    bool search_lead(int depth, int target, u64& deciding, int best);
    bool follow(int depth, int seat, int target, u64& deciding);
    bool last_trick(int depth, int target, u64& deciding);
    void quick_tricks(int leader, cash_count& out) const;
    int cash_bound(int leader, const u64 hands[4], u64 lens, int& own) const;
    u64 lengths_less(u64 cards) const;
    void cashable(int leader, int need, bool crossing, cash_count& out) const;
    bool cashes(int leader, int need, u64& deciding) const;
    bool cashable_reaches(int leader, int need, int own, u64& deciding) const;
    int trump_winners(int side, int need, u64& used) const;
    // Whether a hand of side holds need trumps (lens the lengths), without
    // which trump_winners stays short of need: most calls stop here.
    bool trumps_reach(int side, int need, u64 lens) const {
        return trumps != no_trumps &&
               (static_cast<int>(lens >> (4 * (4 * side + trumps)) & 15) >= need ||
                static_cast<int>(lens >> (4 * (4 * (side ^ 2) + trumps)) & 15) >= need);
    }
    int cut_off(int leader, int n, int target, u64& deciding) const;
    int trick_taken(int depth, int seat, int target, u64& deciding);

    int order_leads(int leader, u64 reps, int skip, int* moves) const;
    int order_follows(int depth, int seat, u64 reps, int moves[13]) const;
    int order_contested(int depth, int seat, u64 reps, int moves[13]) const;
    void contested_groups(int depth, int seat, u64 reps, u64 groups[3]) const;
    int order_discards(int depth, int seat, u64 reps, int moves[13]) const;
    u64 winning_ruffs(int depth, int seat, u64 reps) const;
    int first_discard(int player, int s, u64 m, int& key) const;
    int first_of_discards(int depth, int seat, u64 reps) const;
    int first_follow(int depth, int seat, u64 reps) const;
    void look_ahead(int depth, int target, int n_moves, int moves[13]);

    int suit_length(int player, int suit) const { return static_cast<int>(lengths >> (4 * (4 * player + suit)) & 15); }
    std::uint32_t owners_without(int card) const;
    std::uint32_t play(int player, int card);
    void unplay(int player, int card, std::uint32_t old_owners);
    std::uint32_t play_to_trick(trick_frame& t, int seat, int player, int card);
    int close_trick(int depth, int target);
    void owner_words(u64 words[2]) const;
    unsigned table_key(int leader, u64 cards_left) const;
    u64 cards_of_mask(const u64 mask[2]) const;
    u64 cards_of_mask(const u64 mask[2], u64 cards_left) const;
    void mask_of_cards(u64 cards, u64 mask[2]) const;
};

}  // namespace solver::SOLVER_ISA
