/*
 * Routes each look-up, prefetch and store to one of two static parts, chosen by the tricks left in
 * the key, so the three agree on where an entry lives. begin_table_search must run before them: it
 * reserves the parts, fills held_cards and advances the generation that entries are matched
 * against. All of this state is shared and unlocked.
 */
#include "search/transposition_table.h"

#include <algorithm>

#include "search/processor_versions.h"
#include "search/table_buckets.h"
#include "search/table_memory.h"

bool use_transposition_table = true;
std::uint64_t held_cards = 0;
display_trace progress_trace;
int first_table_part_bits = 22;
int short_entry_tricks_in_use = short_bits::tricks;

// With the first memo position at 4, a line has at most 52 - 4 = 48 cards, within the 5 * 10 = 50
// places.
static_assert(4 * 13 - first_memo_position <= long_bits::line_words * long_bits::positions_per_word,
              "the long form holds the line of any leader level the table serves");

// Of the search running; entries of older ones are void.
static std::uint16_t generation = no_generation;
constexpr std::uint16_t last_generation = 0xffff;

// As much as the cap on the table's memory gives them (table_memory.h): by
// default 2 GiB for the short entries and 512 MiB for the long ones, which
// are few.
static table_part<short_entry> short_part{30};
static table_part<long_entry> long_part{26};

int table_part_bits() { return short_part.bits_in_use; }

// The limit must stay put during a search, or entries already stored would be sought in the other
// part.
static inline bool is_short(const table_key& key) { return tricks_left_of(key) <= short_entry_tricks_in_use; }

void begin_table_search() {
    if (short_part.bits_limit == 0) {
        table_limits limits = limits_for(table_memory_cap(), short_part.bytes(0), short_part.max_bits,
                                         long_part.bytes(0), long_part.max_bits, short_part.min_bits);
        short_part.reserve(limits.short_bits);
        long_part.reserve(limits.long_bits);
    }
    held_cards = 0;
    for (int x = 0; x < 64; x++)
        if (cards_present[x] != 4) held_cards |= card_bit(x);
    set_key_owners(cards_present);
    // Smaller deals use a part of the tables: fewer pages to touch and more
    // of the entries in the caches.
    short_part.begin(std::min(std::clamp(2 * n_cards_per_hand - 1, 10, 22), first_table_part_bits));
    long_part.begin(std::clamp(2 * n_cards_per_hand - 7, 10, 19));
    // One more step would wrap to 0, the mark of an empty entry, and restarting at 1 without
    // clearing would revive entries of the earlier round.
    if (generation == last_generation) {
        short_part.clear();
        long_part.clear();
        generation = no_generation;
    }
    generation++;
    progress_trace.writes = 0;
    progress_trace.last_by_hit = false;
}

void prefetch_entry(const table_key& key) {
    if (is_short(key))
        __builtin_prefetch(short_part.bucket_of(key));
    else
        __builtin_prefetch(long_part.bucket_of(key));
}

template <typename Entry>
static inline replayed_entry replay(const table_part<Entry>& part, const table_key& key, std::uint64_t held,
                                    signed char* line, int length, int* result) {
    const Entry* entry = part.find(key, generation);
    if (entry == nullptr) return replayed_entry::miss;
    // The entry is read out at once, as a later store may overwrite or move it.
    entry->write_line(held, line, length);
    *result = entry->result_of();
    return entry->wrote_display() ? replayed_entry::hit_after_display : replayed_entry::hit;
}

replayed_entry replay_entry(const table_key& key, std::uint64_t held, signed char* line, int length, int* result) {
    return is_short(key) ? replay(short_part, key, held, line, length, result)
                         : replay(long_part, key, held, line, length, result);
}

WITH_NEWER_VERSION void store_entry(const table_key& key, std::uint64_t held, int result, unsigned long long work,
                                    bool wrote_display, const signed char* line, int length) {
    // 1000 search calls count as cost 9: the entry displaces a first entry of cost 9 or less into
    // the second place, but goes second itself behind a 10.
    if (is_short(key))
        short_part.store(key, generation, held, result, work, wrote_display, line, length);
    else
        long_part.store(key, generation, held, result, work, wrote_display, line, length);
}
