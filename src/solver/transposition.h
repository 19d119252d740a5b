// The engine's table of bounds at trick starts. A position is keyed by the
// suit lengths of the four hands, the leader and the trumps; an entry holds
// the owners of the top cards of each suit that decided its search (the
// remaining cards of a suit listed from the top, two bits of owner each, the
// first card in the top bits of a 32-bit half) and matches every position
// whose cards at those places have the same owners. The entries of one key
// lie side by side in blocks, so a lookup reads memory in order; a block's
// head holds a signature of each entry, and a few compares turn away most
// entries of a block at once.
#pragma once

#ifndef SOLVER_ISA
#error "SOLVER_ISA names the processor variant being built"
#endif

#include <cstddef>
#include <cstdint>

namespace solver::SOLVER_ISA::detail {

// The low six bits of each half of mask are never places (13 cards fill the
// top 26), so they carry the entry's bounds and its best lead.
struct table_entry {
    std::uint64_t mask[2];    // the places that must match, suits 0-1 and 2-3
    std::uint64_t owners[2];  // their owners, zero outside the places

    int lower() const { return static_cast<int>(mask[0] & 15); }   // North-South take at least
    int upper() const { return static_cast<int>(mask[0] >> 32 & 15); }  // and at most
    int best() const;  // suit << 4 | place of the best lead, or no_best
};

constexpr int no_best = 0xFF;
constexpr std::uint64_t place_bits = ~std::uint64_t{0x0000003F0000003F};

// A block: its head, the two cache lines that a lookup reads whole, then
// its entries, read only for the few that pass the signature. Each
// signature holds the owners at the top four places of every suit, a byte a
// suit, and beside it which of them the entry's places take in, so that a
// lookup compares four entries in three instructions.
constexpr int block_entries = 12;

struct alignas(64) table_block {
    std::uint64_t tag;   // the lengths and the key, as tag_of makes them
    std::uint32_t next;  // next block of the bucket (its offset in bytes), 0 at the end
    std::uint16_t used;  // the entries used, filled from the last one down
    std::uint32_t signs[block_entries];
    std::uint32_t sign_places[block_entries];
    table_entry entries[block_entries];
};

class transposition_table {
public:
    explicit transposition_table(std::size_t bytes);
    ~transposition_table();
    transposition_table(const transposition_table&) = delete;
    transposition_table& operator=(const transposition_table&) = delete;

    // An entry matching the position whose bounds settle "North-South take at
    // least target", or nullptr. best gets the best lead of a matching entry
    // that does not settle it, when one is known. The block of the entry
    // found moves to the front of its chain.
    const table_entry* find(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2], int target,
                            int& best);
    // Records lower <= North-South's tricks (or <= upper, when is_lower is
    // false) for every position matching owners under mask.
    void store(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2], const std::uint64_t mask[2],
               bool is_lower, int bound, int best);
    void clear();
    std::size_t blocks_used() const { return used_; }
    std::size_t capacity() const { return capacity_; }

private:
    static std::uint64_t tag_of(std::uint64_t lengths, unsigned key);
    std::size_t bucket_of(std::uint64_t tag) const;
    table_block& block_at(std::uint32_t offset) const {
        return *reinterpret_cast<table_block*>(reinterpret_cast<char*>(blocks_) + offset);
    }
    void free_heads();
    void grow();

    std::uint32_t* heads_ = nullptr;  // per bucket: its first block's offset, 0 for none
    table_block* blocks_ = nullptr;   // block 0 unused: the end of every chain
    std::size_t heads_bytes_ = 0;
    std::size_t bucket_bits_ = 0;      // the heads in use: 1 << bucket_bits_
    unsigned bucket_shift_ = 0;        // 64 - bucket_bits_
    std::size_t max_bucket_bits_ = 0;  // and allocated
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace solver::SOLVER_ISA::detail
