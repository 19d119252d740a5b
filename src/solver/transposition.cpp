/*
 * Keeps proven trick bounds in a chained hash table: each bucket head holds a one-based index into
 * one entry array, and zero ends a chain. A lookup walks one chain for an entry whose masked
 * owners agree and whose bounds settle the target; a store tightens an identical entry or puts a
 * new one at the chain's front. Entries are taken in order and dropped only all together, when the
 * array is full or on request.
 */
#include "solver/transposition.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace solver::detail {

namespace {
constexpr std::size_t entry_bytes = sizeof(table_entry);
}

// The heads come zeroed from calloc and the entries untouched from malloc, so
// a small deal only ever touches the few pages it uses.
transposition_table::transposition_table(std::size_t bytes) {
    // The heads get at most a sixteenth of bytes, beyond a floor of 1024 buckets: 256 MiB gives 22
    // bits, so 16 MiB of heads.
    bucket_bits_ = 10;
    while ((std::size_t{4} << (bucket_bits_ + 1)) * 16 <= bytes && bucket_bits_ < 26) bucket_bits_++;
    std::size_t head_bytes = std::size_t{4} << bucket_bits_;
    // At least 1024 entries even when bytes is smaller, which also keeps the subtraction from
    // wrapping.
    std::size_t rest = bytes > head_bytes + 1024 * entry_bytes ? bytes - head_bytes : 1024 * entry_bytes;
    capacity_ = rest / entry_bytes;
    // Links are 32 bits and hold the index plus one.
    if (capacity_ > 0xFFFFFFF0u) capacity_ = 0xFFFFFFF0u;
    heads_ = static_cast<std::uint32_t*>(std::calloc(std::size_t{1} << bucket_bits_, sizeof(std::uint32_t)));
    entries_ = static_cast<table_entry*>(std::malloc(capacity_ * entry_bytes));
    if (heads_ == nullptr || entries_ == nullptr) {
        std::free(heads_);
        std::free(entries_);
        throw std::bad_alloc();
    }
}

transposition_table::~transposition_table() {
    std::free(heads_);
    std::free(entries_);
}

std::size_t transposition_table::bucket_of(std::uint64_t lengths, unsigned key) const {
    // The product's high bits depend on all the lower input bits, so the bucket is taken from the
    // top.
    std::uint64_t h = (lengths ^ (std::uint64_t{key} * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    return static_cast<std::size_t>(h >> (64 - bucket_bits_));
}

const table_entry* transposition_table::find(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2],
                                             int target, int& best) const {
    for (std::uint32_t i = heads_[bucket_of(lengths, key)]; i != 0;) {
        const table_entry& e = entries_[i - 1];
        i = e.next;
        if (e.lengths != lengths || e.key != key) continue;
        if ((owners[0] & e.mask[0]) != e.owners[0] || (owners[1] & e.mask[1]) != e.owners[1]) continue;
        // With bounds 3 and 5, target 3 is proven and 6 refuted, but 4 stays open and the entry
        // can only suggest a lead.
        if (e.lower >= target || e.upper < target) return &e;
        if (best == no_best) best = e.best;
    }
    return nullptr;
}

void transposition_table::store(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2],
                                const std::uint64_t mask[2], bool is_lower, int bound, int best) {
    std::uint64_t own0 = owners[0] & mask[0];
    std::uint64_t own1 = owners[1] & mask[1];
    std::size_t bucket = bucket_of(lengths, key);
    for (std::uint32_t i = heads_[bucket]; i != 0;) {
        table_entry& e = entries_[i - 1];
        i = e.next;
        if (e.lengths != lengths || e.key != key || e.mask[0] != mask[0] || e.mask[1] != mask[1] ||
            e.owners[0] != own0 || e.owners[1] != own1)
            continue;
        if (is_lower) {
            if (bound > e.lower) e.lower = static_cast<std::uint8_t>(bound);
        } else if (bound < e.upper) {
            e.upper = static_cast<std::uint8_t>(bound);
        }
        if (best != no_best) e.best = static_cast<std::uint8_t>(best);
        return;
    }
    if (used_ == capacity_) {
        clear();
        bucket = bucket_of(lengths, key);
    }
    table_entry& e = entries_[used_++];
    e.lengths = lengths;
    e.mask[0] = mask[0];
    e.mask[1] = mask[1];
    e.owners[0] = own0;
    e.owners[1] = own1;
    e.key = static_cast<std::uint8_t>(key);
    e.lower = static_cast<std::uint8_t>(is_lower ? bound : 0);
    // The side not proven gets a bound that excludes nothing: 0 below, 13 above.
    e.upper = static_cast<std::uint8_t>(is_lower ? 13 : bound);
    e.best = static_cast<std::uint8_t>(best);
    e.next = heads_[bucket];
    // used_ is already incremented, so it is the new entry's one-based link.
    heads_[bucket] = static_cast<std::uint32_t>(used_);
}

// Few entries: forget them bucket by bucket, so that a batch of small deals
// does not wipe the whole head array each time.
void transposition_table::clear() {
    std::size_t n_buckets = std::size_t{1} << bucket_bits_;
    // The stored keys lead back to the heads in use, so this must run before used_ is reset.
    if (used_ < n_buckets / 8) {
        for (std::size_t i = 0; i < used_; i++) heads_[bucket_of(entries_[i].lengths, entries_[i].key)] = 0;
    } else {
        std::memset(heads_, 0, n_buckets * sizeof(std::uint32_t));
    }
    used_ = 0;
}

}  // namespace solver::detail
