// The engine's small types and their operations: cards as bits of one word,
// the suit lengths and the owners of each suit's cards packed in words, and
// the three answers of a question. Nothing here depends on the processor the
// search is built for (the search's own variants include it before they pick
// their instructions), so every part of the engine reads the same words the
// same way.
//
// The layouts, in one place (player p: 0 North .. 3 West; suit s: 0 Spades
// .. 3 Clubs; rank r: 2 .. 14 the ace; place k: 0 the suit's highest card
// still held, 1 the next, ...):
//
// | word                  | bits                         | holds                                   |
// |-----------------------|------------------------------|-----------------------------------------|
// | card                  | 16 * s + r (an int, 2..62)   | one card                                |
// | hand mask (u64)       | bit 16 * s + r               | a set of cards; bits 0-1, 15 of a suit  |
// |                       |                              | are never cards                         |
// | suit_lengths (u64)    | 4 bits at 4 * (4 * p + s)    | p's number of cards in s; p's four      |
// |                       |                              | suits in the 16 bits at 16 * p          |
// | owner word (u32)      | 2 bits at 30 - 2 * k         | the owner of suit s's place k           |
// | owner pair (u64 [2])  | word s / 2, bits 32 (s even) | the four owner words: suits 0 and 1 in  |
// |                       | or 0 (s odd)                 | the first, 2 and 3 in the second        |
// | table entry (u64 [2]) | the owner pair's layout      | places to match; the low 6 bits of each |
// |                       |                              | 32-bit half hold the bounds (first      |
// |                       |                              | word) and the best lead (second)        |
#pragma once

#include <cstdint>

namespace solver {

using u64 = std::uint64_t;

// ---- Cards and hand masks.

constexpr int suit_of(int card) { return card >> 4; }
constexpr int rank_of(int card) { return card & 15; }
constexpr int suit_shift(int suit) { return 16 * suit; }
// The bits of the 13 ranks within a suit's 16.
constexpr std::uint16_t rank_bits = 0x7FFC;
constexpr u64 bit(int card) { return u64{1} << card; }
constexpr u64 suit_mask(int suit) { return u64{rank_bits} << suit_shift(suit); }
// The cards strictly above card in its suit, and strictly below.
constexpr u64 above(int card) { return suit_mask(suit_of(card)) & ~((bit(card) << 1) - 1); }
constexpr u64 below(int card) { return suit_mask(suit_of(card)) & (bit(card) - 1); }

// The top card of each run of own's cards among moves that no other live
// card separates: the others of a run give the same result. (The search's
// variant with BMI2 finds them its own way.)
constexpr u64 tops_of_runs(u64 moves, u64 own, u64 alive) {
    u64 tops = 0;
    for (u64 m = moves; m != 0; m &= m - 1) {
        int c = __builtin_ctzll(m);
        u64 higher = alive & above(c);
        if (higher == 0 || (own & higher & (~higher + 1)) == 0) tops |= bit(c);
    }
    return tops;
}
// Whether card beats the card winning a trick so far.
constexpr bool beats(int card, int winning, int trumps) {
    if (suit_of(card) == suit_of(winning)) return card > winning;
    return suit_of(card) == trumps;
}
// A player's holding of four suits (bits 2..14 each) as one hand mask.
constexpr u64 hand_of(const std::uint16_t holding[4]) {
    u64 h = 0;
    for (int s = 0; s < 4; s++) h |= u64{static_cast<std::uint16_t>(holding[s] & rank_bits)} << suit_shift(s);
    return h;
}

// ---- Suit lengths: four bits per player and suit.

struct suit_lengths {
    u64 bits = 0;

    static constexpr int shift(int player, int suit) { return 4 * (4 * player + suit); }
    static constexpr u64 one(int player, int suit) { return u64{1} << shift(player, suit); }

    constexpr int of(int player, int suit) const { return static_cast<int>(bits >> shift(player, suit) & 15); }
    // A player's four lengths, suit 0 in the low four bits.
    constexpr unsigned of_player(int player) const { return static_cast<unsigned>(bits >> (16 * player)) & 0xFFFF; }
    constexpr void take(int player, int suit) { bits -= one(player, suit); }
    constexpr void give(int player, int suit) { bits += one(player, suit); }
    constexpr suit_lengths less(int player, int suit) const { return {bits - one(player, suit)}; }
    friend constexpr bool operator==(suit_lengths, suit_lengths) = default;
};

// ---- Owners: per suit, two bits a place from the top.

constexpr int place_shift(int place) { return 30 - 2 * place; }
// A suit's owner word within the owner pair.
constexpr int owner_half(int suit) { return suit >> 1; }
constexpr int owner_half_shift(int suit) { return (suit & 1) != 0 ? 0 : 32; }
constexpr std::uint32_t owner_field(const u64 pair[2], int suit) {
    return static_cast<std::uint32_t>(pair[owner_half(suit)] >> owner_half_shift(suit));
}
// A suit's 32 bits placed at its spot of an owner pair, to be or-ed or
// xor-ed in.
constexpr u64 at_owner_field(std::uint32_t field, int suit) { return u64{field} << owner_half_shift(suit); }
constexpr void owner_pair_of(const std::uint32_t owners[4], u64 pair[2]) {
    pair[0] = at_owner_field(owners[0], 0) | at_owner_field(owners[1], 1);
    pair[1] = at_owner_field(owners[2], 2) | at_owner_field(owners[3], 3);
}
// An owner word without its place k: the places below move up.
constexpr std::uint32_t owners_without_place(std::uint32_t owners, int place) {
    return (owners & ~(0xFFFFFFFFu >> (2 * place))) | ((owners & (0x3FFFFFFFu >> (2 * place))) << 2);
}

// ---- The answer to a question ("do North-South take at least t?") where
// it may not be known without searching.

enum class answer { no, yes, unknown };

constexpr answer answer_of(bool yes) { return yes ? answer::yes : answer::no; }
constexpr bool known(answer a) { return a != answer::unknown; }

}  // namespace solver
