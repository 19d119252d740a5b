// The memo of the search: what a leader level returned for a position, and
// what it did to the line of play, so that reaching the same position again by
// another order of tricks costs one look-up. Statically allocated; a new
// generation at the start of every search makes the old entries void.
#pragma once

#include <cstdint>
#include <cstring>

#include "program/globals.h"

// Off: every level is searched (the identity tests and benchmarks compare).
extern bool use_transposition_table;

// Bit x set while card x is held by someone; kept by playing and taking back.
extern std::uint64_t held_cards;

// A position of one level within one search: the cards held (their owners are
// fixed by the deal), the player, the family and the two bounds. The number
// of cards held fixes card_n and the tricks left.
struct table_key {
    std::uint64_t held;
    std::uint32_t tag;
};

// Positions of the line of play from a level's card_n on: the card the level
// left there, or 0 where it left the line as it was.
constexpr int max_line_effect = 44;

struct alignas(64) table_entry {
    std::uint64_t held;
    std::uint32_t tag;         // the key's tag and the generation, or 0 when empty
    signed char result;
    std::uint8_t work;         // log2 of the search calls that recording it took
    signed char line[max_line_effect];
};
static_assert(sizeof(table_entry) == 64);

// A leader level is memoized from its third trick on: before that no
// position can be reached twice.
constexpr int first_memo_position = 8;

// The start of a search: held_cards from cards_present, a new generation.
void begin_table_search();

inline table_key leader_key(std::uint64_t held, int family_number, int player, int losable_player,
                            int losable_non_player) {
    return {held, static_cast<std::uint32_t>((family_number << 10) | (player << 8) | (losable_player << 4) |
                                                   losable_non_player)};
}

// Starts loading the bucket of key.
void prefetch_entry(const table_key& key);
// The entry of key from this search, or nullptr.
const table_entry* find_entry(const table_key& key);
void store_entry(const table_key& key, int result, unsigned long long work, const signed char* line_effect,
                 int length);

// Before a recorded level runs: its positions saved and filled with 0, which
// no card is; the level writes cards over them or copies 0 along.
inline void start_recording(signed char* saved, int card_n, int length) {
    std::memcpy(saved, card.list + card_n, static_cast<size_t>(length));
    std::memset(card.list + card_n, 0, static_cast<size_t>(length));
}

// After it: each position still 0 was left alone and gets its value back;
// line_effect receives what the level wrote, 0 for the others.
inline void finish_recording(const signed char* saved, signed char* line_effect, int card_n, int length) {
    signed char* line = card.list + card_n;
    for (int i = 0; i < length; i++) {
        line_effect[i] = line[i];
        if (line[i] == 0) line[i] = saved[i];
    }
}

// A hit: the line of play as the level would have left it.
inline int replay_entry(const table_entry& entry, int card_n, int length) {
    signed char* line = card.list + card_n;
    for (int i = 0; i < length; i++)
        if (entry.line[i] != 0) line[i] = entry.line[i];
    return entry.result;
}
