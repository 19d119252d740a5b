// The engine's table on its own, against a plain list of what was stored:
// a lookup is answered exactly when some stored entry matching the position
// settles the question, and only by such an entry, while the heads grow,
// chains reorder and the table is cleared.
#define SOLVER_ISA table_test
#include "solver/transposition_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "random_deals.h"

namespace {

using solver::table_test::detail::place_bits;
using solver::table_test::detail::table_entry;
using solver::table_test::detail::transposition_table;

struct stored {
    std::uint64_t lengths;
    unsigned key;
    std::uint64_t mask[2];
    std::uint64_t owners[2];  // zero outside the mask
    int lower;
    int upper;
};

// Each suit's places from the top down to a random depth, the deeper ones
// rarer, as in the search.
void random_mask(deal_stream& random, std::uint64_t mask[2]) {
    mask[0] = mask[1] = 0;
    for (int s = 0; s < 4; s++) {
        int depth = random.below(4) == 0 ? random.below(14) : random.below(5);
        std::uint64_t field = depth == 0 ? 0 : (0xFFFFFFFFull << (32 - 2 * depth)) & 0xFFFFFFFFull;
        mask[s >> 1] |= field << (s & 1 ? 0 : 32);
    }
}

bool matches(const stored& e, std::uint64_t lengths, unsigned key, const std::uint64_t owners[2]) {
    return e.lengths == lengths && e.key == key && (owners[0] & e.mask[0]) == e.owners[0] &&
           (owners[1] & e.mask[1]) == e.owners[1];
}

bool settles(int lower, int upper, int target) { return lower >= target || upper < target; }

struct table_model {
    std::vector<stored> entries;

    void store(const stored& x, bool is_lower, int bound) {
        for (stored& e : entries) {
            if (e.lengths == x.lengths && e.key == x.key && e.mask[0] == x.mask[0] && e.mask[1] == x.mask[1] &&
                e.owners[0] == x.owners[0] && e.owners[1] == x.owners[1]) {
                if (is_lower && bound > e.lower) e.lower = bound;
                if (!is_lower && bound < e.upper) e.upper = bound;
                return;
            }
        }
        stored e = x;
        e.lower = is_lower ? bound : 0;
        e.upper = is_lower ? 15 : bound;
        entries.push_back(e);
    }

    bool settled(std::uint64_t lengths, unsigned key, const std::uint64_t owners[2], int target) const {
        for (const stored& e : entries)
            if (matches(e, lengths, key, owners) && settles(e.lower, e.upper, target)) return true;
        return false;
    }
};

TEST(SolverTable, AnswersExactlyWhatAStoredEntrySettles) {
    deal_stream random{17};
    transposition_table table(std::size_t{4} << 20);
    table_model model;
    // A few keys with long chains and many with a block or two, so that the
    // heads grow past their first size.
    std::vector<std::uint64_t> all_lengths;
    for (int k = 0; k < 1500; k++) all_lengths.push_back(random.next() & 0x7777777777777777ull);
    auto pick_key = [&](std::uint64_t& lengths, unsigned& key) {
        int k = random.below(3) == 0 ? random.below(1500) : random.below(4);
        lengths = all_lengths[static_cast<std::size_t>(k)];
        key = static_cast<unsigned>(k % 16);
    };
    // Positions near the stored ones: a stored entry's owners with the
    // places outside its mask drawn afresh, or owners drawn whole.
    auto position_for = [&](const stored& e, std::uint64_t owners[2]) {
        bool near = random.below(4) != 0;
        for (int h = 0; h < 2; h++) {
            std::uint64_t fresh = random.next() & place_bits;
            owners[h] = near ? e.owners[h] | (fresh & ~e.mask[h]) : fresh;
        }
    };

    int answered = 0;
    int checked = 0;
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < 6000; i++) {
            stored x{};
            pick_key(x.lengths, x.key);
            random_mask(random, x.mask);
            std::uint64_t owners[2] = {random.next() & place_bits, random.next() & place_bits};
            x.owners[0] = owners[0] & x.mask[0];
            x.owners[1] = owners[1] & x.mask[1];
            bool is_lower = random.below(2) == 0;
            int bound = random.below(14);
            table.store(x.lengths, x.key, owners, x.mask, is_lower, bound, solver::table_test::detail::no_best);
            model.store(x, is_lower, bound);

            // Lookups in between, so that chains reorder while they fill.
            for (int q = 0; q < 2; q++) {
                const stored& near = model.entries[static_cast<std::size_t>(
                    random.below(static_cast<int>(model.entries.size())))];
                std::uint64_t p[2];
                position_for(near, p);
                int target = 1 + random.below(13);
                int best = solver::table_test::detail::no_best;
                const table_entry* e = table.find(near.lengths, near.key, p, target, best);
                bool expected = model.settled(near.lengths, near.key, p, target);
                ASSERT_EQ(e != nullptr, expected) << "entry " << i << " lookup " << q;
                if (e != nullptr) {
                    EXPECT_EQ(p[0] & e->mask[0] & place_bits, e->owners[0]);
                    EXPECT_EQ(p[1] & e->mask[1] & place_bits, e->owners[1]);
                    EXPECT_TRUE(settles(e->lower(), e->upper(), target));
                    answered++;
                }
                checked++;
            }
        }
        EXPECT_GT(table.blocks_used(), std::size_t{1024});

        // Forgotten all at once, then filled again from nothing.
        table.clear();
        for (const stored& e : model.entries) {
            int best = solver::table_test::detail::no_best;
            ASSERT_EQ(table.find(e.lengths, e.key, e.owners, e.lower > 0 ? e.lower : e.upper + 1, best), nullptr);
        }
        model.entries.clear();
    }
    // Both answers were asked for often.
    EXPECT_GT(answered, checked / 10);
    EXPECT_LT(answered, checked - checked / 10);
}

}  // namespace
