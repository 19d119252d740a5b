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

// The start of a search: held_cards from cards_present, a new generation, no
// display write yet.
void begin_table_search();

// A hit: writes the line of play from line[0] on as the level left it, each
// card named by its place among the cards held, gives the level's result and
// returns hit, or hit_after_display when its subtree wrote the progress
// display. A miss: returns miss and writes nothing.
enum class replayed_entry { miss, hit, hit_after_display };
replayed_entry replay_entry(const table_key& key, std::uint64_t held, signed char* line, int length, int* result);

// line[0..length): the cards the level left, 0 where it left the line alone.
void store_entry(const table_key& key, std::uint64_t held, int result, unsigned long long work, bool wrote_display,
                 const signed char* line, int length);

// The progress display under the table. Only the display's last write of a
// search stays on the screen, and a hit plays none of the cards of its
// subtree, so it makes none of the writes the subtree made when it was
// searched. The search keeps instead which came last: a write, or a hit that
// stood for some; at the end of a search from the first card the level of
// such a hit is searched again from its position, which makes them (see
// eval_1.cpp). A search begun deeper leaves that to its caller.
struct display_trace {
    unsigned long long writes = 0;  // made or stood for by hits, this search
    bool last_by_hit = false;
    // The level of that hit and the line of play before it.
    int family_number = 0;
    int card_n = 0;
    int player = 0;
    int losable_player = 0;
    int losable_non_player = 0;
    list line{};
};
extern display_trace progress_trace;

inline void note_display_write() {
    progress_trace.writes++;
    progress_trace.last_by_hit = false;
}

// The level for key through the table: on a miss it runs with its positions
// saved and filled with 0, which no card is. It writes cards over them or
// copies 0 along with the lines it keeps, so a 0 afterwards is a position it
// left alone, which gets its old value back. On a hit whose subtree wrote the
// display, note_hit records the level in progress_trace.
template <typename Level, typename Hit>
inline int through_table(const table_key& key, int card_n, int length, Level level, Hit note_hit) {
    signed char* line = card.list + card_n;
    int replayed;
    replayed_entry found = replay_entry(key, held_cards, line, length, &replayed);
    if (found != replayed_entry::miss) {
        if (found == replayed_entry::hit_after_display) {
            progress_trace.writes++;
            progress_trace.last_by_hit = true;
            note_hit();
        }
        return replayed;
    }
    signed char saved[64];
    std::memcpy(saved, line, static_cast<size_t>(length));
    std::memset(line, 0, static_cast<size_t>(length));
    unsigned long long calls_before = search_calls;
    unsigned long long writes_before = progress_trace.writes;
    int result = level();
    store_entry(key, held_cards, result, search_calls - calls_before, progress_trace.writes != writes_before, line,
                length);
    for (int i = 0; i < length; i++) line[i] = line[i] != 0 ? line[i] : saved[i];
    return result;
}
