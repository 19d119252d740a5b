// One part of the table: buckets of two entries of one form, with the
// replacement of entries and the growth of the part a search uses.
//
// Two entries a bucket: the first keeps the entry that cost more work, the
// second takes whatever else comes, and what the first gives up.
//
// The address space is reserved once (table_memory.h), as much as the cap
// on the table's memory gives the part; a search starts on a part fitted to
// the deal and doubles it whenever it has stored as many entries as the part
// holds (a long search on a part too small keeps overwriting what it will
// need again), up to the whole reservation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "search/table_entries.h"
#include "search/table_key.h"
#include "search/table_memory.h"

// log2 of the search calls a level took, rounded down.
inline int log2_of(unsigned long long work) {
    int n = 0;
    while (work > 1) {
        work >>= 1;
        n++;
    }
    return n;
}

template <typename Entry>
struct table_part {
    using bucket = Entry[2];
    static constexpr int min_bits = 10;
    int max_bits;          // the most it reserves, however high the cap: 2^max_bits buckets
    bucket* buckets = nullptr;
    int bits_limit = 0;    // 0 until reserved
    int bits_in_use = 0;
    int bits_touched = 0;  // the largest part used since the last clearing
    unsigned long long stores = 0;

    static std::size_t bytes(int bits) { return sizeof(bucket) << bits; }
    Entry* bucket_of(const table_key& key) const { return buckets[hash_of(key) >> (64 - bits_in_use)]; }

    void reserve(int bits) {
        reserved_table reserved = reserve_table(sizeof(bucket), bits, min_bits);
        buckets = static_cast<bucket*>(reserved.at);
        bits_limit = reserved.bits;
    }

    void begin(int first_bits) {
        bits_in_use = std::min(first_bits, bits_limit);
        bits_touched = std::max(bits_touched, bits_in_use);
        stores = 0;
    }

    // Every entry void, however many generations old: for a new round of
    // generations.
    void clear() {
        std::memset(static_cast<void*>(buckets), 0, bytes(bits_touched));
        bits_touched = bits_in_use;
    }

    const Entry* find(const table_key& key, std::uint16_t generation) const {
        const Entry* b = bucket_of(key);
        if (b[0].holds(key, generation)) return &b[0];
        if (b[1].holds(key, generation)) return &b[1];
        return nullptr;
    }

    // Doubles the part in use in place: the entries of bucket i go to bucket
    // 2i or 2i + 1 by the next bit of their hash, in their order. Going from
    // the last bucket down, both have given up their own entries by then.
    void grow(std::uint16_t generation) {
        int bits = bits_in_use + 1;
        for (std::size_t i = std::size_t{1} << bits_in_use; i-- > 0;) {
            bucket old;
            std::memcpy(static_cast<void*>(old), static_cast<const void*>(buckets[i]), sizeof old);
            std::memset(static_cast<void*>(buckets[2 * i]), 0, 2 * sizeof(bucket));
            for (const Entry& entry : old) {
                if (entry.generation_of() != generation) continue;
                Entry* b = buckets[hash_of(entry.key_of()) >> (64 - bits)];
                b[b[0].generation_of() == generation ? 1 : 0] = entry;
            }
        }
        bits_in_use = bits;
        bits_touched = std::max(bits_touched, bits);
    }

    void store(const table_key& key, std::uint16_t generation, std::uint64_t held, int result,
               unsigned long long work, bool wrote, const signed char* line, int length) {
        if (++stores > (std::uint64_t{2} << bits_in_use) && bits_in_use < bits_limit) grow(generation);
        Entry* b = bucket_of(key);
        int cost = log2_of(work);
        bool first = b[0].generation_of() != generation || cost >= b[0].work_of();
        if (first && b[0].generation_of() == generation) b[1] = b[0];
        (first ? b[0] : b[1]).fill(key, generation, held, result, cost, wrote, line, length);
    }
};
