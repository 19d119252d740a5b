// The order in which a hand's cards are tried: the likely best first, so
// that the first card usually settles the question and the rest are cut off.
// Only the order changes; every card is still tried when needed.
#pragma once

#include <climits>

#include "solver/move_order.h"

namespace solver::SOLVER_ISA {

namespace {

// Up to 13 cards written to moves in falling order of score, the scores
// kept alongside. The cards come suit by suit, the lower suits first, and a
// card goes behind those of its score, so a tie (the callers' scores tie
// only across suits) keeps the lower card first. Slot 0 of the scores
// holds one above any card's, so that the insertion stops there without a
// count.
struct order_keys {
    int keys[14];
    int* moves;
    int n = 0;

    // Only the sentinel: every other slot is written before it is read.
    explicit order_keys(int* out) : moves(out) { keys[0] = INT_MAX; }

    void add(int card, int score) {
        int j = ++n;
        while (keys[j - 1] < score) {
            keys[j] = keys[j - 1];
            moves[j - 1] = moves[j - 2];
            j--;
        }
        keys[j] = score;
        moves[j - 1] = card;
    }
};

// The cards of m lowest first at moves + n; the new count.
inline int rising(u64 m, int* moves, int n) {
    for (; m != 0; m &= m - 1) moves[n++] = lowest(m);
    return n;
}

// The suits in which player holds no card, a bit per suit, from the
// lengths' four bits per hand and suit.
unsigned voids(suit_lengths lengths, int player) {
    unsigned x = lengths.of_player(player);
    unsigned empty = ~(x | x >> 1 | x >> 2 | x >> 3) & 0x1111;
    return (empty | empty >> 3 | empty >> 6 | empty >> 9) & 15;
}

// The scores of a lead, in steps a suit's worth (base) and a card's worth
// within it; a score is card * 16 + base * 16 + length + rank, so that
// between suits the card's and the suit's worth decide, then the side's
// length, then the rank. Fitted by nodes on the full reference deals.
namespace lead_score {
// A suit an opponent can ruff: the lead loses a trick or gives a ruff-sluff.
constexpr int opponents_ruff = -40;
// A suit partner can ruff (left-hand opponent cannot): a trick at once.
constexpr int partner_ruffs = 30;
// A suit the opponents hold no card of: its tricks stay there.
constexpr int opponents_void = -40;
// Trumps of which the opponents hold none: drawing them gains nothing more.
constexpr int trumps_all_ours = -25;
// Trumps headed by the side's top card: drawing them can wait.
constexpr int trumps_ours_on_top = -10;
// Any card where nothing below tells more.
constexpr int plain = 5;
// The leader holds the suit's top card: cash it, or duck to keep control.
constexpr int cash_top = 33;
constexpr int duck_under_top = 25;
// Partner holds the top card: low towards it, the likeliest trick.
constexpr int low_to_partner = 45;
// The opponents hold the top card: the top of a sequence that forces it
// out, a lone card, a low one; and a low one through the left-hand
// opponent's top to partner's second card adds this.
constexpr int force_out_top = 30;
constexpr int lone_card = 20;
constexpr int low_against_top = 20;
constexpr int other_against_top = 0;
constexpr int through_top = 35;
}  // namespace lead_score

// A void hand's discard that is the suit's only card and its top: shed it
// last, after every other suit, as it is a sure trick.
constexpr int keep_lone_top = 1024;

}  // namespace

// The leads of reps but skip (a card already tried, or -1), the likely best
// first.
int move_order::order_leads(int leader, u64 reps, int skip, int* moves) const {
    u64 tried = skip >= 0 ? bit(skip) : 0;
    // One lead or none: nothing to order.
    u64 left = reps & ~tried;
    if ((left & (left - 1)) == 0) return rising(left, moves, 0);
    int partner = leader ^ 2;
    int lho = (leader + 1) & 3;
    int rho = (leader + 3) & 3;
    u64 trump_cards = trump_suit;
    // Per hand the side suits it can ruff: void there, with trumps.
    auto ruffs = [&](int player) {
        if ((hand[player] & trump_cards) == 0) return 0u;
        return voids(lengths, player) & ~(1u << trumps);
    };
    unsigned lho_ruffs = ruffs(lho);
    unsigned opponents_ruff = lho_ruffs | ruffs(rho);
    unsigned partner_ruffs = ruffs(partner) & ~lho_ruffs;
    u64 ours = hand[leader] | hand[partner];
    order_keys keys(moves);
    for (int s = 0; s < 4; s++) {
        u64 m = reps & suit_mask(s);
        if (m == 0) continue;
        u64 held = remaining & suit_mask(s);
        u64 mine = hand[leader] & held;
        int top = highest(held);
        int high = highest(mine);
        int low = lowest(m);
        // What the suit is worth to lead whatever the card.
        int base = 0;
        if ((opponents_ruff >> s & 1) != 0) base += lead_score::opponents_ruff;
        if ((partner_ruffs >> s & 1) != 0) base += lead_score::partner_ruffs;
        // A suit of which the opponents hold no card: its tricks are there
        // whenever the side leads it, so leading it now rarely decides.
        if ((held & ~ours) == 0) base += lead_score::opponents_void;
        if (s == trumps) {
            if ((held & ~ours) == 0) base += lead_score::trumps_all_ours;
            else if ((ours & bit(top)) != 0) base += lead_score::trumps_ours_on_top;
        }
        int length = detail::count(ours & held);
        // The top card's owner decides which cards of the suit to lead: the
        // leader's winners from the top (or low), low to partner's, and
        // against the opponents' top low or the top of a sequence that
        // forces it out.
        int top_card = lead_score::plain;
        int low_card = lead_score::plain;
        int other = lead_score::plain;
        if ((hand[leader] & bit(top)) != 0) {
            // The top, or low keeping it: a duck to give partner the lead or
            // to keep the control for later.
            top_card = lead_score::cash_top;
            low_card = lead_score::duck_under_top;
        } else if ((hand[partner] & bit(top)) != 0) {
            low_card = lead_score::low_to_partner;
            if (low == high) top_card = low_card;
        } else {
            int second = highest(held & ~bit(top));
            top_card = high == second  ? lead_score::force_out_top
                       : low == high   ? lead_score::lone_card
                                       : lead_score::other_against_top;
            low_card = lead_score::low_against_top;
            other = lead_score::other_against_top;
            // Low through the top to partner's second card.
            if ((hand[lho] & bit(top)) != 0 && (hand[partner] & bit(second)) != 0) low_card += lead_score::through_top;
            if (low == high && high != second) top_card = low_card;
        }
        int offset = base * 16 + length;
        // The suit's top and low cards, then the others high to low, so
        // that these come in falling order, each going last. The order of a
        // suit's cards does not matter: two of them never tie, their ranks
        // differing by less than 16.
        m &= ~tried;
        if ((m & bit(high)) != 0) keys.add(high, top_card * 16 + offset + (high & 15));
        if (low != high && (m & bit(low)) != 0) keys.add(low, low_card * 16 + offset + (low & 15));
        for (m &= ~(bit(high) | bit(low)); m != 0; m &= ~bit(highest(m))) {
            int c = highest(m);
            keys.add(c, other * 16 + offset + (c & 15));
        }
    }
    return keys.n;
}

// Second or third hand following with cards that take the trick: its cards
// in the three groups tried one after the other, each lowest first. Inline
// in its two callers, which keep the groups in registers.
__attribute__((always_inline)) inline void move_order::contested_groups(int depth, int seat, u64 reps,
                                                                      u64 groups[3]) const {
    const trick_frame& t = tricks[depth];
    int player = (t.leader + seat) & 3;
    int w = t.win_card;
    int ls = t.lead_suit;
    u64 led = suit_mask(ls);
    // The hand after this one (2nd hand's is the 3rd, 3rd hand's the 4th):
    // its cards in the suit led, and whether it can ruff.
    int next = (player + 1) & 3;
    u64 theirs = hand[next] & led;
    bool next_ruffs = theirs == 0 && (hand[next] & trump_suit) != 0 && ls != trumps;
    u64 winners = reps & above(w);
    groups[2] = 0;
    if (((t.win_player ^ player) & 1) == 0) {
        // Third hand behind partner's winner: low, unless the fourth
        // hand beats it; then a card over the fourth hand's.
        bool safe = theirs != 0 ? highest(theirs) < w : !next_ruffs;
        u64 cover = safe ? 0 : theirs == 0 ? winners : reps & above(highest(theirs));
        groups[0] = cover;
        groups[1] = reps & ~cover;
        return;
    }
    if (seat == 1) {
        // Partner sits last and takes the trick over anything the third
        // hand plays: low.
        u64 partners = hand[player ^ 2] & led;
        int over = theirs != 0 && highest(theirs) > w ? highest(theirs) : w;
        if (!next_ruffs && partners != 0 && highest(partners) > over) {
            groups[0] = reps;
            groups[1] = 0;
            return;
        }
    }
    // The cheapest winner the next hand cannot beat first, then the
    // winners it can beat (which make it spend a higher card), then low.
    u64 hold = theirs != 0 ? winners & above(highest(theirs)) : next_ruffs ? 0 : winners;
    groups[0] = hold;
    groups[1] = winners & ~hold;
    groups[2] = reps & ~winners;
}

// Kept out of follow, where the writes of the three groups cost registers
// the search needs.
__attribute__((noinline)) int move_order::order_contested(int depth, int seat, u64 reps, int moves[13]) const {
    u64 groups[3];
    contested_groups(depth, seat, reps, groups);
    return rising(groups[2], moves, rising(groups[1], moves, rising(groups[0], moves, 0)));
}

// A follower void in the suit led: the ruffs that win where the trick is
// needed, tried first.
inline u64 move_order::winning_ruffs(int depth, int seat, u64 reps) const {
    const trick_frame& t = tricks[depth];
    u64 ruffs = reps & trump_suit;
    if (ruffs == 0) return 0;
    int player = (t.leader + seat) & 3;
    int w = t.win_card;
    bool next_beats = false;
    if (seat < 3) {
        int next = (player + 1) & 3;
        u64 theirs = hand[next] & suit_mask(t.lead_suit);
        u64 next_trumps = hand[next] & trump_suit;
        next_beats = theirs != 0 ? suit_of(w) == t.lead_suit && highest(theirs) > w
                                 : next_trumps != 0 && (suit_of(w) != trumps || highest(next_trumps) > w);
    }
    bool partner_wins = ((t.win_player ^ player) & 1) == 0;
    if (partner_wins && !next_beats) return 0;
    return suit_of(w) == trumps ? ruffs & above(w) : ruffs;
}

// A side suit's first discard, of m the player's cards there: its lowest,
// with its key. The longest suit's first, the lower card on equal lengths,
// and last a suit where the player's one card is the suit's top.
inline int move_order::first_discard(int player, int s, u64 m, int& key) const {
    int c = lowest(m);
    bool top = (m & (m - 1)) == 0 && (remaining & suit_mask(s)) < bit(c) << 1;
    key = 16 * suit_length(player, s) - rank_of(c) - (top ? keep_lone_top : 0);
    return c;
}

// The first card of a void follower's order, without the rest: most of
// these searches cut on it. Inline, as follow asks it of every void hand.
__attribute__((always_inline)) inline int move_order::first_of_discards(int depth, int seat, u64 reps) const {
    u64 good = winning_ruffs(depth, seat, reps);
    if (good != 0) return lowest(good);
    u64 side = reps & ~trump_suit;
    if (side == 0) return lowest(reps);
    int player = (tricks[depth].leader + seat) & 3;
    // The first of the highest key; on a tie the lower suit's, as in the
    // full order.
    int best = -1;
    int best_key = INT_MIN;
    for (int s = 0; s < 4; s++) {
        u64 m = side & suit_mask(s);
        if (m == 0) continue;
        int key;
        int c = first_discard(player, s, m, key);
        if (key > best_key) {
            best_key = key;
            best = c;
        }
    }
    return best;
}

// A follower void in the suit led: a ruff that wins where the trick is
// needed, the cheapest first; then discards and the other trumps by score.
// The first card (first_of_discards') is already at moves[0]: with one card
// more there is nothing to order.
int move_order::order_discards(int depth, int seat, u64 reps, int moves[13]) const {
    u64 others = reps & ~bit(moves[0]);
    if ((others & (others - 1)) == 0) {
        moves[1] = lowest(others);
        return 2;
    }
    int player = (tricks[depth].leader + seat) & 3;
    u64 good = winning_ruffs(depth, seat, reps);
    int n = rising(good, moves, 0);
    // Discards: most searches that cut do so on the first card, and one that
    // does not tries them all, so only each side suit's first discard is
    // chosen, and those come first by their keys; then the other side cards
    // low to high by suit, the other trumps last.
    u64 rest = reps & ~good;
    u64 side = rest & ~trump_suit;
    order_keys firsts(moves + n);
    u64 chosen = 0;
    for (int s = 0; s < 4; s++) {
        u64 m = side & suit_mask(s);
        if (m == 0) continue;
        int key;
        int c = first_discard(player, s, m, key);
        chosen |= bit(c);
        firsts.add(c, key);
    }
    n += firsts.n;
    n = rising(side & ~chosen, moves, n);
    return rising(rest & trump_suit, moves, n);
}

// A follower holding the suit led, the common cases inline: one with no
// card that takes the trick, or last behind partner's winner, plays low
// first; last with winners, the cheapest winner first.
inline int move_order::order_follows(int depth, int seat, u64 reps, int moves[13]) const {
    const trick_frame& t = tricks[depth];
    int player = (t.leader + seat) & 3;
    // Following, reps lie in the suit led: above a ruff's card none does.
    u64 winners = reps & above(t.win_card);
    if (winners == 0) return rising(reps, moves, 0);
    if (seat == 3) {
        if (((t.win_player ^ player) & 1) == 0) return rising(reps, moves, 0);
        return rising(reps & ~winners, moves, rising(winners, moves, 0));
    }
    return order_contested(depth, seat, reps, moves);
}

// The card a follower tries first (order_follows' first, or
// first_of_discards' where void), the others left out: look-ahead plays no
// other.
inline int move_order::first_follow(int depth, int seat, u64 reps) const {
    const trick_frame& t = tricks[depth];
    int player = (t.leader + seat) & 3;
    if ((hand[player] & suit_mask(t.lead_suit)) == 0) return first_of_discards(depth, seat, reps);
    u64 winners = reps & above(t.win_card);
    if (winners == 0) return lowest(reps);
    if (seat == 3) return lowest(((t.win_player ^ player) & 1) == 0 ? reps : winners);
    u64 groups[3];
    contested_groups(depth, seat, reps, groups);
    return lowest(groups[0] != 0 ? groups[0] : groups[1] != 0 ? groups[1] : groups[2]);
}

}  // namespace solver::SOLVER_ISA
