// The order in which a hand's cards are tried: the likely best first, so
// that the first card usually settles the question and the rest are cut off.
// Only the order changes; every card is still tried when needed.
#pragma once

#include "solver/engine_state.h"

namespace solver::SOLVER_ISA {

using namespace detail;

namespace {

// Insertion sort of up to 13 cards by falling score.
int sorted(const int* cards, const int* scores, int n, int moves[13]) {
    int order[13];
    for (int i = 0; i < n; i++) {
        int j = i;
        while (j > 0 && scores[order[j - 1]] < scores[i]) {
            order[j] = order[j - 1];
            j--;
        }
        order[j] = i;
    }
    for (int i = 0; i < n; i++) moves[i] = cards[order[i]];
    return n;
}

}  // namespace

// Whether player has a card that takes the trick from card winning (in the
// suit led, or by a ruff when void in it).
bool engine_state::can_beat(int player, int lead_suit, int winning) const {
    u64 h = hand[player];
    u64 same = h & suit_mask(lead_suit);
    if (same != 0) return (winning >> 4) == lead_suit && (same & above(winning)) != 0;
    if (trumps == no_trumps || lead_suit == trumps) return false;
    u64 t = h & suit_mask(trumps);
    if (t == 0) return false;
    return (winning >> 4) != trumps || (t & above(winning)) != 0;
}

int engine_state::order_leads(int leader, u64 reps, int first, int moves[13]) const {
    int cards[13];
    int scores[13];
    int n = 0;
    int partner = leader ^ 2;
    int lho = (leader + 1) & 3;
    int rho = (leader + 3) & 3;
    u64 trump_cards = trumps == no_trumps ? 0 : suit_mask(trumps);
    auto void_with_trumps = [&](int player, int s) {
        return trumps != no_trumps && s != trumps && (hand[player] & suit_mask(s)) == 0 &&
               (hand[player] & trump_cards) != 0;
    };
    for (u64 m = reps; m != 0; m &= m - 1) {
        int c = lowest(m);
        int s = c >> 4;
        u64 held = remaining & suit_mask(s);
        u64 mine = hand[leader] & held;
        int top = highest(held);
        bool opponents_ruff = void_with_trumps(lho, s) || void_with_trumps(rho, s);
        int score;
        if ((hand[leader] & bit(top)) != 0) {
            score = c == highest(mine) ? 33 : 5;
        } else if ((hand[partner] & bit(top)) != 0) {
            score = c == lowest(mine) ? 45 : 5;
        } else {
            // The opponents hold the top: lead low, or the top of a sequence
            // that forces their winner out.
            int second = highest(held & ~bit(top));
            score = c == highest(mine) && c == second ? 30 : c == lowest(mine) ? 20 : 0;
            if (c == lowest(mine) && (hand[lho] & bit(top)) != 0 && (hand[partner] & bit(second)) != 0) score += 15;
        }
        if (opponents_ruff) score -= 40;
        if (void_with_trumps(partner, s) && !void_with_trumps(lho, s)) score += 30;
        if (s == trumps) {
            u64 theirs = (hand[lho] | hand[rho]) & trump_cards;
            if (theirs == 0) score -= 25;
            else if (((hand[leader] | hand[partner]) & bit(top)) != 0) score -= 10;
        }
        score = score * 16 + (c & 15) + detail::count(mine | (hand[partner] & held));
        if (c == first) score = 10000;
        cards[n] = c;
        scores[n] = score;
        n++;
    }
    return sorted(cards, scores, n, moves);
}

int engine_state::order_follows(int depth, int seat, u64 reps, int moves[13]) const {
    const trick_frame& t = tricks[depth];
    int player = (t.leader + seat) & 3;
    int w = t.win_card;
    bool partner_wins = ((t.win_player ^ player) & 1) == 0;
    int ls = t.lead_suit;
    bool follows = (hand[player] & suit_mask(ls)) != 0;
    // Following with no card that takes the trick, or last behind partner's
    // winner: lowest first, the order the cards come in.
    bool none_wins = (w >> 4) != ls || (reps & above(w)) == 0;
    if (follows && (none_wins || (seat == 3 && partner_wins))) {
        int n = 0;
        for (u64 m = reps; m != 0; m &= m - 1) moves[n++] = lowest(m);
        return n;
    }
    // The later opponent (3rd hand's is the 4th hand; 2nd hand's is the 3rd).
    int later_opponent = seat < 3 ? (player + 1) & 3 : -1;
    // Second hand: partner sits last and takes the trick over anything the
    // third hand plays, so low is best.
    bool partner_covers = false;
    if (seat == 1 && follows) {
        u64 theirs = hand[(player + 1) & 3] & suit_mask(ls);
        u64 partners = hand[player ^ 2] & suit_mask(ls);
        int top_theirs = theirs != 0 ? highest(theirs) : 0;
        int over = top_theirs > w ? top_theirs : w;
        bool third_ruffs = theirs == 0 && trumps != no_trumps && (hand[(player + 1) & 3] & suit_mask(trumps)) != 0;
        partner_covers = !third_ruffs && partners != 0 && highest(partners) > over && (w >> 4) == ls;
    }
    int cards[13];
    int scores[13];
    int n = 0;
    for (u64 m = reps; m != 0; m &= m - 1) {
        int c = lowest(m);
        int rank = c & 15;
        bool wins_now = beats(c, w, trumps);
        int score;
        if (follows) {
            if (partner_wins) {
                bool safe = seat == 3 || !can_beat(later_opponent, ls, w);
                if (safe) {
                    score = -rank;
                } else {
                    // Over the later opponent's cards, cheapest first.
                    u64 theirs = hand[later_opponent] & suit_mask(ls);
                    bool covers = wins_now || (theirs != 0 && c > highest(theirs));
                    score = covers && (theirs == 0 || c > highest(theirs)) ? 40 - rank : -rank;
                }
            } else if (partner_covers) {
                score = -rank;
            } else if (wins_now) {
                bool holds_up = seat == 3 || !can_beat(later_opponent, ls, c);
                score = holds_up ? 60 - rank : seat == 1 ? -rank - 20 : 30 - rank;
            } else {
                score = -rank;
            }
        } else if (trumps != no_trumps && (c >> 4) == trumps) {
            bool needed = !partner_wins || (seat < 3 && can_beat(later_opponent, ls, w));
            score = needed && wins_now ? 50 - rank : -40 - rank;
        } else {
            // A discard: a low card from a long suit.
            score = -rank + 2 * detail::count(hand[player] & suit_mask(c >> 4)) - (c == highest(remaining & suit_mask(c >> 4)) ? 30 : 0);
        }
        cards[n] = c;
        scores[n] = score;
        n++;
    }
    return sorted(cards, scores, n, moves);
}

}  // namespace solver::SOLVER_ISA
