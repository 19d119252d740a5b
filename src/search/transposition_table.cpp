#include "search/transposition_table.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

bool use_transposition_table = true;
std::uint64_t held_cards = 0;

// The entry's line: a position per 6 bits, ten to a word, 0 for a position
// the level left alone, else 1 + the place of its card among the cards held.
constexpr int positions_per_word = 10;

struct alignas(64) table_entry {
    table_key key;
    std::uint64_t line[5];
    std::uint16_t generation;  // 0 for an empty entry
    signed char result;
    std::uint8_t work;  // log2 of the search calls that recording it took
};
static_assert(sizeof(table_entry) == 64);
static_assert(4 * 13 - first_memo_position <= 5 * positions_per_word);

// Two entries a bucket: the first keeps the entry that cost more work, the
// second takes whatever else comes, and what the first gives up.
using table_bucket = table_entry[2];

// The table's address space is reserved once, for at most 2^max_bucket_bits
// buckets (4 GiB); pages are only taken as entries are written. A search
// starts on a part fitted to the deal and doubles it whenever it has stored
// as many entries as the part holds (a long search on a part too small keeps
// overwriting what it will need again), up to a quarter of the machine's
// memory.
constexpr int max_bucket_bits = 25;
int first_table_part_bits = 22;
static int bucket_bits_limit = 0;  // 0 until reserved
static int bucket_bits_in_use = 0;
static int bucket_bits_touched = 0;  // the largest part used since the last clearing
static unsigned long long stores_in_search = 0;
constexpr std::uint16_t last_generation = 0xffff;

// Aligned to huge pages: the look-ups go all over the table, and a page fault
// or a missed address translation for every 4 KiB would cost more than many
// of the searches they save.
constexpr size_t huge_page = size_t{1} << 21;
static table_bucket* table = nullptr;
static std::uint16_t generation = 0;

static size_t table_bytes(int bits) { return sizeof(table_bucket) << bits; }

static void reserve_table() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    size_t memory = pages > 0 && page_size > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(page_size) : 0;
    int bits = max_bucket_bits;
    while (bits > 14 && table_bytes(bits) > memory / 4) bits--;
    for (; bits >= 14; bits--) {
        void* at = mmap(nullptr, table_bytes(bits) + huge_page, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (at == MAP_FAILED) continue;
        auto aligned = (reinterpret_cast<std::uintptr_t>(at) + huge_page - 1) & ~(huge_page - 1);
        table = reinterpret_cast<table_bucket*>(aligned);
        madvise(static_cast<void*>(table), table_bytes(bits), MADV_HUGEPAGE);
        bucket_bits_limit = bits;
        return;
    }
    std::fputs("no memory for the search table\n", stderr);
    std::exit(1);
}

// The cards of the deal whose owner has bit 0 (East, West) or bit 1 (South,
// West) set.
static std::uint64_t owner_low_cards;
static std::uint64_t owner_high_cards;

void begin_table_search() {
    if (bucket_bits_limit == 0) reserve_table();
    held_cards = 0;
    owner_low_cards = 0;
    owner_high_cards = 0;
    for (int x = 0; x < 64; x++) {
        if (cards_present[x] == 4) continue;
        held_cards |= card_bit(x);
        if (cards_present[x] & 1) owner_low_cards |= card_bit(x);
        if (cards_present[x] & 2) owner_high_cards |= card_bit(x);
    }
    bucket_bits_in_use = std::min({std::clamp(2 * n_cards_per_hand - 1, 14, 22), first_table_part_bits, bucket_bits_limit});
    bucket_bits_touched = std::max(bucket_bits_touched, bucket_bits_in_use);
    stores_in_search = 0;
    if (generation == last_generation) {
        std::memset(static_cast<void*>(table), 0, table_bytes(bucket_bits_touched));
        bucket_bits_touched = bucket_bits_in_use;
        generation = 0;
    }
    generation++;
}

constexpr std::uint64_t suit_cards(int suit_code) { return std::uint64_t{0xffff} << suit_code; }

// The suit lengths and the tricks left above bit 48 of the owners' low bits;
// the family, the player and the bounds above bit 48 of the high bits.
static inline table_key key_of(std::uint64_t owner_low, std::uint64_t owner_high, int spades, int hearts,
                               int diamonds, int held, int family_number, int player, int losable_player,
                               int losable_non_player) {
    auto lengths = static_cast<std::uint64_t>(spades | hearts << 4 | diamonds << 8 | held / 4 << 12);
    auto rest = static_cast<std::uint64_t>(family_number | player << 2 | losable_player << 4 | losable_non_player << 8);
    return {owner_low | lengths << 48, owner_high | rest << 48};
}

// The owners' bits of the held cards packed from bit 0, in code order.
__attribute__((target("default"))) static table_key key_for(std::uint64_t held, int family_number, int player,
                                                            int losable_player, int losable_non_player) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    int k = 0;
    for (std::uint64_t rest = held; rest != 0; rest &= rest - 1, k++) {
        int x = __builtin_ctzll(rest);
        low |= (owner_low_cards >> x & 1) << k;
        high |= (owner_high_cards >> x & 1) << k;
    }
    return key_of(low, high, __builtin_popcountll(held & suit_cards(0)), __builtin_popcountll(held & suit_cards(16)),
                  __builtin_popcountll(held & suit_cards(32)), k, family_number, player, losable_player,
                  losable_non_player);
}

#if defined(__x86_64__)
__attribute__((target("arch=x86-64-v3"))) static table_key key_for(std::uint64_t held, int family_number,
                                                                   int player, int losable_player,
                                                                   int losable_non_player) {
    return key_of(_pext_u64(owner_low_cards, held), _pext_u64(owner_high_cards, held),
                  __builtin_popcountll(held & suit_cards(0)), __builtin_popcountll(held & suit_cards(16)),
                  __builtin_popcountll(held & suit_cards(32)), __builtin_popcountll(held), family_number, player,
                  losable_player, losable_non_player);
}
#endif

// Called here, where every version is seen, so that the processor picks one.
table_key leader_key(std::uint64_t held, int family_number, int player, int losable_player, int losable_non_player) {
    return key_for(held, family_number, player, losable_player, losable_non_player);
}

static inline std::uint64_t hash_of(const table_key& key) {
    std::uint64_t x = key.owner_low_bits ^ (key.owner_high_bits * 0x9e3779b97f4a7c15ull);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

static inline size_t bucket_index(const table_key& key, int bits) { return hash_of(key) >> (64 - bits); }

static inline table_entry* bucket_of(const table_key& key) { return table[bucket_index(key, bucket_bits_in_use)]; }

int table_part_bits() { return bucket_bits_in_use; }

// Doubles the part in use in place: the entries of bucket i go to bucket 2i
// or 2i + 1 by the next bit of their hash, in their order. Going from the last
// bucket down, both have given up their own entries by then.
static void grow_table() {
    int bits = bucket_bits_in_use + 1;
    for (size_t i = size_t{1} << bucket_bits_in_use; i-- > 0;) {
        table_bucket old;
        std::memcpy(static_cast<void*>(old), static_cast<const void*>(table[i]), sizeof old);
        std::memset(static_cast<void*>(table[2 * i]), 0, 2 * sizeof(table_bucket));
        for (const table_entry& entry : old) {
            if (entry.generation != generation) continue;
            table_entry* bucket = table[bucket_index(entry.key, bits)];
            bucket[bucket[0].generation == generation ? 1 : 0] = entry;
        }
    }
    bucket_bits_in_use = bits;
    bucket_bits_touched = std::max(bucket_bits_touched, bits);
}

void prefetch_entry(const table_key& key) {
    const table_entry* bucket = bucket_of(key);
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + 1);
}

// A hit's line: each place read back as the card now held there.
static void write_line(const table_entry& entry, std::uint64_t held, signed char* line, int length) {
    signed char card_at[64];
    for (int k = 1; held != 0; held &= held - 1, k++) card_at[k] = static_cast<signed char>(__builtin_ctzll(held));
    for (int w = 0, i = 0; i < length; w++) {
        std::uint64_t word = entry.line[w];
        for (int j = 0; j < positions_per_word && i < length; j++, i++, word >>= 6)
            if ((word & 63) != 0) line[i] = card_at[word & 63];
    }
}

int replay_entry(const table_key& key, std::uint64_t held, signed char* line, int length) {
    table_entry* bucket = bucket_of(key);
    for (int k = 0; k < 2; k++) {
        const table_entry& entry = bucket[k];
        if (entry.generation != generation || entry.key.owner_low_bits != key.owner_low_bits ||
            entry.key.owner_high_bits != key.owner_high_bits)
            continue;
        write_line(entry, held, line, length);
        return entry.result;
    }
    return -2;
}

static inline std::uint8_t log2_of(unsigned long long work) {
    std::uint8_t n = 0;
    while (work > 1) {
        work >>= 1;
        n++;
    }
    return n;
}

__attribute__((target_clones("arch=x86-64-v3", "default"))) void store_entry(const table_key& key, std::uint64_t held,
                                                                     int result, unsigned long long work,
                                                                     const signed char* line, int length) {
    if (++stores_in_search > (std::uint64_t{2} << bucket_bits_in_use) && bucket_bits_in_use < bucket_bits_limit)
        grow_table();
    table_entry* bucket = bucket_of(key);
    std::uint8_t cost = log2_of(work);
    bool first = bucket[0].generation != generation || cost >= bucket[0].work;
    if (first && bucket[0].generation == generation) bucket[1] = bucket[0];
    table_entry& entry = first ? bucket[0] : bucket[1];
    entry.key = key;
    entry.generation = generation;
    entry.result = static_cast<signed char>(result);
    entry.work = cost;
    for (std::uint64_t& word : entry.line) word = 0;
    for (int i = 0; i < length; i++) {
        if (line[i] == 0) continue;
        auto place = static_cast<std::uint64_t>(__builtin_popcountll(held & (card_bit(line[i]) - 1)) + 1);
        entry.line[i / positions_per_word] |= place << (6 * (i % positions_per_word));
    }
}
