// The memo of the search: what a leader level returned for a position, and
// what it did to the line of play, so that reaching the same position again,
// or one that differs from it only in cards already gone, costs one look-up.
// A new generation at the start of every search makes the old entries void.
//
// Its parts: the key (table_key.h), the two forms of entry
// (table_entries.h), the buckets with their replacement and growth
// (table_buckets.h) and the reservation of their memory (table_memory.h).
#pragma once

#include <cstdint>
#include <cstring>

#include "search/search.h"
#include "search/table_key.h"

// Off: every level is searched (the identity tests and benchmarks compare).
extern bool use_transposition_table;

// Bit x set while card x is held by someone; kept by playing and taking back.
extern std::uint64_t held_cards;

// Starts loading the bucket of key into the caches.
void prefetch_entry(const table_key& key);

// From the leader of the second trick on: the first trick's plays can leave
// the same position in more than one way.
constexpr int first_memo_position = 4;

// The most buckets of short entries a search starts on, as a power of 2 (22,
// 256 MiB, unless a test makes the table grow from a small part), and the
// part in use.
extern int first_table_part_bits;
int table_part_bits();

// Entries for positions with at most this many tricks left take the short
// form (7, the most it can hold); tests lower it to check the long form on
// small deals.
extern int short_entry_tricks_in_use;

// The start of a search: held_cards from cards_present, a new generation.
void begin_table_search();

// A hit: writes the line of play from line[0] on as the level left it, each
// card named by its place among the cards held, gives the level's result
// and returns true. A miss: returns false and writes nothing.
bool replay_entry(const table_key& key, std::uint64_t held, signed char* line, int length, int* result);

// line[0..length): the cards the level left, 0 where it left the line alone.
void store_entry(const table_key& key, std::uint64_t held, int result, unsigned long long work,
                 const signed char* line, int length);

// The level for key through the table: on a miss it runs with its positions
// saved and filled with 0, which no card is. It writes cards over them or
// copies 0 along with the lines it keeps, so a 0 afterwards is a position it
// left alone, which gets its old value back.
template <typename Level>
inline int through_table(const table_key& key, int card_n, int length, Level level) {
    signed char* line = card.list + card_n;
    int replayed;
    if (replay_entry(key, held_cards, line, length, &replayed)) return replayed;
    signed char saved[64];
    std::memcpy(saved, line, static_cast<size_t>(length));
    std::memset(line, 0, static_cast<size_t>(length));
    unsigned long long calls_before = search_calls;
    int result = level();
    store_entry(key, held_cards, result, search_calls - calls_before, line, length);
    for (int i = 0; i < length; i++) line[i] = line[i] != 0 ? line[i] : saved[i];
    return result;
}
