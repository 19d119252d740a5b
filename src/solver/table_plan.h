// How one deal's table is cut into probes for threads to take. A result's
// count is settled by two probes: "North-South take at least v" holds and
// "at least v + 1" fails. The side on lead reaches a threshold with one
// good lead, and misses it only when every lead misses; so the probe it
// misses needs every lead searched, and is taken lead by lead, each lead a
// probe of its own after that card, side by side. The probe it reaches is
// taken whole, so that the engine's own order of leads finds the good one.
// The guess of the result tells which threshold is which. No result then
// waits on one long probe, and the threads run out of work together. The
// plan holds no lock: its callers take turns with it.
#pragma once

#include "solver/solver.h"

namespace solver {

struct table_piece {
    int result;     // 0..19, see table_plan::start_of
    int threshold;  // the probe: North-South take at least this many
    int lead;       // the card led first, or -1 for the whole probe
};

class table_plan {
public:
    // deal: the hands at a trick start, nothing played.
    explicit table_plan(const position& deal);

    bool settled() const { return unsettled_ == 0; }
    // The next piece worth starting, or false when none is (all left are
    // under way). strain: the strain the asking thread last searched, -1
    // for none; its table holds that strain's positions, so a piece of it
    // comes first among equals.
    bool next(table_piece& piece, int strain = -1);
    // The piece's probe answered: North-South take at least its threshold.
    void answer(const table_piece& piece, bool ns_at_least);
    // The position the piece's probe starts from (its threshold as target).
    position start_of(const table_piece& piece) const;
    int strain_of(const table_piece& piece) const { return piece.result / 4; }
    deal_table table() const;

private:
    struct lead_state {
        int card;
        int lo, hi;  // North-South take at least lo and at most hi after it
        int running_at;  // the threshold it is being probed at, 0 for none
    };
    struct result_state {
        int lo, hi;      // North-South take at least lo and at most hi
        int guess = -1;  // the first threshold, once started
        int whole_at = 0;  // the threshold of the whole probe under way, 0 for none
        int split_at = 0;  // the threshold taken lead by lead, 0 for none
        int n_leads = 0;
        lead_state leads[13];
    };

    bool leader_is_ns(int result) const;
    bool split_settles(result_state& r, int result);
    bool hand_lead(result_state& r, int result, table_piece& piece);
    bool fill(result_state& r, int result, table_piece& piece);
    void start(int result);
    void settle(result_state& r, int t, bool yes);

    position deal_;
    int n_ = 0;
    int unsettled_ = 20;
    result_state results_[20];
};

}  // namespace solver
