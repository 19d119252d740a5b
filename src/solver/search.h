// One engine's search: the null-window questions over the state, with the
// table, the cut-offs and the move order. Defined in search_impl.h; compiled
// once per processor variant.
#pragma once

#include <cstddef>

#include "solver/move_order.h"
#include "solver/searcher.h"
#include "solver/transposition.h"

namespace solver::SOLVER_ISA {

// What the fourth hand's lookups of the next trick start after each of its
// cards leave: the cards that neither the table nor the cut-offs settle (a
// bit per move), the table's best lead after the first of them, and the
// cards that decided those settled.
struct follow_lookups {
    unsigned open;
    int best;
    u64 deciding;
};

struct engine_search final : move_order, searcher {
    explicit engine_search(std::size_t table_bytes) : table(table_bytes) {}

    detail::transposition_table table;

    void load(const position& p) override { load_position(p); }
    int tricks_left() const override;
    bool probe(int target) override;
    int count(int guess) override;
    void clear() override { table.clear(); }

    answer settle(int depth, int target, u64& deciding, int& best);
    answer look_up(suit_lengths lens, unsigned key, const u64 words[2], int target, u64 cards_left, u64& deciding,
                   int& best);
    answer look_up_shared(suit_lengths lens, unsigned key, const u64 words[2], int target, u64 cards_left,
                          u64& deciding);
    answer cut_off_entry(int leader, int n, int target, unsigned key, const u64 words[2], u64& deciding);
    bool look_up_follows(int depth, int target, int n_moves, int moves[13], u64 reps, u64 played, follow_lookups& out,
                         u64& deciding);
    bool lead(int depth, int target, u64& deciding);
    bool search_lead(int depth, int target, u64& deciding, int best);
    bool follow(int depth, int seat, int target, u64& deciding);
    void look_ahead(int depth, int seat, int target, int n_moves, int moves[13]);
};

}  // namespace solver::SOLVER_ISA
