// Bounds at trick starts shared by the threads of one deal's table. Each
// engine keeps its own table; this one holds what they learn near the top
// of the tree, where a search is large, so that a thread starting a result
// cold finds what another thread of the same strain has already proved.
// An entry says the same as an engine table's entry (the owners at its
// places, its bounds) and holds for every position that agrees there,
// whoever stored it. Slots are written under a sequence number (odd while
// a write is under way), so a reader takes a slot only when it read it
// whole; a busy slot is passed over, which costs a lookup, never a wrong
// answer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace solver {

class shared_table {
public:
    explicit shared_table(std::size_t bytes);
    ~shared_table();
    shared_table(const shared_table&) = delete;
    shared_table& operator=(const shared_table&) = delete;

    // Forgets every entry at once: those written before no longer match.
    void renew() { generation_++; }

    // Trick starts with at least this many cards a hand use the table.
    static constexpr int least_cards = 6;

    // An entry of (lengths, key) matching owners whose bounds settle
    // "North-South take at least target": places gets its places (the
    // entry's mask with the bounds cleared) and the answer is returned
    // through yes.
    bool find(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2], int target,
              std::uint64_t places[2], bool& yes) const;
    // lower <= North-South's tricks (or <= upper when is_lower is false)
    // wherever the owners agree with owners under places.
    void store(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2], const std::uint64_t places[2],
               bool is_lower, int bound);

private:
    struct alignas(64) slot {
        std::atomic<std::uint64_t> sequence{0};
        std::atomic<std::uint64_t> lengths{0};
        std::atomic<std::uint64_t> key{0};  // the key | the generation << 8: 0 for a slot never written
        std::atomic<std::uint64_t> places[2]{};
        std::atomic<std::uint64_t> owners[2]{};
        std::atomic<std::uint64_t> bounds{0};  // lower | upper << 8
    };
    static constexpr int bucket_slots = 8;

    std::size_t bucket_of(std::uint64_t lengths, unsigned key) const;

    slot* slots_ = nullptr;
    std::size_t bytes_ = 0;
    std::uint64_t generation_ = 1;
    std::size_t bucket_mask_ = 0;
};

}  // namespace solver
