#include "search/transposition_table.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// On x86-64 the key and store functions also come in a version for processors
// with pext and popcnt, picked when the program starts (with g++: clang 14
// takes no processor level as a version).
#if defined(__x86_64__) && !defined(__clang__)
#define DD_PROCESSOR_VERSIONS 1
#include <immintrin.h>
#define BASELINE_VERSION __attribute__((target("default")))
#define WITH_NEWER_VERSION __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define BASELINE_VERSION
#define WITH_NEWER_VERSION
#endif

bool use_transposition_table = true;
std::uint64_t held_cards = 0;

static std::uint16_t generation = 0;  // of the search running; 0 marks an empty entry
constexpr std::uint16_t last_generation = 0xffff;

// Each position the level leaves in the line is 0 where it left the line
// alone, else 1 + the place of its card among the cards held.
static inline std::uint64_t place_of(std::uint64_t held, int x) {
    return static_cast<std::uint64_t>(__builtin_popcountll(held & (card_bit(x) - 1)) + 1);
}

// The cards held by their places, from 1.
static inline void cards_by_place(std::uint64_t held, signed char* card_at) {
    for (int k = 1; held != 0; held &= held - 1, k++) card_at[k] = static_cast<signed char>(__builtin_ctzll(held));
}

static inline std::uint8_t log2_of(unsigned long long work) {
    std::uint8_t n = 0;
    while (work > 1) {
        work >>= 1;
        n++;
    }
    return n;
}

// Two forms of entry. A position with at most 7 tricks left (nearly every
// entry) takes 32 bytes, so that a bucket of two is one cache line: with at
// most 28 cards held the owners' bits leave bits 28 to 47 of both key words
// free, which hold the generation, the result, the work and the end of the
// line; the line takes 5 bits a position. A deeper position takes 64 bytes.
constexpr int short_entry_tricks = 7;
int short_entry_tricks_in_use = short_entry_tricks;
constexpr std::uint64_t free_key_bits = ((std::uint64_t{1} << 20) - 1) << 28;

struct alignas(32) short_entry {
    std::uint64_t low;   // key, generation at bit 28, result + 1 at bit 44
    std::uint64_t high;  // key, work at bit 28, line bits 128 on at bit 33
    std::uint64_t line[2];

    std::uint16_t generation_of() const { return static_cast<std::uint16_t>(low >> 28); }
    int work_of() const { return static_cast<int>(high >> 28 & 31); }
    int result_of() const { return static_cast<int>(low >> 44 & 15) - 1; }
    table_key key_of() const { return {low & ~free_key_bits, high & ~free_key_bits}; }
    bool holds(const table_key& key) const {
        return generation_of() == generation && (low & ~free_key_bits) == key.owner_low_bits &&
               (high & ~free_key_bits) == key.owner_high_bits;
    }

    void fill(const table_key& key, std::uint64_t held, int result, std::uint8_t cost, const signed char* line_of_play,
              int length) {
        std::uint64_t bits[3] = {0, 0, 0};
        for (int i = 0; i < length; i++) {
            if (line_of_play[i] == 0) continue;
            std::uint64_t place = place_of(held, line_of_play[i]);
            int at = 5 * i;
            bits[at / 64] |= place << (at % 64);
            if (at % 64 > 59) bits[at / 64 + 1] |= place >> (64 - at % 64);
        }
        low = key.owner_low_bits | std::uint64_t{generation} << 28 | static_cast<std::uint64_t>(result + 1) << 44;
        high = key.owner_high_bits | std::uint64_t{std::min<std::uint8_t>(cost, 31)} << 28 | bits[2] << 33;
        line[0] = bits[0];
        line[1] = bits[1];
    }

    void write_line(std::uint64_t held, signed char* line_of_play, int length) const {
        signed char card_at[64];
        cards_by_place(held, card_at);
        std::uint64_t bits[3] = {line[0], line[1], high >> 33 & 0x7fff};
        for (int i = 0; i < length; i++) {
            int at = 5 * i;
            std::uint64_t place = bits[at / 64] >> (at % 64);
            if (at % 64 > 59) place |= bits[at / 64 + 1] << (64 - at % 64);
            place &= 31;
            if (place != 0) line_of_play[i] = card_at[place];
        }
    }
};
static_assert(sizeof(short_entry) == 32);
static_assert(5 * 4 * short_entry_tricks <= 128 + 15);

// Ten positions of 6 bits a word.
constexpr int positions_per_word = 10;

struct alignas(64) long_entry {
    table_key key;
    std::uint64_t line[5];
    std::uint16_t generation;
    signed char result;
    std::uint8_t work;  // log2 of the search calls that recording it took

    std::uint16_t generation_of() const { return generation; }
    int work_of() const { return work; }
    int result_of() const { return result; }
    table_key key_of() const { return key; }
    bool holds(const table_key& k) const {
        return generation == ::generation && key.owner_low_bits == k.owner_low_bits &&
               key.owner_high_bits == k.owner_high_bits;
    }

    void fill(const table_key& k, std::uint64_t held, int res, std::uint8_t cost, const signed char* line_of_play,
              int length) {
        key = k;
        generation = ::generation;
        result = static_cast<signed char>(res);
        work = cost;
        for (std::uint64_t& word : line) word = 0;
        for (int i = 0; i < length; i++) {
            if (line_of_play[i] == 0) continue;
            line[i / positions_per_word] |= place_of(held, line_of_play[i]) << (6 * (i % positions_per_word));
        }
    }

    void write_line(std::uint64_t held, signed char* line_of_play, int length) const {
        signed char card_at[64];
        cards_by_place(held, card_at);
        for (int w = 0, i = 0; i < length; w++) {
            std::uint64_t word = line[w];
            for (int j = 0; j < positions_per_word && i < length; j++, i++, word >>= 6)
                if ((word & 63) != 0) line_of_play[i] = card_at[word & 63];
        }
    }
};
static_assert(sizeof(long_entry) == 64);
static_assert(4 * 13 - first_memo_position <= 5 * positions_per_word);

// The cards of the deal whose owner has bit 0 (East, West) or bit 1 (South,
// West) set.
static std::uint64_t owner_low_cards;
static std::uint64_t owner_high_cards;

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
BASELINE_VERSION static table_key key_for(std::uint64_t held, int family_number, int player, int losable_player,
                                          int losable_non_player) {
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

#if defined(DD_PROCESSOR_VERSIONS)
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

// Aligned to huge pages: the look-ups go all over the table, and a page fault
// or a missed address translation for every 4 KiB would cost more than many
// of the searches they save.
constexpr size_t huge_page = size_t{1} << 21;

// Two entries a bucket: the first keeps the entry that cost more work, the
// second takes whatever else comes, and what the first gives up.
//
// Each form has its own table, its address space reserved once; pages are
// only taken as entries are written. A search starts on a part fitted to the
// deal and doubles it whenever it has stored as many entries as the part
// holds (a long search on a part too small keeps overwriting what it will
// need again), up to its share of the machine's memory.
template <typename Entry>
struct table_part {
    using bucket = Entry[2];
    int max_bits;          // the address space reserved: 2^max_bits buckets
    int memory_share;      // at most this part of the machine's memory
    bucket* buckets = nullptr;
    int bits_limit = 0;    // 0 until reserved
    int bits_in_use = 0;
    int bits_touched = 0;  // the largest part used since the last clearing
    unsigned long long stores = 0;

    static size_t bytes(int bits) { return sizeof(bucket) << bits; }
    Entry* bucket_of(const table_key& key) const { return buckets[hash_of(key) >> (64 - bits_in_use)]; }

    void reserve(size_t memory) {
        int bits = max_bits;
        while (bits > 10 && bytes(bits) > memory / static_cast<size_t>(memory_share)) bits--;
        for (; bits >= 10; bits--) {
            void* at = mmap(nullptr, bytes(bits) + huge_page, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (at == MAP_FAILED) continue;
            auto aligned = (reinterpret_cast<std::uintptr_t>(at) + huge_page - 1) & ~(huge_page - 1);
            buckets = reinterpret_cast<bucket*>(aligned);
            madvise(static_cast<void*>(buckets), bytes(bits), MADV_HUGEPAGE);
            bits_limit = bits;
            return;
        }
        std::fputs("no memory for the search table\n", stderr);
        std::exit(1);
    }

    void begin(int first_bits) {
        bits_in_use = std::min(first_bits, bits_limit);
        bits_touched = std::max(bits_touched, bits_in_use);
        stores = 0;
    }

    void clear() {
        std::memset(static_cast<void*>(buckets), 0, bytes(bits_touched));
        bits_touched = bits_in_use;
    }

    const Entry* find(const table_key& key) const {
        const Entry* b = bucket_of(key);
        if (b[0].holds(key)) return &b[0];
        if (b[1].holds(key)) return &b[1];
        return nullptr;
    }

    // Doubles the part in use in place: the entries of bucket i go to bucket
    // 2i or 2i + 1 by the next bit of their hash, in their order. Going from
    // the last bucket down, both have given up their own entries by then.
    void grow() {
        int bits = bits_in_use + 1;
        for (size_t i = size_t{1} << bits_in_use; i-- > 0;) {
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

    void store(const table_key& key, std::uint64_t held, int result, unsigned long long work,
               const signed char* line, int length) {
        if (++stores > (std::uint64_t{2} << bits_in_use) && bits_in_use < bits_limit) grow();
        Entry* b = bucket_of(key);
        std::uint8_t cost = log2_of(work);
        bool first = b[0].generation_of() != generation || cost >= b[0].work_of();
        if (first && b[0].generation_of() == generation) b[1] = b[0];
        (first ? b[0] : b[1]).fill(key, held, result, cost, line, length);
    }
};

// At most 4 GiB and a quarter of the memory for the short entries; 512 MiB
// and a sixteenth for the long ones, which are few.
static table_part<short_entry> short_part{26, 4};
static table_part<long_entry> long_part{22, 16};

int first_table_part_bits = 22;
int table_part_bits() { return short_part.bits_in_use; }

static inline bool is_short(const table_key& key) {
    return static_cast<int>(key.owner_low_bits >> 60) <= short_entry_tricks_in_use;
}

void begin_table_search() {
    if (short_part.bits_limit == 0) {
        long pages = sysconf(_SC_PHYS_PAGES);
        long page_size = sysconf(_SC_PAGESIZE);
        size_t memory =
            pages > 0 && page_size > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(page_size) : 0;
        short_part.reserve(memory);
        long_part.reserve(memory);
    }
    held_cards = 0;
    owner_low_cards = 0;
    owner_high_cards = 0;
    for (int x = 0; x < 64; x++) {
        if (cards_present[x] == 4) continue;
        held_cards |= card_bit(x);
        if (cards_present[x] & 1) owner_low_cards |= card_bit(x);
        if (cards_present[x] & 2) owner_high_cards |= card_bit(x);
    }
    // Smaller deals use a part of the tables: fewer pages to touch and more
    // of the entries in the caches.
    short_part.begin(std::min(std::clamp(2 * n_cards_per_hand - 1, 10, 22), first_table_part_bits));
    long_part.begin(std::clamp(2 * n_cards_per_hand - 7, 10, 19));
    if (generation == last_generation) {
        short_part.clear();
        long_part.clear();
        generation = 0;
    }
    generation++;
}

void prefetch_entry(const table_key& key) {
    if (is_short(key))
        __builtin_prefetch(short_part.bucket_of(key));
    else
        __builtin_prefetch(long_part.bucket_of(key));
}

template <typename Entry>
static inline int replay(const table_part<Entry>& part, const table_key& key, std::uint64_t held, signed char* line,
                         int length) {
    const Entry* entry = part.find(key);
    if (entry == nullptr) return -2;
    entry->write_line(held, line, length);
    return entry->result_of();
}

int replay_entry(const table_key& key, std::uint64_t held, signed char* line, int length) {
    return is_short(key) ? replay(short_part, key, held, line, length) : replay(long_part, key, held, line, length);
}

WITH_NEWER_VERSION void store_entry(const table_key& key, std::uint64_t held, int result, unsigned long long work,
                                    const signed char* line, int length) {
    if (is_short(key))
        short_part.store(key, held, result, work, line, length);
    else
        long_part.store(key, held, result, work, line, length);
}
