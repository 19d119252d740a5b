// The search behind an engine, built twice: for any processor, and where the
// compiler targets x86-64 also for those with the bit instructions
// (popcount, bit scans, BMI2), picked once when an engine is made.
#pragma once

#include <cstddef>
#include <memory>

#include "solver/solver.h"

namespace solver {

class shared_table;

class searcher {
public:
    virtual ~searcher() = default;
    virtual void load(const position& p) = 0;
    // Tricks left to play from the loaded position, the current one included.
    virtual int tricks_left() const = 0;
    // North-South take at least target of them.
    virtual bool probe(int target) = 0;
    // The exact number they take, guess a first estimate.
    virtual int count(int guess) = 0;
    virtual void clear() = 0;

    search_options options;
    search_stats stats;
    // Bounds shared with the other threads of one deal's table, or none.
    shared_table* shared = nullptr;
};

std::unique_ptr<searcher> make_portable_searcher(std::size_t table_bytes);
// nullptr where this build or this processor lacks the bit instructions.
std::unique_ptr<searcher> make_bit_instruction_searcher(std::size_t table_bytes);

// A first guess of North-South's tricks from p, tricks_left to play.
int estimate(const position& p, int tricks_left);

// The cards North holds (at a trick start, every hand's number).
int cards_per_hand(const position& p);

// The leaders of a strain's four results in the order a table takes them:
// a side's two leads one after the other, so that the second starts from
// the first's count.
constexpr int table_leaders[4] = {1, 3, 2, 0};

}  // namespace solver
