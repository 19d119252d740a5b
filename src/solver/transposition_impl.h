// The table's code, compiled into each processor variant.
#pragma once

#include "solver/transposition.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace solver::SOLVER_ISA::detail {

namespace {
constexpr std::size_t block_bytes = sizeof(table_block);
constexpr std::uint64_t has_best = std::uint64_t{1} << 32;

void set_bounds(table_entry& e, int lower, int upper) {
    e.mask[0] = (e.mask[0] & place_bits) | static_cast<std::uint64_t>(lower) |
                static_cast<std::uint64_t>(upper) << 32;
}

void set_best(table_entry& e, int best) {
    if (best == no_best) return;
    e.mask[1] = (e.mask[1] & place_bits) | static_cast<std::uint64_t>(best) | has_best;
}
}  // namespace

int table_entry::best() const { return (mask[1] & has_best) != 0 ? static_cast<int>(mask[1] & 63) : no_best; }

// The heads come zeroed from calloc and the blocks untouched from malloc, so
// a small deal only ever touches the few pages it uses.
transposition_table::transposition_table(std::size_t bytes) {
    bucket_bits_ = 10;
    while ((std::size_t{4} << (bucket_bits_ + 1)) * 32 <= bytes && bucket_bits_ < 26) bucket_bits_++;
    std::size_t head_bytes = std::size_t{4} << bucket_bits_;
    std::size_t rest = bytes > head_bytes + 256 * block_bytes ? bytes - head_bytes : 256 * block_bytes;
    capacity_ = rest / block_bytes;
    if (capacity_ > 0xFFFFFFF0u) capacity_ = 0xFFFFFFF0u;
    heads_ = static_cast<std::uint32_t*>(std::calloc(std::size_t{1} << bucket_bits_, sizeof(std::uint32_t)));
    // In pages of 2 MiB where the system has them: lookups land all over the
    // blocks, and small pages would cost a page-table walk for most of them.
    constexpr std::size_t huge = std::size_t{2} << 20;
    std::size_t block_area = (capacity_ * block_bytes + huge - 1) / huge * huge;
    blocks_ = static_cast<table_block*>(std::aligned_alloc(huge, block_area));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (blocks_ != nullptr) madvise(blocks_, block_area, MADV_HUGEPAGE);
#endif
    if (heads_ == nullptr || blocks_ == nullptr) {
        std::free(heads_);
        std::free(blocks_);
        throw std::bad_alloc();
    }
}

transposition_table::~transposition_table() {
    std::free(heads_);
    std::free(blocks_);
}

std::size_t transposition_table::bucket_of(std::uint64_t lengths, unsigned key) const {
    std::uint64_t h = (lengths ^ (std::uint64_t{key} * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    return static_cast<std::size_t>(h >> (64 - bucket_bits_));
}

const table_entry* transposition_table::find(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2],
                                             int target, int& best) const {
    for (std::uint32_t i = heads_[bucket_of(lengths, key)]; i != 0;) {
        const table_block& b = blocks_[i - 1];
        i = b.next;
        if (b.lengths != lengths || b.key != key) continue;
        for (int k = b.n; k-- > 0;) {
            const table_entry& e = b.entries[k];
            if ((owners[0] & e.mask[0]) != e.owners[0] || (owners[1] & e.mask[1]) != e.owners[1]) continue;
            if (e.lower() >= target || e.upper() < target) return &e;
            if (best == no_best) best = e.best();
        }
    }
    return nullptr;
}

void transposition_table::store(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2],
                                const std::uint64_t mask[2], bool is_lower, int bound, int best) {
    std::uint64_t own0 = owners[0] & mask[0];
    std::uint64_t own1 = owners[1] & mask[1];
    std::size_t bucket = bucket_of(lengths, key);
    table_block* room = nullptr;
    for (std::uint32_t i = heads_[bucket]; i != 0;) {
        table_block& b = blocks_[i - 1];
        i = b.next;
        if (b.lengths != lengths || b.key != key) continue;
        if (room == nullptr && b.n < 7) room = &b;
        for (int k = 0; k < b.n; k++) {
            table_entry& e = b.entries[k];
            if (e.owners[0] != own0 || e.owners[1] != own1 || (e.mask[0] & place_bits) != mask[0] ||
                (e.mask[1] & place_bits) != mask[1])
                continue;
            int lower = e.lower();
            int upper = e.upper();
            if (is_lower && bound > lower) lower = bound;
            if (!is_lower && bound < upper) upper = bound;
            set_bounds(e, lower, upper);
            set_best(e, best);
            return;
        }
    }
    if (room == nullptr) {
        if (used_ == capacity_) {
            clear();
            bucket = bucket_of(lengths, key);
        }
        room = &blocks_[used_++];
        room->lengths = lengths;
        room->key = static_cast<std::uint8_t>(key);
        room->n = 0;
        room->next = heads_[bucket];
        heads_[bucket] = static_cast<std::uint32_t>(used_);
    }
    table_entry& e = room->entries[room->n++];
    e.mask[0] = mask[0];
    e.mask[1] = mask[1];
    e.owners[0] = own0;
    e.owners[1] = own1;
    set_bounds(e, is_lower ? bound : 0, is_lower ? 15 : bound);
    set_best(e, best);
}

// Few blocks: forget them bucket by bucket, so that a batch of small deals
// does not wipe the whole head array each time.
void transposition_table::clear() {
    std::size_t n_buckets = std::size_t{1} << bucket_bits_;
    if (used_ < n_buckets / 8) {
        for (std::size_t i = 0; i < used_; i++) heads_[bucket_of(blocks_[i].lengths, blocks_[i].key)] = 0;
    } else {
        std::memset(heads_, 0, n_buckets * sizeof(std::uint32_t));
    }
    used_ = 0;
}

}  // namespace solver::SOLVER_ISA::detail
