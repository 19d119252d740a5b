// The two forms of a table entry: what a leader level returned for a key,
// how much work it took, whether its subtree wrote the progress display, and
// the cards it left in the line of play, each by its place among the cards
// held (so the entry serves every position with the same key, whatever cards
// are gone). An entry belongs to one search, its generation; 0 is none, so
// zeroed memory holds no entry.
//
// A position with at most 7 tricks left (nearly every entry) takes the short
// form, 32 bytes, so that a bucket of two is one cache line: with at most 28
// cards held its key leaves bits 28 to 47 of both key words free.
//
//   short_entry  bits    holds
//   low          0-27    the key's owner_low_bits, 0-27
//                28-43   the generation
//                44-47   the result + 1
//                48-63   the key's fields of owner_low_bits
//   high         0-27    the key's owner_high_bits, 0-27
//                28-32   the work: log2 of the search calls it took, at most 31
//                33-46   the line's bits 128-141
//                47      set when the subtree wrote the progress display
//                48-63   the key's fields of owner_high_bits
//   line[0..1]   0-127   the line's bits 0-127
//
// The line: 5 bits a position from bit 0, 0 where the level left the line
// alone, else 1 + the place of the card among the cards held.
//
// A deeper position takes the long form, 64 bytes: the key, the line in five
// words of ten 6-bit positions, and the generation, result, work and the
// display's mark in their own fields.
#pragma once

#include <algorithm>
#include <cstdint>

#include "search/table_key.h"

constexpr std::uint16_t no_generation = 0;

// Place of card x among the held cards, from 1 in code order.
inline std::uint64_t place_of(std::uint64_t held, int x) {
    return static_cast<std::uint64_t>(__builtin_popcountll(held & (card_bit(x) - 1)) + 1);
}

// The cards held by their places, from 1.
inline void cards_by_place(std::uint64_t held, signed char* card_at) {
    for (int k = 1; held != 0; held &= held - 1, k++) card_at[k] = static_cast<signed char>(__builtin_ctzll(held));
}

constexpr std::uint64_t low_bits(int n) { return (std::uint64_t{1} << n) - 1; }

namespace short_bits {
constexpr int tricks = 7;      // the most tricks left it holds
constexpr int free_at = 28;    // the key bits it takes for itself, in both words
constexpr int free_bits = 20;
constexpr int generation_at = 28;
constexpr int generation_bits = 16;
constexpr int result_at = 44;
constexpr int result_bits = 4;
constexpr int work_at = 28;
constexpr int work_bits = 5;
constexpr int line_tail_at = 33;
constexpr int line_tail_bits = 14;
constexpr int wrote_display_at = 47;
constexpr int place_bits = 5;
constexpr int line_bits = 128 + line_tail_bits;

constexpr std::uint64_t free_mask = low_bits(free_bits) << free_at;

static_assert(4 * tricks <= free_at, "the owners' bits of the cards held stay below the free bits");
static_assert(free_at + free_bits == key_bits::fields_at, "and the key's fields above them");
static_assert(generation_at == free_at && result_at == generation_at + generation_bits &&
              result_at + result_bits == free_at + free_bits);
static_assert(work_at == free_at && line_tail_at == work_at + work_bits &&
              wrote_display_at == line_tail_at + line_tail_bits && wrote_display_at + 1 == free_at + free_bits);
static_assert(generation_bits == 16, "a generation is a std::uint16_t");
static_assert(tricks + 1 < (1 << result_bits), "results -1 to 7, stored + 1");
static_assert(4 * tricks < (1 << place_bits), "places 1 to 28, and 0");
static_assert(place_bits * 4 * tricks <= line_bits, "the whole line of the tricks left");
}  // namespace short_bits

struct alignas(32) short_entry {
    std::uint64_t low;
    std::uint64_t high;
    std::uint64_t line[2];

    static constexpr int most_work = (1 << short_bits::work_bits) - 1;

    std::uint16_t generation_of() const {
        return static_cast<std::uint16_t>(low >> short_bits::generation_at & low_bits(short_bits::generation_bits));
    }
    int work_of() const { return static_cast<int>(high >> short_bits::work_at & low_bits(short_bits::work_bits)); }
    bool wrote_display() const { return (high >> short_bits::wrote_display_at & 1) != 0; }
    int result_of() const {
        return static_cast<int>(low >> short_bits::result_at & low_bits(short_bits::result_bits)) - 1;
    }
    table_key key_of() const { return {low & ~short_bits::free_mask, high & ~short_bits::free_mask}; }
    bool holds(const table_key& key, std::uint16_t generation) const {
        return generation_of() == generation && (low & ~short_bits::free_mask) == key.owner_low_bits &&
               (high & ~short_bits::free_mask) == key.owner_high_bits;
    }

    void fill(const table_key& key, std::uint16_t generation, std::uint64_t held, int result, int work,
              bool wrote, const signed char* line_of_play, int length) {
        using namespace short_bits;
        std::uint64_t bits[3] = {0, 0, 0};
        for (int i = 0; i < length; i++) {
            if (line_of_play[i] == 0) continue;
            std::uint64_t place = place_of(held, line_of_play[i]);
            int at = place_bits * i;
            bits[at / 64] |= place << (at % 64);
            if (at % 64 > 64 - place_bits) bits[at / 64 + 1] |= place >> (64 - at % 64);
        }
        low = key.owner_low_bits | std::uint64_t{generation} << generation_at |
              static_cast<std::uint64_t>(result + 1) << result_at;
        high = key.owner_high_bits | static_cast<std::uint64_t>(std::min(work, most_work)) << work_at |
               bits[2] << line_tail_at | std::uint64_t{wrote} << wrote_display_at;
        line[0] = bits[0];
        line[1] = bits[1];
    }

    void write_line(std::uint64_t held, signed char* line_of_play, int length) const {
        using namespace short_bits;
        if (length == 0) return;
        signed char card_at[64];
        cards_by_place(held, card_at);
        std::uint64_t bits[3] = {line[0], line[1], high >> line_tail_at & low_bits(line_tail_bits)};
        for (int i = 0; i < length; i++) {
            int at = place_bits * i;
            std::uint64_t place = bits[at / 64] >> (at % 64);
            if (at % 64 > 64 - place_bits) place |= bits[at / 64 + 1] << (64 - at % 64);
            place &= low_bits(place_bits);
            if (place != 0) line_of_play[i] = card_at[place];
        }
    }
};
static_assert(sizeof(short_entry) == 32);

namespace long_bits {
constexpr int place_bits = 6;
constexpr int positions_per_word = 64 / place_bits;
constexpr int line_words = 5;
static_assert(52 < (1 << place_bits), "places 1 to 52, and 0");
}  // namespace long_bits

struct alignas(64) long_entry {
    table_key key;
    std::uint64_t line[long_bits::line_words];
    std::uint16_t generation;
    signed char result;
    std::uint8_t work;  // log2 of the search calls that recording it took
    bool wrote;         // the subtree wrote the progress display

    std::uint16_t generation_of() const { return generation; }
    int work_of() const { return work; }
    bool wrote_display() const { return wrote; }
    int result_of() const { return result; }
    table_key key_of() const { return key; }
    bool holds(const table_key& k, std::uint16_t of_generation) const {
        return generation == of_generation && key.owner_low_bits == k.owner_low_bits &&
               key.owner_high_bits == k.owner_high_bits;
    }

    void fill(const table_key& k, std::uint16_t of_generation, std::uint64_t held, int res, int cost,
              bool wrote_it, const signed char* line_of_play, int length) {
        using namespace long_bits;
        key = k;
        generation = of_generation;
        result = static_cast<signed char>(res);
        work = static_cast<std::uint8_t>(cost);
        wrote = wrote_it;
        for (std::uint64_t& word : line) word = 0;
        for (int i = 0; i < length; i++) {
            if (line_of_play[i] == 0) continue;
            line[i / positions_per_word] |= place_of(held, line_of_play[i]) << (place_bits * (i % positions_per_word));
        }
    }

    void write_line(std::uint64_t held, signed char* line_of_play, int length) const {
        using namespace long_bits;
        if (length == 0) return;
        signed char card_at[64];
        cards_by_place(held, card_at);
        for (int w = 0, i = 0; i < length; w++) {
            std::uint64_t word = line[w];
            for (int j = 0; j < positions_per_word && i < length; j++, i++, word >>= place_bits)
                if ((word & low_bits(place_bits)) != 0) line_of_play[i] = card_at[word & low_bits(place_bits)];
        }
    }
};
static_assert(sizeof(long_entry) == 64);
