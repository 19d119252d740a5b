// The memo of the search: what a leader level returned for a position, and
// what it did to the line of play, so that reaching the same position again
// by another order of tricks costs one look-up. Statically allocated; a new
// generation at the start of every search makes the old entries void.
#pragma once

#include <cstdint>
#include <cstring>

#include "program/globals.h"
#include "search/search.h"

// Off: every level is searched (the identity tests and benchmarks compare).
extern bool use_transposition_table;

// Bit x set while card x is held by someone; kept by playing and taking back.
extern std::uint64_t held_cards;

inline std::uint64_t card_bit(int x) { return std::uint64_t{1} << x; }

// A position of a leader level within one search: the cards held (their
// owners are fixed by the deal; their number fixes card_n and the tricks
// left), the player, the family and the two bounds.
struct table_key {
    std::uint64_t held;
    std::uint32_t tag;
};

inline table_key leader_key(std::uint64_t held, int family_number, int player, int losable_player,
                            int losable_non_player) {
    return {held, static_cast<std::uint32_t>(family_number | player << 2 | losable_player << 4 |
                                             losable_non_player << 8)};
}

// An entry: the key, the level's result, log2 of the search calls that
// recording it took, and the positions of the line of play from the level's
// card_n on: the card the level left there, or 0 where it left the line as
// it was. The tag holds the generation as well; 0 is an empty entry.
struct alignas(64) table_entry {
    std::uint64_t held;
    std::uint32_t tag;
    signed char result;
    std::uint8_t work;
    signed char line[50];
};
static_assert(sizeof(table_entry) == 64);

// From the leader of the third trick on: before it no position can be met
// twice (the first two tricks played in the other order are the first).
constexpr int first_memo_position = 8;
static_assert(4 * 13 - first_memo_position <= static_cast<int>(sizeof table_entry{}.line));

// The start of a search: held_cards from cards_present, a new generation.
void begin_table_search();

// Starts loading the bucket of key.
void prefetch_entry(const table_key& key);
// The entry of key from this search, or nullptr.
const table_entry* find_entry(const table_key& key);
void store_entry(const table_key& key, int result, unsigned long long work, const signed char* line_effect,
                 int length);

// The level for key through the table: on a hit the line of play gets the
// cards the level would have left there; on a miss the level runs with its
// positions saved and filled with 0, which no card is. It writes cards over
// them or copies 0 along with the lines it keeps, so a 0 afterwards is a
// position it left alone, which gets its old value back.
template <typename Level>
inline int through_table(const table_key& key, int card_n, int length, Level level) {
    signed char* line = card.list + card_n;
    if (const table_entry* hit = find_entry(key)) {
        for (int i = 0; i < length; i++) line[i] = hit->line[i] != 0 ? hit->line[i] : line[i];
        return hit->result;
    }
    signed char saved[64];
    std::memcpy(saved, line, static_cast<size_t>(length));
    std::memset(line, 0, static_cast<size_t>(length));
    unsigned long long calls_before = search_calls;
    int result = level();
    signed char line_effect[64];
    for (int i = 0; i < length; i++) {
        line_effect[i] = line[i];
        line[i] = line[i] != 0 ? line[i] : saved[i];
    }
    store_entry(key, result, search_calls - calls_before, line_effect, length);
    return result;
}
