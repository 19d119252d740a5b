/*
 * Maps a zero-filled array of slots, eight to a bucket, and keeps proved trick bounds in it
 * without a lock. Both store and find hash lengths and key to the same bucket. A store claims one
 * slot by making its sequence odd, and drops its entry if another writer got there first; find
 * copies a slot's words and passes it over if the sequence moved meanwhile. The generation in the
 * key word makes older entries stop matching without clearing them.
 */
#include "solver/shared_table.h"

#include <sys/mman.h>

#include <new>

namespace solver {

namespace {

using u64 = std::uint64_t;
constexpr auto relaxed = std::memory_order_relaxed;

}  // namespace

// Mapped rather than allocated and cleared: the system's pages come zeroed,
// as an unwritten slot is, and a deal touches only the pages it uses.
shared_table::shared_table(std::size_t bytes) {
    // The count stays a power of two so that a mask can pick a bucket, and is at least one however
    // small the size: 3000 bytes give 4 buckets of 512 bytes, mask 3.
    std::size_t buckets = 1;
    while (buckets * 2 * bucket_slots * sizeof(slot) <= bytes) buckets *= 2;
    bytes_ = buckets * bucket_slots * sizeof(slot);
    void* area = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    slots_ = static_cast<slot*>(area);
    bucket_mask_ = buckets - 1;
}

shared_table::~shared_table() { munmap(slots_, bytes_); }

std::size_t shared_table::bucket_of(u64 lengths, unsigned key) const {
    u64 h = (lengths ^ (u64{key} << 59 | u64{key})) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 40) & bucket_mask_;
}

bool shared_table::find(u64 lengths, unsigned key, const u64 owners[2], int target, u64 places[2], bool& yes) const {
    const slot* bucket = &slots_[bucket_of(lengths, key) * bucket_slots];
    for (int i = 0; i < bucket_slots; i++) {
        const slot& s = bucket[i];
        u64 before = s.sequence.load(std::memory_order_acquire);
        if ((before & 1) != 0) continue;
        u64 l = s.lengths.load(relaxed);
        u64 k = s.key.load(relaxed);
        u64 p0 = s.places[0].load(relaxed);
        u64 p1 = s.places[1].load(relaxed);
        u64 o0 = s.owners[0].load(relaxed);
        u64 o1 = s.owners[1].load(relaxed);
        u64 b = s.bounds.load(relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (s.sequence.load(relaxed) != before) continue;
        // The stored owners were masked by their places when written, so only the caller's are
        // masked here.
        if (k != (key | generation_ << 8) || l != lengths || (owners[0] & p0) != o0 || (owners[1] & p1) != o1) continue;
        int lower = static_cast<int>(b & 0xFF);
        int upper = static_cast<int>(b >> 8 & 0xFF);
        // For target 9, bounds 0 and 8 answer no and 9 and 15 answer yes; 0 and 10 leave it open,
        // so the next slot is tried.
        if (lower < target && upper >= target) continue;
        places[0] = p0;
        places[1] = p1;
        yes = lower >= target;
        return true;
    }
    return false;
}

void shared_table::store(u64 lengths, unsigned key, const u64 owners[2], const u64 places[2], bool is_lower,
                         int bound) {
    slot* bucket = &slots_[bucket_of(lengths, key) * bucket_slots];
    // The slot: one not written for this deal, else one chosen by the owners, so that
    // the entries of one key spread over the bucket.
    u64 own0 = owners[0] & places[0];
    u64 own1 = owners[1] & places[1];
    slot* target = nullptr;
    for (int i = 0; i < bucket_slots && target == nullptr; i++)
        if (bucket[i].key.load(relaxed) >> 8 != generation_) target = &bucket[i];
    // The top three bits of the product give 0 to 7, a valid index for eight slots.
    if (target == nullptr) target = &bucket[((own0 ^ own1 ^ own1 >> 29) * 0x9E3779B97F4A7C15ull) >> 61];
    u64 before = target->sequence.load(relaxed);
    if ((before & 1) != 0 || !target->sequence.compare_exchange_strong(before, before + 1, std::memory_order_acquire))
        return;
    target->lengths.store(lengths, relaxed);
    target->key.store(key | generation_ << 8, relaxed);
    target->places[0].store(places[0], relaxed);
    target->places[1].store(places[1], relaxed);
    target->owners[0].store(own0, relaxed);
    target->owners[1].store(own1, relaxed);
    u64 lower = is_lower ? static_cast<u64>(bound) : 0;
    // 15 is above the 13 tricks a deal has, so it stands for no upper bound.
    u64 upper = is_lower ? 15 : static_cast<u64>(bound);
    target->bounds.store(lower | upper << 8, relaxed);
    target->sequence.store(before + 2, std::memory_order_release);
}

}  // namespace solver
