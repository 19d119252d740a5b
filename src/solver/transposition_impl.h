// The table's code, compiled into each processor variant.
#pragma once

#include "solver/transposition.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <emmintrin.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace solver::SOLVER_ISA::detail {

namespace {
constexpr std::size_t block_bytes = sizeof(table_block);
constexpr std::uint64_t has_best = std::uint64_t{1} << 32;
// The heads in use grow with the blocks, four buckets a block once past the
// first thousand blocks, so that a deal's heads stay few and in the cache
// while its chains stay short.
constexpr std::size_t first_bucket_bits = 12;
constexpr int buckets_per_block_bits = 2;

void set_bounds(table_entry& e, int lower, int upper) {
    e.mask[0] = (e.mask[0] & place_bits) | static_cast<std::uint64_t>(lower) |
                static_cast<std::uint64_t>(upper) << 32;
}

void set_best(table_entry& e, int best) {
    if (best == no_best) return;
    e.mask[1] = (e.mask[1] & place_bits) | static_cast<std::uint64_t>(best) | has_best;
}
// The owners at the top four places of each suit, a byte a suit (suit 0 in
// the top byte), the first place in the byte's top bits; of an entry's
// places, the same bits set where it has a place.
std::uint32_t signature(const std::uint64_t w[2]) {
#if defined(SOLVER_BIT_INSTRUCTIONS)
    constexpr std::uint64_t tops = 0xFF000000FF000000ull;
    return static_cast<std::uint32_t>(__builtin_ia32_pext_di(w[0], tops) << 16 | __builtin_ia32_pext_di(w[1], tops));
#else
    return static_cast<std::uint32_t>((w[0] >> 56 << 24) | (w[0] >> 24 & 0xFF) << 16 | (w[1] >> 56 << 8) |
                                      (w[1] >> 24 & 0xFF));
#endif
}

// One bit per entry of b whose signature agrees with the position's sign:
// the owners agree at the entry's places among the four.
unsigned signature_hits(const table_block& b, std::uint32_t sign) {
    unsigned hits = 0;
    static_assert(block_entries == 12);
    __m128i p = _mm_set1_epi32(static_cast<int>(sign));
    __m128i zero = _mm_setzero_si128();
    __m128i same[3];
    for (int g = 0; g < 3; g++) {
        __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(b.signs + 4 * g));
        __m128i places = _mm_load_si128(reinterpret_cast<const __m128i*>(b.sign_places + 4 * g));
        same[g] = _mm_cmpeq_epi32(_mm_and_si128(_mm_xor_si128(s, p), places), zero);
    }
    // The twelve answers narrowed to a byte each, in order, for one mask
    // (its top four bits repeat the last four).
    __m128i words = _mm_packs_epi32(same[0], same[1]);
    hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(words, _mm_packs_epi32(same[2], same[2]))));
    return hits & b.used;
}
}  // namespace

int table_entry::best() const { return (mask[1] & has_best) != 0 ? static_cast<int>(mask[1] & 63) : no_best; }

// The heads come zeroed and the blocks untouched, so a small deal only ever
// touches the few pages it uses. All in pages of 2 MiB where the system has
// them: lookups land all over the heads and blocks, and small pages would
// cost a page-table walk for most of them.
transposition_table::transposition_table(std::size_t bytes) {
    max_bucket_bits_ = 10;
    while ((std::size_t{4} << (max_bucket_bits_ + 1)) * 32 <= bytes && max_bucket_bits_ < 26) max_bucket_bits_++;
    bucket_bits_ = max_bucket_bits_ < first_bucket_bits ? max_bucket_bits_ : first_bucket_bits;
    bucket_shift_ = static_cast<unsigned>(64 - bucket_bits_);
    std::size_t head_bytes = std::size_t{4} << max_bucket_bits_;
    std::size_t rest = bytes > head_bytes + 256 * block_bytes ? bytes - head_bytes : 256 * block_bytes;
    capacity_ = rest / block_bytes;
    // Links are the blocks' offsets in bytes, 32 bits.
    constexpr std::size_t most = 0xFFFFFFFFu / sizeof(table_block);
    if (capacity_ > most) capacity_ = most;
    capacity_--;  // for block 0
    constexpr std::size_t huge = std::size_t{2} << 20;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    heads_bytes_ = (head_bytes + huge - 1) / huge * huge;
    void* heads = mmap(nullptr, heads_bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (heads != MAP_FAILED) {
        madvise(heads, heads_bytes_, MADV_HUGEPAGE);
        heads_ = static_cast<std::uint32_t*>(heads);
    }
#else
    heads_ = static_cast<std::uint32_t*>(std::calloc(std::size_t{1} << max_bucket_bits_, sizeof(std::uint32_t)));
#endif
    std::size_t block_area = ((capacity_ + 1) * sizeof(table_block) + huge - 1) / huge * huge;
    blocks_ = static_cast<table_block*>(std::aligned_alloc(huge, block_area));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (blocks_ != nullptr) madvise(blocks_, block_area, MADV_HUGEPAGE);
#endif
    if (heads_ == nullptr || blocks_ == nullptr) {
        free_heads();
        std::free(blocks_);
        throw std::bad_alloc();
    }
}

transposition_table::~transposition_table() {
    free_heads();
    std::free(blocks_);
}

void transposition_table::free_heads() {
    if (heads_ == nullptr) return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    munmap(heads_, heads_bytes_);
#else
    std::free(heads_);
#endif
}

// The key in the clubs' lengths of West (its low four bits) and South (its
// fifth): at a trick start every hand holds as many cards as North, so
// their clubs follow from their other suits, and lengths and key come back
// from the tag alone. One compare then tells a block of the key.
std::uint64_t transposition_table::tag_of(std::uint64_t lengths, unsigned key) {
    static constexpr auto key_bits = [] {
        struct bits {
            std::uint64_t of[32];
        } b{};
        for (std::uint64_t k = 0; k < 32; k++) b.of[k] = (k & 15) << 60 | (k >> 4) << 44;
        return b;
    }();
    return lengths ^ key_bits.of[key & 31];
}

std::size_t transposition_table::bucket_of(std::uint64_t tag) const {
    return static_cast<std::size_t>((tag * 0xFF51AFD7ED558CCDull) >> bucket_shift_);
}

// Inlined in the one caller: a lookup runs at most trick starts, and the
// call's own cost is a good part of a lookup that hits its first block.
__attribute__((always_inline)) inline const table_entry* transposition_table::find(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2],
                                             int target, int& best) {
    std::uint32_t sign = signature(owners);
    std::uint64_t tag = tag_of(lengths, key);
    std::uint32_t* head = &heads_[bucket_of(tag)];
    for (std::uint32_t i = *head; i != 0; i = block_at(i).next) {
        table_block& b = block_at(i);
        if (b.tag != tag) continue;
        // A block's entries newest first: they are stored from the last
        // place down.
        const table_entry* entries = b.entries;
        for (unsigned hits = signature_hits(b, sign); hits != 0;) {
            int k = __builtin_ctz(hits);
            hits &= hits - 1;
            const table_entry& e = entries[k];
            if ((owners[0] & e.mask[0]) != e.owners[0] || (owners[1] & e.mask[1]) != e.owners[1]) continue;
            if (e.lower() >= target || e.upper() < target) {
                // A block that settles a position is likely to settle the
                // next ones near it: to the front of its chain. Any order
                // of the chain is sound, and the one block with room is
                // still found by a store's walk. The link to it is looked
                // for again only here, as most hits are in the first block.
                if (*head != i) {
                    std::uint32_t* link = head;
                    while (*link != i) link = &block_at(*link).next;
                    *link = b.next;
                    b.next = *head;
                    *head = i;
                }
                return &e;
            }
            if (best == no_best) best = e.best();
        }
    }
    return nullptr;
}

void transposition_table::store(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2],
                                const std::uint64_t mask[2], bool is_lower, int bound, int best) {
    std::uint64_t own0 = owners[0] & mask[0];
    std::uint64_t own1 = owners[1] & mask[1];
    std::uint64_t own[2] = {own0, own1};
    std::uint32_t sign = signature(own);
    std::uint64_t tag = tag_of(lengths, key);
    std::size_t bucket = bucket_of(tag);
    // Into the first block of the key with room, without looking for an
    // entry with the same places to tighten: each entry's bound holds on
    // its own, a lookup passes over those that do not settle its question,
    // and the few such pairs cost less room than the walk over every
    // block of the key at every store.
    table_block* room = nullptr;
    for (std::uint32_t i = heads_[bucket]; i != 0;) {
        table_block& b = block_at(i);
        i = b.next;
        if (b.tag == tag && __builtin_popcount(b.used) < block_entries) {
            room = &b;
            break;
        }
    }
    if (room == nullptr) {
        if (used_ == capacity_) {
            clear();
            bucket = bucket_of(tag);
        } else if ((used_ << buckets_per_block_bits) >> bucket_bits_ != 0 && bucket_bits_ < max_bucket_bits_) {
            grow();
            bucket = bucket_of(tag);
        }
        room = &blocks_[++used_];
        room->tag = tag;
        room->used = 0;
        room->next = heads_[bucket];
        heads_[bucket] = static_cast<std::uint32_t>(used_ * sizeof(table_block));
    }
    int k = block_entries - 1 - __builtin_popcount(room->used);
    room->used = static_cast<std::uint16_t>(room->used | 1u << k);
    room->signs[k] = sign;
    room->sign_places[k] = signature(mask);
    table_entry& e = room->entries[k];
    e.mask[0] = mask[0];
    e.mask[1] = mask[1];
    e.owners[0] = own0;
    e.owners[1] = own1;
    set_bounds(e, is_lower ? bound : 0, is_lower ? 15 : bound);
    set_best(e, best);
}

// Twice the buckets, the blocks threaded again oldest first, so that each
// chain starts anew newest first.
void transposition_table::grow() {
    bucket_bits_++;
    bucket_shift_ = static_cast<unsigned>(64 - bucket_bits_);
    std::memset(heads_, 0, (std::size_t{1} << bucket_bits_) * sizeof(std::uint32_t));
    for (std::size_t i = 1; i <= used_; i++) {
        std::uint32_t& head = heads_[bucket_of(blocks_[i].tag)];
        blocks_[i].next = head;
        head = static_cast<std::uint32_t>(i * sizeof(table_block));
    }
}

// Few blocks: forget them bucket by bucket, so that a batch of small deals
// does not wipe the whole head array each time.
void transposition_table::clear() {
    std::size_t n_buckets = std::size_t{1} << bucket_bits_;
    if (used_ < n_buckets / 8) {
        for (std::size_t i = 1; i <= used_; i++) heads_[bucket_of(blocks_[i].tag)] = 0;
    } else {
        std::memset(heads_, 0, n_buckets * sizeof(std::uint32_t));
    }
    used_ = 0;
    if (bucket_bits_ > first_bucket_bits) bucket_bits_ = first_bucket_bits;
    bucket_shift_ = static_cast<unsigned>(64 - bucket_bits_);
}

}  // namespace solver::SOLVER_ISA::detail
