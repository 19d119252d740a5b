#include "search/transposition_table.h"

#include <sys/mman.h>

bool use_transposition_table = true;
std::uint64_t held_cards = 0;

// Two entries a bucket: the first keeps the entry that cost more work, the
// second takes whatever else comes.
#ifndef BB
#define BB 21
#endif
constexpr int bucket_bits = BB;
constexpr std::uint32_t generation_shift = 12;
constexpr std::uint32_t last_generation = (1u << (32 - generation_shift)) - 1;

// Aligned to huge pages: the look-ups go all over the table, and a page fault
// or a missed translation for every 4 KiB would cost more than the searches
// they save.
constexpr size_t huge_page = size_t{1} << 21;
alignas(huge_page) static table_entry table[2u << bucket_bits];
static std::uint32_t generation = 0;

void begin_table_search() {
    if (generation == 0) madvise(static_cast<void*>(table), sizeof table, MADV_HUGEPAGE);
    held_cards = 0;
    for (int x = 0; x < 64; x++)
        if (cards_present[x] != 4) held_cards |= std::uint64_t{1} << x;
    if (generation == last_generation) {
        std::memset(static_cast<void*>(table), 0, sizeof table);
        generation = 0;
    }
    generation++;
}

static inline table_entry* bucket_of(const table_key& key) {
    std::uint64_t x = key.held ^ (std::uint64_t{key.tag} << 52) ^ key.tag;
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return &table[2 * (x >> (64 - bucket_bits))];
}

void prefetch_entry(const table_key& key) {
    const table_entry* bucket = bucket_of(key);
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + 1);
}

const table_entry* find_entry(const table_key& key) {
    const table_entry* bucket = bucket_of(key);
    std::uint32_t tag = key.tag | generation << generation_shift;
    for (int k = 0; k < 2; k++)
        if (bucket[k].tag == tag && bucket[k].held == key.held) return &bucket[k];
    return nullptr;
}

static inline std::uint8_t log2_of(unsigned long long work) {
    std::uint8_t n = 0;
    while (work > 1) {
        work >>= 1;
        n++;
    }
    return n;
}

void store_entry(const table_key& key, int result, unsigned long long work, const signed char* line_effect,
                 int length) {
    table_entry* bucket = bucket_of(key);
    std::uint8_t cost = log2_of(work);
    bool first_is_old = bucket[0].tag >> generation_shift != generation;
    table_entry& entry = first_is_old || cost >= bucket[0].work ? bucket[0] : bucket[1];
    entry.held = key.held;
    entry.tag = key.tag | generation << generation_shift;
    entry.result = static_cast<signed char>(result);
    entry.work = cost;
    std::memcpy(entry.line, line_effect, static_cast<size_t>(length));
}
