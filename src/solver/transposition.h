// The engine's table of bounds at trick starts. A position is keyed by the
// suit lengths of the four hands, the leader and the trumps; an entry holds
// the owners of the top cards of each suit that decided its search (the
// remaining cards of a suit listed from the top, two bits of owner each) and
// matches every position whose cards at those places have the same owners.
#pragma once

#include <cstddef>
#include <cstdint>

namespace solver::detail {

struct table_entry {
    std::uint64_t lengths;    // four bits per hand and suit
    std::uint64_t mask[2];    // the places that must match, suits 0-1 and 2-3
    std::uint64_t owners[2];  // their owners, zero outside mask
    std::uint32_t next;       // next entry of the bucket + 1, 0 at the end
    std::uint8_t key;         // leader | trumps << 2
    std::uint8_t lower;       // North-South take at least this many of the tricks left
    std::uint8_t upper;       // and at most this many
    std::uint8_t best;        // suit << 4 | place of the best lead, or no_best
};

constexpr std::uint8_t no_best = 0xFF;

class transposition_table {
public:
    explicit transposition_table(std::size_t bytes);
    ~transposition_table();
    transposition_table(const transposition_table&) = delete;
    transposition_table& operator=(const transposition_table&) = delete;

    // An entry matching the position whose bounds settle "North-South take at
    // least target", or nullptr. best gets the best lead of a matching entry
    // that does not settle it, when one is known.
    const table_entry* find(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2], int target,
                            int& best) const;
    // Records lower <= North-South's tricks (or <= upper, when is_lower is
    // false) for every position matching owners under mask.
    void store(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2], const std::uint64_t mask[2],
               bool is_lower, int bound, int best);
    void clear();
    std::size_t entries_used() const { return used_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t bucket_of(std::uint64_t lengths, unsigned key) const;

    std::uint32_t* heads_ = nullptr;   // per bucket: first entry + 1
    table_entry* entries_ = nullptr;
    std::size_t bucket_bits_ = 0;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace solver::detail
