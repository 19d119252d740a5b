// The cut-offs at a trick start: the tricks the side on lead can cash at
// once, each side's run of top trumps, and the last trick played out.
#pragma once

#include <utility>

#include "solver/engine_state.h"

namespace solver::SOLVER_ISA {

using namespace detail;

bool engine_state::last_trick(int depth, int target, u64& deciding) {
    trick_frame& t = tricks[depth];
    int winner = t.leader;
    int win = lowest(hand[winner]);
    int n_win_suit = 0;
    for (int seat = 0; seat < 4; seat++) {
        int player = (t.leader + seat) & 3;
        int c = lowest(hand[player]);
        if (seat > 0 && beats(c, win, trumps)) {
            win = c;
            winner = player;
        }
    }
    for (int p = 0; p < 4; p++) n_win_suit += (lowest(hand[p]) >> 4) == (win >> 4);
    deciding = n_win_suit >= 2 ? bit(win) : 0;
    return ((winner & 1) == 0 ? 1 : 0) >= target;
}

// Tricks the leader can cash at once from the top of its own suits, none of
// them open to a ruff; per suit the count and the lowest card of the run it
// needs.
void engine_state::quick_tricks(int leader, cash_count& out) const {
    out.total = 0;
    out.crossing = -1;
    int partner = leader ^ 2;
    int lho = (leader + 1) & 3;
    int rho = (leader + 3) & 3;
    u64 trump_cards = trumps == no_trumps ? 0 : suit_mask(trumps);
    // A partner void in a side suit with nothing but trumps must ruff a
    // winner and take the lead; it has this many other cards to discard.
    int discards = detail::count(hand[partner] & ~trump_cards);
    bool partner_has_trumps = (hand[partner] & trump_cards) != 0;
    for (int s = 0; s < 4; s++) {
        out.tricks[s] = 0;
        out.used[s] = 0;
        u64 held = remaining & suit_mask(s);
        u64 mine = hand[leader] & held;
        if (mine == 0) continue;
        int len_lho = detail::count(hand[lho] & held);
        int len_rho = detail::count(hand[rho] & held);
        // Rounds before an opponent with trumps can ruff.
        int safe = 13;
        if (trump_cards != 0 && s != trumps) {
            if ((hand[lho] & trump_cards) != 0) safe = len_lho;
            if ((hand[rho] & trump_cards) != 0 && len_rho < safe) safe = len_rho;
        }
        if (safe == 0) continue;
        // Rounds of the suit led from the top: the leader's card must beat
        // every card the opponents still hold there (they are taken to
        // play their lowest, keeping their high ones) and stay above
        // partner's lowest, which partner plays.
        u64 partner_cards = hand[partner] & held;
        u64 lead_left = mine;
        u64 part_left = partner_cards;
        u64 lho_left = hand[lho] & held;
        u64 rho_left = hand[rho] & held;
        int cashed = 0;
        u64 place = 0;
        while (lead_left != 0 && cashed < safe) {
            int l = highest(lead_left);
            u64 opp = lho_left | rho_left;
            if ((opp != 0 && highest(opp) > l) || (part_left != 0 && lowest(part_left) > l)) break;
            if (opp != 0 || part_left != 0) place = bit(l);
            cashed++;
            lead_left &= ~bit(l);
            part_left &= part_left - 1;
            lho_left &= lho_left - 1;
            rho_left &= rho_left - 1;
        }
        if (trump_cards != 0 && s != trumps && partner_cards == 0 && partner_has_trumps) {
            if (cashed > discards) cashed = discards;
            discards -= cashed;
        }
        if (cashed == 0) continue;
        out.used[s] = place;
        out.tricks[s] = cashed;
        out.total += cashed;
    }
    int n = detail::count(hand[leader]);
    if (out.total > n) out.total = n;
}

// The leader's quick cashed, or partner's after a low lead to partner's top
// card in a suit that partner can cash.
void engine_state::cashable(int leader, int need, cash_count& out) const {
    // A bound of what the counts below can reach, far cheaper than they
    // are and often short of need. Per suit: none where an opponent void in
    // it can ruff, no more rounds than the shorter opponent with trumps
    // follows, and while the holder of the opponents' top card follows only
    // the side's cards above it win (they shed their low cards first);
    // after that the longer hand of the side at most.
    int partner = leader ^ 2;
    int lho = (leader + 1) & 3;
    int rho = (leader + 3) & 3;
    u64 trump_cards = trumps == no_trumps ? 0 : suit_mask(trumps);
    bool lho_trumps = (hand[lho] & trump_cards) != 0;
    bool rho_trumps = (hand[rho] & trump_cards) != 0;
    int most = 0;
    for (int s = 0; s < 4; s++) {
        u64 held = remaining & suit_mask(s);
        u64 side = (hand[leader] | hand[partner]) & held;
        if (side == 0) continue;
        int a = static_cast<int>(lengths >> (4 * (4 * leader + s)) & 15);
        int b = static_cast<int>(lengths >> (4 * (4 * partner + s)) & 15);
        int len_lho = static_cast<int>(lengths >> (4 * (4 * lho + s)) & 15);
        int len_rho = static_cast<int>(lengths >> (4 * (4 * rho + s)) & 15);
        int bound = a > b ? a : b;
        if (s != trumps) {
            if (lho_trumps && len_lho < bound) bound = len_lho;
            if (rho_trumps && len_rho < bound) bound = len_rho;
        }
        u64 opp = held & ~side;
        if (opp != 0) {
            int top = highest(opp);
            int wins = detail::count(side & above(top));
            int len_top = (hand[lho] & bit(top)) != 0 ? len_lho : len_rho;
            if (wins < len_top && wins < bound) bound = wins;
        }
        most += bound;
    }
    if (most < need) {
        out.total = 0;
        out.crossing = -1;
        return;
    }
    quick_tricks(leader, out);
    if (out.total >= need) return;
    bool crossing = false;
    for (int s = 0; s < 4; s++) {
        u64 held = remaining & suit_mask(s);
        crossing |= (hand[leader] & held) != 0 && (hand[partner] & bit(highest(held | 1))) != 0;
    }
    if (!crossing) return;
    cash_count other;
    quick_tricks(partner, other);
    // The leader's own winners first, then a low card to partner's top card
    // of a suit partner cashes, then partner's winners. A suit of the
    // leader's counts only where partner follows to every round of it (so
    // partner keeps its own suits), a suit of partner's only where the
    // leader cannot be made to ruff it.
    int n = detail::count(hand[leader]);
    bool leader_has_trumps = (hand[leader] & trump_cards) != 0;
    cash_count best = out;
    for (int c = 0; c < 4; c++) {
        u64 held = remaining & suit_mask(c);
        if (other.tricks[c] == 0 || (hand[leader] & held) == 0 || (hand[partner] & bit(highest(held))) == 0) continue;
        if (other.total > best.total) {
            best = other;
            best.crossing = c;
        }
        cash_count both = other;
        both.crossing = c;
        both.total = other.tricks[c];
        for (int s = 0; s < 4; s++) {
            if (s == c) continue;
            int mine = out.tricks[s];
            int len_partner = static_cast<int>(lengths >> (4 * (4 * partner + s)) & 15);
            if (mine > len_partner) mine = 0;
            int theirs = other.tricks[s];
            if (theirs != 0 && leader_has_trumps && s != trumps && (hand[leader] & suit_mask(s)) == 0) theirs = 0;
            if (mine > theirs) {
                both.tricks[s] = mine;
                both.used[s] = out.used[s];
            } else {
                both.tricks[s] = theirs;
                if (theirs == 0) both.used[s] = 0;
            }
            both.total += both.tricks[s];
        }
        if (both.total > n) both.total = n;
        if (both.total > best.total) best = both;
    }
    out = best;
}

// The deciding cards of enough of the counted suits to make need tricks:
// the suits that need no ranks first, then the richest.
u64 cash_count::cards_for(int need) const {
    int order[4] = {0, 1, 2, 3};
    auto before = [&](int a, int b) {
        if (a == crossing || b == crossing) return a == crossing;
        if ((used[a] == 0) != (used[b] == 0)) return used[a] == 0;
        return tricks[a] > tricks[b];
    };
    for (int i = 1; i < 4; i++)
        for (int j = i; j > 0 && before(order[j], order[j - 1]); j--) std::swap(order[j], order[j - 1]);
    u64 cards = 0;
    int got = 0;
    for (int k = 0; k < 4 && got < need; k++) {
        cards |= used[order[k]];
        got += tricks[order[k]];
    }
    return cards;
}

// A side's run of top trumps: each trick with one of them in it is the
// side's, and each hand plays one card a trick, so a hand with k of them
// makes k tricks. When that reaches need, used is the top of the run down to
// the need-th card of such a hand: wherever those cards have the same
// owners, that hand holds need trumps above all of the other side's.
int engine_state::trump_winners(int side, int need, u64& used) const {
    used = 0;
    if (trumps == no_trumps) return 0;
    u64 held = remaining & suit_mask(trumps);
    u64 ours = (hand[side] | hand[side ^ 2]) & held;
    u64 theirs = held & ~ours;
    u64 run = theirs == 0 ? ours : ours & above(highest(theirs));
    if (run == 0) return 0;
    u64 x = run & hand[side];
    u64 y = run & hand[side ^ 2];
    int a = detail::count(x);
    int b = detail::count(y);
    if (a < need && b < need) {
        used = bit(lowest(run));
        return a > b ? a : b;
    }
    u64 at_x = a >= need ? nth_lowest(x, a - need) : 0;
    u64 at_y = b >= need ? nth_lowest(y, b - need) : 0;
    used = at_x > at_y ? at_x : at_y;
    return a > b ? a : b;
}

}  // namespace solver::SOLVER_ISA
