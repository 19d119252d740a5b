// The cut-offs: at a trick start the tricks the side on lead can cash at
// once and each side's sure trump tricks; after the lead, a trick one side
// is sure to take and what it cashes next; the last trick played out.
#pragma once

#include "solver/cut_offs.h"

#include <emmintrin.h>
#if defined(SOLVER_BIT_INSTRUCTIONS)
#include <tmmintrin.h>
#endif

namespace solver::SOLVER_ISA {

namespace {

// The cards of each 16-bit lane.
inline __m128i sse_lane_counts(__m128i x) {
#if defined(SOLVER_BIT_INSTRUCTIONS)
    const __m128i nibble_counts = _mm_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m128i low_nibbles = _mm_set1_epi8(0x0F);
    __m128i bytes = _mm_add_epi8(_mm_shuffle_epi8(nibble_counts, _mm_and_si128(x, low_nibbles)),
                                 _mm_shuffle_epi8(nibble_counts, _mm_and_si128(_mm_srli_epi16(x, 4), low_nibbles)));
    return _mm_maddubs_epi16(bytes, _mm_set1_epi8(1));
#else
    x = _mm_sub_epi16(x, _mm_and_si128(_mm_srli_epi16(x, 1), _mm_set1_epi16(0x5555)));
    x = _mm_add_epi16(_mm_and_si128(x, _mm_set1_epi16(0x3333)),
                      _mm_and_si128(_mm_srli_epi16(x, 2), _mm_set1_epi16(0x3333)));
    x = _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(x, 4)), _mm_set1_epi16(0x0F0F));
    return _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), _mm_set1_epi16(0x001F));
#endif
}

inline __m128i sse_swap_halves(__m128i x) { return _mm_shuffle_epi32(x, 0x4E); }

}  // namespace

bool cut_offs::last_trick(int depth, int target, u64& deciding) const {
    const trick_frame& t = tricks[depth];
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
    for (int p = 0; p < 4; p++) n_win_suit += suit_of(lowest(hand[p])) == suit_of(win);
    deciding = n_win_suit >= 2 ? bit(win) : 0;
    return ((winner & 1) == 0 ? 1 : 0) >= target;
}

// Tricks the leader can cash at once from the top of its own suits, none of
// them open to a ruff; per suit the count, the cards cashed, and the rounds
// in which another hand still follows.
void cut_offs::quick_tricks(int leader, cash_count& out) const {
    out.total = 0;
    out.crossing = -1;
    int partner = leader ^ 2;
    int lho = (leader + 1) & 3;
    int rho = (leader + 3) & 3;
    u64 trump_cards = trump_suit;
    // A partner void in a side suit with nothing but trumps must ruff a
    // winner and take the lead; it has this many other cards to discard.
    int discards = detail::count(hand[partner] & ~trump_cards);
    bool partner_has_trumps = (hand[partner] & trump_cards) != 0;
    for (int s = 0; s < 4; s++) {
        out.tricks[s] = 0;
        out.run[s] = 0;
        out.contested[s] = 0;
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
        while (lead_left != 0 && cashed < safe) {
            int l = highest(lead_left);
            u64 opp = lho_left | rho_left;
            if ((opp != 0 && highest(opp) > l) || (part_left != 0 && lowest(part_left) > l)) break;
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
        out.run[s] = mine & ~lead_left;
        int others = detail::count(partner_cards);
        if (len_lho > others) others = len_lho;
        if (len_rho > others) others = len_rho;
        out.contested[s] = others;
        out.tricks[s] = cashed;
        out.total += cashed;
    }
    int n = detail::count(hand[leader]);
    if (out.total > n) out.total = n;
}

// A bound of what cashable can reach, far cheaper than it is and most
// often short of need (inline: the callers stop there). Per suit the more
// of what each hand of the side could cash leading it from the top: while
// the holder of the opponents' top card follows, only the hand's cards
// above that card win (the opponents shed their low cards first), after
// that its length at most; and none where an opponent void in the suit can
// ruff, no more rounds than the shorter opponent with trumps follows.
// cashable counts per suit what one of the two hands cashes there, so no
// more; own, the same for the leader's hand alone. A suit the side lacks
// has both lengths 0; a limit that does not apply is 15, above any length.
// All four suits of two hands at once, a 16-bit lane each: the leader's
// (or lho's) suits in the low half, partner's (or rho's) in the high. The
// lengths come from the hands.
__attribute__((always_inline)) inline int cut_offs::cash_bound(int leader, const u64 hands[4], int& own) const {
    int partner = leader ^ 2;
    int lho = (leader + 1) & 3;
    int rho = (leader + 3) & 3;
    __m128i side = _mm_set_epi64x(static_cast<long long>(hands[partner]), static_cast<long long>(hands[leader]));
    __m128i opps = _mm_set_epi64x(static_cast<long long>(hands[rho]), static_cast<long long>(hands[lho]));
    __m128i covered = _mm_set1_epi64x(static_cast<long long>(hands[lho] | hands[rho]));
    covered = _mm_or_si128(covered, _mm_srli_epi16(covered, 1));
    covered = _mm_or_si128(covered, _mm_srli_epi16(covered, 2));
    covered = _mm_or_si128(covered, _mm_srli_epi16(covered, 4));
    covered = _mm_or_si128(covered, _mm_srli_epi16(covered, 8));
    __m128i top = _mm_xor_si128(covered, _mm_srli_epi16(covered, 1));
    __m128i len_side = sse_lane_counts(side);
    __m128i len_opps = sse_lane_counts(opps);
    __m128i wins = sse_lane_counts(_mm_andnot_si128(covered, side));
    // The top card's holder's length (0 where the opponents lack the suit).
    __m128i holds = _mm_cmpeq_epi16(_mm_and_si128(opps, top), _mm_setzero_si128());
    __m128i len_top = _mm_andnot_si128(holds, len_opps);
    len_top = _mm_or_si128(len_top, sse_swap_halves(len_top));
    __m128i outlasted = _mm_cmpgt_epi16(len_top, wins);
    __m128i bound = _mm_or_si128(_mm_and_si128(outlasted, wins), _mm_andnot_si128(outlasted, len_side));
    u64 trump_cards = trump_suit;
    if (trump_cards != 0) {
        // Per opponent the lanes its length limits: all but the trumps' own
        // once it holds a trump.
        u64 side_suits = ~(u64{0xFFFF} << (16 * trumps));
        u64 lho_limits = (hands[lho] & trump_cards) != 0 ? side_suits : 0;
        u64 rho_limits = (hands[rho] & trump_cards) != 0 ? side_suits : 0;
        __m128i limits = _mm_set_epi64x(static_cast<long long>(rho_limits), static_cast<long long>(lho_limits));
        __m128i cap = _mm_or_si128(len_opps, _mm_andnot_si128(limits, _mm_set1_epi16(15)));
        cap = _mm_min_epi16(cap, sse_swap_halves(cap));
        bound = _mm_min_epi16(bound, cap);
    }
    // Every lane below 16, so the bytes' sum is the lanes' sum.
    own = _mm_cvtsi128_si32(_mm_sad_epu8(bound, _mm_setzero_si128()));
    bound = _mm_max_epi16(bound, sse_swap_halves(bound));
    return _mm_cvtsi128_si32(_mm_sad_epu8(bound, _mm_setzero_si128()));
}

// The leader's quick tricks, or partner's after a low lead to partner's top
// card in a suit that partner can cash (crossing: some suit allows it);
// asked only where cash_bound reaches need.
void cut_offs::cashable(int leader, int need, bool crossing, cash_count& out) const {
    int partner = leader ^ 2;
    u64 trump_cards = trump_suit;
    quick_tricks(leader, out);
    if (out.total >= need || !crossing) return;
    cash_count other;
    quick_tricks(partner, other);
    // The leader's own winners first, then a low card to partner's top card
    // of a suit partner cashes, then partner's winners. A suit of the
    // leader's counts only where partner follows to every round of it (so
    // partner keeps its own suits), a suit of partner's only where the
    // leader cannot be made to ruff it.
    int n = detail::count(hand[leader]);
    bool leader_has_trumps = (hand[leader] & trump_cards) != 0;
    auto mine = [&](int s) {
        return out.tricks[s] > suit_length(partner, s) ? 0 : out.tricks[s];
    };
    auto theirs = [&](int s) {
        bool ruffed = leader_has_trumps && s != trumps && (hand[leader] & suit_mask(s)) == 0;
        return ruffed ? 0 : other.tricks[s];
    };
    // The best line's total and crossing suit, built once at the end.
    int best_total = out.total;
    int best_crossing = -1;
    bool mixed = false;
    for (int c = 0; c < 4; c++) {
        u64 held = remaining & suit_mask(c);
        if (other.tricks[c] == 0 || (hand[leader] & held) == 0 || (hand[partner] & bit(highest(held))) == 0) continue;
        if (other.total > best_total) {
            best_total = other.total;
            best_crossing = c;
            mixed = false;
        }
        int total = other.tricks[c];
        for (int s = 0; s < 4; s++) {
            if (s == c) continue;
            int a = mine(s);
            int b = theirs(s);
            total += a > b ? a : b;
        }
        if (total > n) total = n;
        if (total > best_total) {
            best_total = total;
            best_crossing = c;
            mixed = true;
        }
    }
    if (best_crossing < 0) return;
    if (mixed) {
        for (int s = 0; s < 4; s++) {
            if (s != best_crossing && mine(s) > theirs(s)) continue;
            out.tricks[s] = s == best_crossing ? other.tricks[s] : theirs(s);
            out.run[s] = other.run[s];
            out.contested[s] = other.contested[s];
        }
    } else {
        out = other;
    }
    out.total = best_total;
    out.crossing = best_crossing;
}

// The deciding cards of enough of the counted suits to make need tricks:
// the suit the others rest on first, then the suits that fix the fewest
// places a trick, and of the last suit only the rounds still needed. k
// rounds of a suit rest on the places down to the hand's card of the last
// of them that another hand follows to: there each card cashed beat the
// opponents' cards left and partner's lowest (it stays so wherever the
// cards at or above it keep their owners, the lengths being the same), and
// later rounds win by length alone.
u64 cash_count::cards_for(int need, u64 remaining) const {
    auto place = [&](int s, int k) {
        int j = k < contested[s] ? k : contested[s];
        return j == 0 ? 0 : nth_lowest(run[s], detail::count(run[s]) - j);
    };
    // Places fixed per trick, in sixteenths; the suit crossed in first.
    int order[4];
    int cost[4];
    int n = 0;
    for (int s = 0; s < 4; s++) {
        if (tricks[s] == 0) continue;
        u64 p = place(s, tricks[s]);
        int c = s == crossing ? -1 : p == 0 ? 0 : 16 * detail::count(remaining & suit_mask(s) & ~(p - 1)) / tricks[s];
        int j = n++;
        for (; j > 0 && cost[j - 1] > c; j--) {
            order[j] = order[j - 1];
            cost[j] = cost[j - 1];
        }
        order[j] = s;
        cost[j] = c;
    }
    u64 cards = 0;
    int got = 0;
    for (int i = 0; i < n && got < need; i++) {
        int s = order[i];
        int k = tricks[s] < need - got ? tricks[s] : need - got;
        cards |= place(s, k);
        got += k;
    }
    return cards;
}

// Trump tricks a side makes whatever the play: a hand's i highest trumps
// are played to i tricks, each won by a trump, so the side takes all of
// them but those where an opponent plays a higher trump, at most one a
// trick for each opponent's trump above the lowest of the i. The most over
// both hands and every i; when it reaches need, used is the highest card
// that makes it there: the places at or above it fix both counts.
int cut_offs::trump_winners(int side, int need, u64& used) const {
    used = 0;
    if (trumps == no_trumps) return 0;
    u64 held = remaining & suit_mask(trumps);
    u64 theirs = held & (hand[side ^ 1] | hand[side ^ 3]);
    int most = 0;
    for (int h = side; h < 4; h += 2) {
        u64 mine = hand[h] & held;
        int left = detail::count(mine);
        if (left < need) continue;
        // Each card further down adds one trick at most.
        for (int i = 1;; i++, left--) {
            int c = highest(mine);
            int beaten = detail::count(theirs & above(c));
            if (i - beaten > most) most = i - beaten;
            if (i - beaten >= need) {
                if (bit(c) > used) used = bit(c);
                break;
            }
            if (i - beaten + left - 1 < need) break;
            mine &= ~bit(c);
        }
    }
    return most;
}

// What the cut-offs make of a trick start's question (North-South to take
// target of the n tricks left); deciding, the cards the answer rests on.
answer cut_offs::cut_off(int leader, int n, int target, u64& deciding) const {
    bool ns = (leader & 1) == 0;
    int need_ns = target;
    int need_ew = n - target + 1;
    // Each side's sure trump tricks, then the tricks the leader cashes.
    if (trumps_reach(0, need_ns) && trump_winners(0, need_ns, deciding) >= need_ns) return answer::yes;
    if (trumps_reach(1, need_ew) && trump_winners(1, need_ew, deciding) >= need_ew) return answer::no;
    if (cashes(leader, ns ? need_ns : need_ew, deciding)) return answer_of(ns);
    deciding = 0;
    return answer::unknown;
}

// Whether the leader's side cashes need tricks at once (the cheap bound
// first, as it most often falls short); deciding, the cards that rests on.
__attribute__((always_inline)) inline bool cut_offs::cashes(int leader, int need, u64& deciding) const {
    int own = 0;
    return cash_bound(leader, hand, own) >= need && cashable_reaches(leader, need, own, deciding);
}

// The same once the bound has passed (own, its part for the leader's hand
// alone). Without a low lead to partner's top card the leader cashes from
// its own hand only.
bool cut_offs::cashable_reaches(int leader, int need, int own, u64& deciding) const {
    bool crossing = false;
    for (int s = 0; s < 4; s++) {
        u64 held = remaining & suit_mask(s);
        crossing |= (hand[leader] & held) != 0 && (hand[leader ^ 2] & bit(highest(held | 1))) != 0;
    }
    if (!crossing && own < need) return false;
    cash_count cash;
    cashable(leader, need, crossing, cash);
    if (cash.total < need) return false;
    deciding = cash.cards_for(need, remaining);
    return true;
}

// Second hand to play (seat 1), a trick not ruffed yet: a side sure to take
// it, then its winner's cashed tricks or the side's sure trump tricks. The
// trick is the side's whose card is the highest of the suit led among the
// card winning it and those of the hands still to play, when no hand still
// to play can ruff; or the side of the only hand still to play that can,
// ruffing with its lowest trump. The side's other hands still to play
// follow low; each opponent still to play is taken to keep its higher
// cards (playing its lowest, or keeping all when it discards, as an
// opponent's card only stands in the way). The deciding cards: the winning card unless it is a
// lone trump, and those of the tricks after, which hold wherever the cards
// at or above them keep their owners (the cards that fell to the trick
// being the same there, or below them). Inline in follow, as most calls
// stop early.
__attribute__((always_inline)) inline answer cut_offs::trick_taken(int depth, int seat, int target, u64& deciding) {
    const trick_frame& t = tricks[depth];
    int s = t.lead_suit;
    if (suit_of(t.win_card) != s) return answer::unknown;
    u64 trump_cards = s == trumps ? 0 : trump_suit;
    int top = t.win_card;
    int winner = t.win_player;
    int ruffer = -1;
    // The cards that fall, at first every lowest card of the suit of the
    // hands still to play; per side whether a hand still to play can
    // neither follow nor ruff.
    u64 fell = 0;
    int discarding = 0;
    for (int k = seat; k < 4; k++) {
        int p = (t.leader + k) & 3;
        u64 cards = hand[p] & suit_mask(s);
        if (cards != 0) {
            fell |= cards & (~cards + 1);
            if (highest(cards) > top) {
                top = highest(cards);
                winner = p;
            }
        } else if ((hand[p] & trump_cards) == 0) {
            discarding |= 1 << (p & 1);
        } else {
            if (ruffer >= 0) return answer::unknown;
            ruffer = p;
        }
    }
    if (ruffer >= 0) {
        if ((ruffer & 1) == (winner & 1)) return answer::unknown;
        winner = ruffer;
        top = lowest(hand[ruffer] & trump_cards);
        fell |= bit(top);
    } else if (top != t.win_card) {
        // The winner plays its top card rather than its lowest.
        fell = (fell & ~hand[winner]) | bit(top);
    }
    // The winner's partner's discard is not known.
    if ((discarding >> (winner & 1) & 1) != 0) return answer::unknown;
    bool ns = (winner & 1) == 0;
    int n = detail::count(hand[(t.leader + seat) & 3]);
    int need = ns ? target : n - target + 1;
    // A lone trump wins whatever the ranks.
    u64 place = ruffer >= 0 ? 0 : bit(top);
    if (need <= 1) {
        deciding = place;
        return answer_of(ns);
    }
    u64 after[4] = {hand[0] & ~fell, hand[1] & ~fell, hand[2] & ~fell, hand[3] & ~fell};
    // Most calls stop at the cashing bound, worked out on the hands after
    // without putting them in place.
    bool reach = trumps != no_trumps && (detail::count(after[winner & 1] & trump_suit) >= need - 1 ||
                                         detail::count(after[(winner & 1) + 2] & trump_suit) >= need - 1);
    int own = 0;
    if (!reach && cash_bound(winner, after, own) < need - 1) return answer::unknown;
    u64 saved[4] = {hand[0], hand[1], hand[2], hand[3]};
    suit_lengths saved_lengths = lengths;
    lengths = lengths_less(fell);
    for (int p = 0; p < 4; p++) hand[p] = after[p];
    remaining &= ~fell;
    u64 used = 0;
    bool wins = reach && trump_winners(winner & 1, need - 1, used) >= need - 1;
    if (!wins) wins = reach ? cashes(winner, need - 1, used) : cashable_reaches(winner, need - 1, own, used);
    if (wins) deciding = place | used;
    remaining |= fell;
    lengths = saved_lengths;
    for (int p = 0; p < 4; p++) hand[p] = saved[p];
    if (!wins) return answer::unknown;
    return answer_of(ns);
}

}  // namespace solver::SOLVER_ISA
