#include "search/transposition_table.h"

#include <sys/mman.h>

#include <algorithm>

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
constexpr int bucket_bits = 22;
// Smaller deals use a part of the table: fewer pages to touch and more of
// the entries in the caches.
static int bucket_bits_in_use = bucket_bits;
constexpr std::uint16_t last_generation = 0xffff;

// Aligned to huge pages: the look-ups go all over the table, and a page fault
// or a missed address translation for every 4 KiB would cost more than many
// of the searches they save.
constexpr size_t huge_page = size_t{1} << 21;
alignas(huge_page) static table_entry table[2u << bucket_bits];
static std::uint16_t generation = 0;

// The cards of the deal whose owner has bit 0 (East, West) or bit 1 (South,
// West) set.
static std::uint64_t owner_low_cards;
static std::uint64_t owner_high_cards;

void begin_table_search() {
    if (generation == 0) madvise(static_cast<void*>(table), sizeof table, MADV_HUGEPAGE);
    held_cards = 0;
    owner_low_cards = 0;
    owner_high_cards = 0;
    for (int x = 0; x < 64; x++) {
        if (cards_present[x] == 4) continue;
        held_cards |= card_bit(x);
        if (cards_present[x] & 1) owner_low_cards |= card_bit(x);
        if (cards_present[x] & 2) owner_high_cards |= card_bit(x);
    }
    bucket_bits_in_use = std::clamp(2 * n_cards_per_hand - 1, 14, bucket_bits);
    if (generation == last_generation) {
        std::memset(static_cast<void*>(table), 0, sizeof table);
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

static inline table_entry* bucket_of(const table_key& key) {
    std::uint64_t x = key.owner_low_bits ^ (key.owner_high_bits * 0x9e3779b97f4a7c15ull);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return &table[2 * (x >> (64 - bucket_bits_in_use))];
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
