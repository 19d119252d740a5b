#include "solver/table_plan.h"

#include <algorithm>

#include "solver/engine_types.h"
#include "solver/searcher.h"

namespace solver {

namespace {

int leader_of(int result) { return table_leaders[result % 4]; }

}  // namespace

table_plan::table_plan(const position& deal) : deal_(deal) {
    deal_.n_played = 0;
    deal_.ns_tricks_won = 0;
    n_ = cards_per_hand(deal);
    for (result_state& r : results_) {
        r.lo = 0;
        r.hi = n_;
    }
    if (n_ == 0) unsettled_ = 0;
}

bool table_plan::leader_is_ns(int result) const { return (leader_of(result) & 1) == 0; }

position table_plan::start_of(const table_piece& piece) const {
    position q = deal_;
    q.trumps = piece.result / 4;
    q.trick_leader = leader_of(piece.result);
    return piece.lead < 0 ? q : after_card(q, piece.lead);
}

void table_plan::start(int result) {
    result_state& r = results_[result];
    // The partner's result, once known, is the nearest guess: the two
    // leads of a side mostly come to the same.
    const result_state& partner = results_[result ^ 1];
    r.guess = partner.lo == partner.hi ? partner.lo : estimate(start_of({result, 0, -1}), n_);
    u64 alive = 0;
    for (int pl = 0; pl < 4; pl++) alive |= hand_of(deal_.holding[pl]);
    u64 hand = hand_of(deal_.holding[leader_of(result)]);
    for (u64 tops = tops_of_runs(hand, hand, alive); tops != 0; tops &= tops - 1)
        r.leads[r.n_leads++] = {__builtin_ctzll(tops), 0, n_, 0};
}

void table_plan::settle(result_state& r, int t, bool yes) {
    bool was_open = r.lo < r.hi;
    if (yes) r.lo = std::max(r.lo, t);
    else r.hi = std::min(r.hi, t - 1);
    if (r.whole_at != 0 && (r.whole_at <= r.lo || r.whole_at > r.hi)) r.whole_at = 0;
    if (r.split_at != 0 && (r.split_at <= r.lo || r.split_at > r.hi)) r.split_at = 0;
    if (was_open && r.lo == r.hi) unsettled_--;
}

// Whether the leads answered so far settle the probe taken lead by lead:
// North-South on lead reach the threshold with any lead, and miss it only
// with all; East-West on lead the other way round.
bool table_plan::split_settles(result_state& r, int result) {
    int t = r.split_at;
    int yes = 0, no = 0;
    for (int i = 0; i < r.n_leads; i++) {
        yes += r.leads[i].lo >= t;
        no += r.leads[i].hi < t;
    }
    bool any_decides = leader_is_ns(result) ? yes > 0 : no > 0;
    if (!any_decides && yes + no < r.n_leads) return false;
    settle(r, t, any_decides ? leader_is_ns(result) : !leader_is_ns(result));
    return true;
}

// A lead of the probe taken lead by lead that is neither under way nor
// answered by what its earlier probes proved.
bool table_plan::hand_lead(result_state& r, int result, table_piece& piece) {
    if (r.split_at == 0) return false;
    for (int j = 0; j < r.n_leads; j++) {
        lead_state& l = r.leads[j];
        if (l.running_at != 0 || l.lo >= r.split_at || l.hi < r.split_at) continue;
        l.running_at = r.split_at;
        piece = {result, r.split_at, l.card};
        return true;
    }
    return false;
}

// The result's free slots filled, each with the threshold nearest the guess
// on its own side of it; hands out the whole probe, or else a lead.
bool table_plan::fill(result_state& r, int result, table_piece& piece) {
    int up = std::max(r.guess + 1, r.lo + 1);
    int down = std::min(r.guess, r.hi);
    if (up > r.hi) up = 0;
    if (down <= r.lo) down = 0;
    int whole = leader_is_ns(result) ? down : up;
    int split = leader_is_ns(result) ? up : down;
    // Leads answered before may settle the new split probe at once; the
    // result then asks again.
    if (r.split_at == 0 && split != 0) {
        r.split_at = split;
        if (split_settles(r, result)) return r.lo < r.hi && fill(r, result, piece);
    }
    if (r.whole_at == 0 && whole != 0) {
        r.whole_at = whole;
        piece = {result, whole, -1};
        return true;
    }
    return hand_lead(r, result, piece);
}

bool table_plan::next(table_piece& piece, int strain) {
    int first = strain < 0 ? 0 : strain * 4;
    // Tiers, most urgent first: a started result with nothing under way; a
    // result not yet started; a lead of a probe taken lead by lead; a
    // second probe beside a result's first.
    for (int tier = 0; tier < 4; tier++)
        for (int i = 0; i < 20; i++) {
            int k = (first + i) % 20;
            result_state& r = results_[k];
            if (r.lo == r.hi) continue;
            bool started = r.guess >= 0;
            bool idle = r.whole_at == 0 && r.split_at == 0;
            bool found = false;
            if (tier == 0 && started && idle) found = fill(r, k, piece);
            if (tier == 1 && !started) {
                start(k);
                found = fill(r, k, piece);
            }
            if (tier == 2 && started) found = hand_lead(r, k, piece);
            if (tier == 3 && started) found = fill(r, k, piece);
            if (found) return true;
        }
    return false;
}

void table_plan::answer(const table_piece& piece, bool ns_at_least) {
    result_state& r = results_[piece.result];
    int t = piece.threshold;
    if (piece.lead < 0) {
        if (r.whole_at == t) r.whole_at = 0;
        if (r.lo < r.hi) settle(r, t, ns_at_least);
        return;
    }
    for (int j = 0; j < r.n_leads; j++) {
        lead_state& l = r.leads[j];
        if (l.card != piece.lead) continue;
        l.running_at = 0;
        if (ns_at_least) l.lo = std::max(l.lo, t);
        else l.hi = std::min(l.hi, t - 1);
    }
    if (r.lo < r.hi && r.split_at != 0) split_settles(r, piece.result);
}

deal_table table_plan::table() const {
    deal_table out{};
    for (int k = 0; k < 20; k++) {
        int declarer = (leader_of(k) + 3) & 3;
        out.tricks[k / 4][declarer] = (declarer & 1) == 0 ? results_[k].lo : n_ - results_[k].lo;
    }
    return out;
}

}  // namespace solver
