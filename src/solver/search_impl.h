// The null-window search: "do North-South take at least target of the tricks
// left?" as an AND/OR tree, North-South's cards OR, East-West's AND. Every
// search also returns the cards whose places decided it (per suit, all cards
// at or above the lowest of them must have the same owners for the answer to
// hold), so that a table entry serves every position that agrees there.
#pragma once

#include <cstddef>
#include <cstring>

#include "solver/search.h"
#include "solver/shared_table.h"
#include "solver/table_key.h"

namespace solver::SOLVER_ISA {

namespace {

// The top card of each run of cards of one hand that no other live card
// separates: the others of a run give the same result.
u64 representatives(u64 moves, u64 own, u64 alive) {
#if defined(SOLVER_BIT_INSTRUCTIONS)
    // With the live cards packed together (and a card of no one's above
    // each suit), a card is the top of its run where the next one up is
    // not its hand's.
    constexpr u64 above_suits = 0x8000800080008000ull;
    u64 live = alive | above_suits;
    u64 packed = __builtin_ia32_pext_di(own, live);
    return __builtin_ia32_pdep_di(packed & ~(packed >> 1), live) & moves;
#else
    return tops_of_runs(moves, own, alive);
#endif
}

// After a search that needed every card of a hand: a run whose top was tried
// for cards below the deciding places stands for the cards below only if
// the whole run keeps its owner, so its lowest card joins the deciding set.
// Where each card was a run of its own there is none such: the callers
// skip it then.
u64 cover_runs(u64 moves, u64 alive, u64 deciding) {
    // Only the suits with deciding cards and a card of moves, lowest first:
    // a suit's 13 bits plus 0x7FFC carry into its spare top bit where it
    // holds a card, and that bit times 0x7FFC is the suit's mask.
    constexpr u64 lanes = 0x7FFC7FFC7FFC7FFCull;
    u64 suits = (((moves + lanes) & 0x8000800080008000ull) >> 15) * 0x7FFC;
    for (u64 rest = deciding & suits; rest != 0;) {
        int s = suit_of(lowest(rest));
        rest &= ~suit_mask(s);
        u64 d = deciding & suit_mask(s);
        u64 own = moves & suit_mask(s);
        u64 floor = bit(lowest(d)) - 1;
        u64 under = own & floor;
        u64 over = own & ~floor;
        if (under == 0 || over == 0) continue;
        int hb = highest(under);
        int hl = lowest(over);
        u64 between = (bit(hl) - 1) & ~((bit(hb) << 1) - 1);
        if ((alive & ~own & between) != 0) continue;
        int bottom = hb;
        for (;;) {
            u64 lower = alive & below(bottom);
            if (lower == 0 || (own & bit(highest(lower))) == 0) break;
            bottom = highest(lower);
        }
        deciding |= bit(bottom);
    }
    return deciding;
}

// Whether the trick's winner beat another card of its suit: then its rank
// decided the trick, and it joins the deciding set.
bool won_by_rank(u64 trick_cards, int win_card) {
    u64 same = trick_cards & suit_mask(suit_of(win_card));
    return (same & (same - 1)) != 0;
}

// A trick start with this many cards or more looks ahead before its leads,
// and the second and third hands with these before their cards (fitted by
// instructions on the full reference deals).
constexpr int look_ahead_cards = 8;
constexpr int follow_look_ahead_cards[3] = {0, 9, 11};

}  // namespace

void engine_state::load_position(const position& p) {
    remaining = 0;
    lengths = {};
    for (int pl = 0; pl < 4; pl++) {
        hand[pl] = hand_of(p.holding[pl]);
        for (int s = 0; s < 4; s++) lengths.bits |= u64(count(hand[pl] & suit_mask(s))) << suit_lengths::shift(pl, s);
        remaining |= hand[pl];
    }
    // An owner's two bits: bit 0 set for East and West, bit 1 for South and
    // West. Only the cards held are visited, from the top; a probe loads its
    // position every time, so this runs as often as the probes.
    u64 owner_low = hand[1] | hand[3];
    u64 owner_high = hand[2] | hand[3];
    for (int s = 0; s < 4; s++) {
        std::uint32_t words = 0;
        int place = 0;
        for (u64 held = remaining & suit_mask(s); held != 0; place++) {
            int c = 63 - __builtin_clzll(held);
            held ^= bit(c);
            std::uint32_t owner = static_cast<std::uint32_t>((owner_low >> c & 1) | (owner_high >> c & 1) << 1);
            words |= owner << place_shift(place);
        }
        owners[s] = words;
    }
    trumps = p.trumps;
    trump_suit = trumps == no_trumps ? 0 : suit_mask(trumps);
    root_played = p.n_played;
    trick_frame& t = tricks[0];
    t.leader = p.trick_leader & 3;
    t.alive = remaining;
    for (int k = 0; k < p.n_played; k++) {
        int c = p.played[k];
        t.alive |= bit(c);
        if (k == 0) {
            t.lead_suit = suit_of(c);
            t.win_card = c;
            t.win_player = t.leader;
        } else if (beats(c, t.win_card, trumps)) {
            t.win_card = c;
            t.win_player = (t.leader + k) & 3;
        }
    }
}

int engine_search::tricks_left() const {
    const trick_frame& t = tricks[0];
    return detail::count(hand[(t.leader + root_played) & 3]);
}

bool engine_search::probe(int target) {
    stats.probes++;
    u64 deciding = 0;
    if (root_played == 0) return lead(0, target, deciding);
    return follow(0, root_played, target, deciding);
}

int engine_search::count(int guess) {
    int lo = 0;
    int hi = tricks_left();
    if (guess < lo) guess = lo;
    if (guess > hi) guess = hi;
    // Step from the guess: most counts are settled by two or three probes.
    while (lo < hi) {
        int t = guess;
        if (t <= lo) t = lo + 1;
        if (t > hi) t = hi;
        if (probe(t)) {
            lo = t;
            guess = t + 1;
        } else {
            hi = t - 1;
            guess = t - 1;
        }
    }
    return lo;
}

// What a trick start's question comes to without searching it (deciding
// set where known), with the table's best lead in best.
__attribute__((always_inline)) inline answer engine_search::settle(int depth, int target, u64& deciding, int& best) {
    int leader = tricks[depth].leader;
    int n = detail::count(hand[leader]);
    deciding = 0;
    if (target <= 0) return answer::yes;
    if (target > n) return answer::no;
    if (n == 1) return answer_of(last_trick(depth, target, deciding));

    u64 words[2];
    owner_pair_of(owners, words);
    unsigned key = table_key(*this, leader, remaining);
    answer a = look_up(lengths, key, words, target, remaining, deciding, best);
    if (known(a)) return a;
    return cut_off_entry(leader, n, target, key, words, deciding);
}

// The table's answer at a trick start with these lengths, key and owners
// and cards_left held (deciding set where known).
__attribute__((always_inline)) inline answer engine_search::look_up(suit_lengths lens, unsigned key, const u64 words[2],
                                                                    int target, u64 cards_left, u64& deciding,
                                                                    int& best) {
    const table_entry* e = table.find(lens.bits, key, words, target, best);
    if (e == nullptr) return look_up_shared(lens, key, words, target, cards_left, deciding);
    u64 at[2] = {e->mask[0] & place_bits, e->mask[1] & place_bits};
    deciding = options.partition ? cards_of_mask(at, cards_left) : cards_left;
    return answer_of(e->lower() >= target);
}

// The other threads' answer where this engine's table has none.
inline answer engine_search::look_up_shared(suit_lengths lens, unsigned key, const u64 words[2], int target,
                                            u64 cards_left, u64& deciding) {
    if (shared == nullptr || detail::count(cards_left) < 4 * shared_table::least_cards) return answer::unknown;
    u64 at[2];
    bool yes;
    if (!shared->find(lens.bits, key, words, target, at, yes)) return answer::unknown;
    deciding = options.partition ? cards_of_mask(at, cards_left) : cards_left;
    return answer_of(yes);
}

// The cut-offs at the trick start played to (its key and owner words
// given).
inline answer engine_search::cut_off_entry(int leader, int n, int target, unsigned key, const u64 words[2],
                                           u64& deciding) {
    if (!options.quick_tricks) return answer::unknown;
    answer a = cut_off(leader, n, target, deciding);
    if (!known(a)) return a;
    if (!options.partition) deciding = remaining;
    // Kept as an entry: the cut-off holds wherever the owners agree at its
    // deciding places, as its parents rely on, and a lookup costs less than
    // working it out again.
    u64 mask[2];
    mask_of_cards(*this, deciding, mask);
    bool yes = a == answer::yes;
    table.store(lengths.bits, key, words, mask, yes, yes ? target : target - 1, no_best);
    return a;
}

__attribute__((always_inline)) inline bool engine_search::lead(int depth, int target, u64& deciding) {
    int best = no_best;
    answer a = settle(depth, target, deciding, best);
    if (known(a)) return a == answer::yes;
    return search_lead(depth, target, deciding, best);
}

// A trick start that settle left open: every lead searched.
bool engine_search::search_lead(int depth, int target, u64& deciding, int best) {
    trick_frame& t = tricks[depth];
    int leader = t.leader;
    u64 h = hand[leader];
    bool ns = (leader & 1) == 0;
    u64 reps = representatives(h, h, remaining);
    t.alive = remaining;
    int first = -1;
    if (best != no_best) {
        u64 held = remaining & suit_mask(suit_of(best));
        for (int k = best & 15; k > 0 && held != 0; k--) held &= ~bit(highest(held));
        if (held != 0 && (reps & bit(highest(held))) != 0) first = highest(held);
    }
    int moves[13];
    int n_moves = 0;
    if (first >= 0) moves[n_moves++] = first;
    u64 others = reps & ~(first >= 0 ? bit(first) : 0);
    bool deep = detail::count(h) >= look_ahead_cards;
    // Near the end the table's best lead usually cuts: the others are
    // ordered only when reached (-1 in their place). Higher up it goes
    // first, but a lead the look ahead settles is more often right.
    if (options.ordering && first >= 0 && !deep) {
        moves[1] = -1;
        n_moves = detail::count(reps);
    } else if (options.ordering) {
        n_moves += order_leads(leader, others, -1, moves + n_moves);
        if (deep) look_ahead(depth, 0, target, n_moves, moves);
    } else {
        for (u64 m = others; m != 0; m &= m - 1) moves[n_moves++] = lowest(m);
    }

    u64 all = 0;
    bool result = !ns;
    int best_card = -1;
    for (int i = 0; i < n_moves; i++) {
        int c = moves[i];
        if (c < 0) {
            order_leads(leader, reps, moves[0], moves + 1);
            c = moves[i];
        }
        stats.nodes++;
        std::uint32_t old = play_to_trick(t, 0, leader, c);
        u64 d = 0;
        bool r = follow(depth, 1, target, d);
        unplay(leader, c, old);
        if (r == ns) {
            result = r;
            all = d;
            best_card = c;
            break;
        }
        all |= d;
    }
    if (best_card < 0 && reps != h) all = cover_runs(h, remaining, all);
    if (!options.partition) all = remaining;
    deciding = all;

    // The position is as it was: its owners and key read only now rather
    // than kept over the search.
    u64 words[2];
    owner_pair_of(owners, words);
    u64 mask[2];
    mask_of_cards(*this, all, mask);
    int best_place = no_best;
    if (best_card >= 0) best_place = (best_card >> 4) << 4 | detail::count(remaining & above(best_card));
    unsigned key = table_key(*this, leader, remaining);
    table.store(lengths.bits, key, words, mask, result, result ? target : target - 1, best_place);
    if (shared != nullptr && detail::count(h) >= shared_table::least_cards)
        shared->store(lengths.bits, key, words, mask, result, result ? target : target - 1);
    return result;
}

// Near the top of the tree a lead's subtree is large: play the likely trick
// of each suit's first two leads (each follower's first card in order) and
// ask the table and the cut-offs about the trick start after it. The first
// lead after which the side on lead is sure of its target moves to the
// front. One after which it is sure to fail keeps its place: the likely
// trick is not the best play, and the failures are too often wrong to act
// on. A follower (seat above 0) has each of its cards looked at the same
// way, the rest of the trick played as likely.
void engine_search::look_ahead(int depth, int seat, int target, int n_moves, int moves[13]) {
    trick_frame& t = tricks[depth];
    int leader = t.leader;
    bool ns = ((leader + seat) & 1) == 0;
    int saved_win_card = t.win_card;
    int saved_win_player = t.win_player;
    unsigned tried = 0;  // leads tried per suit, four bits each
    for (int i = 0; i < n_moves; i++) {
        int c = moves[i];
        if (seat == 0 && (tried >> (4 * suit_of(c)) & 15) >= 2) continue;
        tried += 1u << (4 * suit_of(c));
        int cards[4];
        std::uint32_t old[4];
        cards[seat] = c;
        old[seat] = play_to_trick(t, seat, (leader + seat) & 3, c);
        for (int k = seat + 1; k < 4; k++) {
            int player = (leader + k) & 3;
            u64 h = hand[player];
            u64 same = h & suit_mask(t.lead_suit);
            // Every card, not only the tops of runs: the cards of a run
            // are alike, and the first in order stands for its run.
            int f = first_follow(depth, k, same != 0 ? same : h);
            cards[k] = f;
            old[k] = play_to_trick(t, k, player, f);
        }
        u64 d = 0;
        int best = no_best;
        answer a = settle(depth + 1, close_trick(depth, target), d, best);
        for (int k = 3; k >= seat; k--) unplay((leader + k) & 3, cards[k], old[k]);
        t.win_card = saved_win_card;
        t.win_player = saved_win_player;
        if (a == answer_of(ns)) {
            for (int k = i; k > 0; k--) moves[k] = moves[k - 1];
            moves[0] = c;
            return;
        }
    }
}

static_assert(offsetof(trick_frame, win_player) == offsetof(trick_frame, win_card) + sizeof(int));

bool engine_search::follow(int depth, int seat, int target, u64& deciding) {
    trick_frame& t = tricks[depth];
    int player = (t.leader + seat) & 3;
    // Second hand only: third hand's test settles too few tricks to pay for
    // itself, the fourth hand's lookups finding most of them.
    if (seat == 1 && options.quick_tricks) {
        answer a = trick_taken(depth, seat, target, deciding);
        if (known(a)) return a == answer::yes;
    }
    u64 h = hand[player];
    u64 same = h & suit_mask(t.lead_suit);
    u64 legal = same != 0 ? same : h;
    // The cards held at the trick's start, and those played to it since.
    u64 alive = t.alive;
    u64 played = alive & ~remaining;
    u64 reps = representatives(legal, h, alive);
    bool ns = (player & 1) == 0;
    // The trick's winner so far, its card and player copied as one word.
    int saved_win_card = t.win_card;
    int saved_win_player = t.win_player;

    int moves[13];
    int n_moves = 0;
    // A single card needs no order. A void hand usually cuts on its first
    // card: the others are ordered only when reached (-1 in their place).
    if (options.ordering && (reps & (reps - 1)) != 0) {
        if (same == 0) {
            moves[0] = first_of_discards(depth, seat, reps);
            moves[1] = -1;
            n_moves = detail::count(reps);
        } else {
            n_moves = order_follows(depth, seat, reps, moves);
        }
    } else {
        for (u64 m = reps; m != 0; m &= m - 1) moves[n_moves++] = lowest(m);
    }

    // Near the top a follower's wrong first card costs as large a subtree
    // as a wrong lead: the second and third hands look ahead too, with all
    // their cards in order.
    if (options.ordering && seat < 3 && n_moves > 1 && detail::count(h) >= follow_look_ahead_cards[seat]) {
        if (moves[1] < 0) order_discards(depth, seat, reps, moves);
        look_ahead(depth, seat, target, n_moves, moves);
    }
    // The fourth hand first looks up every card's next trick start: one that
    // settles the question its way saves the search. Near the end the
    // searches are small and the lookups cost more than they save.
    follow_lookups found = {0, no_best, 0};
    bool looked_up = seat == 3 && options.fourth_hand_lookup && detail::count(h) > 2;
    if (looked_up && look_up_follows(depth, target, n_moves, moves, reps, played, found, deciding)) return ns;

    u64 all = 0;
    bool first_search = true;
    for (int i = 0; i < n_moves; i++) {
        if (looked_up && (found.open >> i & 1) == 0) continue;
        int c = moves[i];
        if (c < 0) {
            order_discards(depth, seat, reps, moves);
            c = moves[i];
        }
        stats.nodes++;
        std::uint32_t old = play_to_trick(t, seat, player, c);
        u64 d = 0;
        bool r;
        if (seat < 3) {
            r = follow(depth, seat + 1, target, d);
        } else {
            int next_target = close_trick(depth, target);
            // Searching the cards before may have taught the table this one.
            r = looked_up && first_search ? search_lead(depth + 1, next_target, d, found.best)
                                          : lead(depth + 1, next_target, d);
            first_search = false;
            if (won_by_rank(played | bit(c), t.win_card)) d |= bit(t.win_card);
        }
        t.win_card = saved_win_card;
        t.win_player = saved_win_player;
        unplay(player, c, old);
        if (r == ns) {
            deciding = d;
            return r;
        }
        all |= d;
    }
    // The cards known without a search count only now that none won.
    if (looked_up) all |= found.deciding;
    // The hand and trick are as they were: the legal cards read again
    // rather than kept over the search.
    if (reps != legal) {
        h = hand[player];
        same = h & suit_mask(t.lead_suit);
        all = cover_runs(same != 0 ? same : h, t.alive, all);
    }
    deciding = all;
    return !ns;
}

// The fourth hand's lookups: each card's next trick start looked up without
// playing the card, which only the cut-offs need; the lengths, owners and
// key it makes are worked out from the ones before. True when a card
// settles the question the fourth hand's way, with its deciding cards;
// otherwise out (empty to begin with) tells what is left.
__attribute__((always_inline)) inline bool engine_search::look_up_follows(int depth, int target, int n_moves, int moves[13],
                                                            u64 reps, u64 played, follow_lookups& out, u64& deciding) {
    const trick_frame& t = tricks[depth];
    int player = (t.leader + 3) & 3;
    bool ns = (player & 1) == 0;
    // Every hand holds as many cards at the next trick start; the caller
    // asks with three or more in hand, so the last trick is never one.
    int n = detail::count(hand[player]) - 1;
    u64 words[2];
    owner_pair_of(owners, words);
    for (int i = 0; i < n_moves; i++) {
        int c = moves[i];
        if (c < 0) {
            order_discards(depth, 3, reps, moves);
            c = moves[i];
        }
        int s = suit_of(c);
        bool takes = beats(c, t.win_card, trumps);
        int winner = takes ? player : t.win_player;
        int win_card = takes ? c : t.win_card;
        int next_target = target - ((winner & 1) == 0 ? 1 : 0);
        u64 d = 0;
        int best = no_best;
        answer a = answer_of(next_target <= 0);
        if (next_target > 0 && next_target <= n) {
            u64 after[2] = {words[0], words[1]};
            after[owner_half(s)] ^= at_owner_field(owners[s] ^ owners_without(c), s);
            suit_lengths lens = lengths.less(player, s);
            u64 cards_left = remaining & ~bit(c);
            unsigned key = table_key(*this, winner, cards_left);
            a = look_up(lens, key, after, next_target, cards_left, d, best);
            if (!known(a) && options.quick_tricks) {
                std::uint32_t old = play(player, c);
                a = cut_off_entry(winner, n, next_target, key, after, d);
                unplay(player, c, old);
            }
        }
        if (known(a) && won_by_rank(played | bit(c), win_card)) d |= bit(win_card);
        if (a == answer_of(ns)) {
            deciding = d;
            return true;
        }
        if (known(a)) {
            out.deciding |= d;
        } else {
            if (out.open == 0) out.best = best;
            out.open |= 1u << i;
        }
    }
    return false;
}

}  // namespace solver::SOLVER_ISA
