// The null-window search: "do North-South take at least target of the tricks
// left?" as an AND/OR tree, North-South's cards OR, East-West's AND. Every
// search also returns the cards whose places decided it (per suit, all cards
// at or above the lowest of them must have the same owners for the answer to
// hold), so that a table entry serves every position that agrees there.
#pragma once

#include <cstddef>
#include <cstring>

#include "solver/engine_state.h"

namespace solver::SOLVER_ISA {

using namespace detail;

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
    u64 reps = 0;
    for (u64 m = moves; m != 0; m &= m - 1) {
        int c = lowest(m);
        u64 higher = alive & above(c);
        if (higher == 0 || (own & higher & (~higher + 1)) == 0) reps |= bit(c);
    }
    return reps;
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
        int s = lowest(rest) >> 4;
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
    u64 same = trick_cards & suit_mask(win_card >> 4);
    return (same & (same - 1)) != 0;
}

}  // namespace

void engine_state::load(const position& p) {
    remaining = 0;
    lengths = 0;
    for (int pl = 0; pl < 4; pl++) {
        hand[pl] = 0;
        for (int s = 0; s < 4; s++) {
            u64 cards = u64{p.holding[pl][s] & 0x7FFCu} << (16 * s);
            hand[pl] |= cards;
            lengths |= u64(detail::count(cards)) << (4 * (4 * pl + s));
        }
        remaining |= hand[pl];
    }
    for (int s = 0; s < 4; s++) {
        owners[s] = 0;
        int place = 0;
        for (int r = 14; r >= 2; r--) {
            int c = make_card(s, r);
            if ((remaining & bit(c)) == 0) continue;
            int owner = 0;
            while ((hand[owner] & bit(c)) == 0) owner++;
            owners[s] |= static_cast<std::uint32_t>(owner) << (30 - 2 * place++);
        }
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
            t.lead_suit = c >> 4;
            t.win_card = c;
            t.win_player = t.leader;
        } else if (beats(c, t.win_card, trumps)) {
            t.win_card = c;
            t.win_player = (t.leader + k) & 3;
        }
    }
}

// The owners of card's suit once it is played: its two bits go, at place j
// from the top, and the places below move up.
__attribute__((always_inline)) inline std::uint32_t engine_state::owners_without(int card) const {
    std::uint32_t old = owners[card >> 4];
    int j = detail::count(remaining & above(card));
#if defined(SOLVER_BIT_INSTRUCTIONS)
    // The other places packed together, back to the top.
    return __builtin_ia32_pext_si(old, ~(0xC0000000u >> (2 * j))) << 2;
#else
    return (old & ~(0xFFFFFFFFu >> (2 * j))) | ((old & (0x3FFFFFFFu >> (2 * j))) << 2);
#endif
}

// Inlined: the search plays and takes back a card at every node and lookup.
__attribute__((always_inline)) inline std::uint32_t engine_state::play(int player, int card) {
    int s = card >> 4;
    std::uint32_t old = owners[s];
    owners[s] = owners_without(card);
    hand[player] ^= bit(card);
    remaining ^= bit(card);
    lengths -= u64{1} << (4 * (4 * player + s));
    return old;
}

__attribute__((always_inline)) inline void engine_state::unplay(int player, int card, std::uint32_t old_owners) {
    int s = card >> 4;
    owners[s] = old_owners;
    hand[player] ^= bit(card);
    remaining ^= bit(card);
    lengths += u64{1} << (4 * (4 * player + s));
}

// The trick's seat-th card played, its lead and winner kept; the caller
// restores the winner when it takes the card back.
__attribute__((always_inline)) inline std::uint32_t engine_state::play_to_trick(trick_frame& t, int seat, int player,
                                                                               int card) {
    if (seat == 0) {
        t.lead_suit = card >> 4;
        t.win_card = card;
        t.win_player = player;
    } else if (beats(card, t.win_card, trumps)) {
        t.win_card = card;
        t.win_player = player;
    }
    return play(player, card);
}

// After the trick's fourth card: the next trick's leader, and the target
// left for it.
__attribute__((always_inline)) inline int engine_state::close_trick(int depth, int target) {
    int winner = tricks[depth].win_player;
    tricks[depth + 1].leader = winner;
    return target - ((winner & 1) == 0 ? 1 : 0);
}

void engine_state::owner_words(u64 words[2]) const {
    words[0] = u64{owners[0]} << 32 | owners[1];
    words[1] = u64{owners[2]} << 32 | owners[3];
}

// The deciding cards of an entry in this position: per suit, the lowest of
// the places the entry fixes.
u64 engine_state::cards_of_mask(const u64 mask[2]) const { return cards_of_mask(mask, remaining); }

// The same where the cards still held are cards_left.
u64 engine_state::cards_of_mask(const u64 mask[2], u64 cards_left) const {
    u64 cards = 0;
    for (int s = 0; s < 4; s++) {
        std::uint32_t field = static_cast<std::uint32_t>(mask[s >> 1] >> (s & 1 ? 0 : 32));
        int k = detail::count(field) / 2;
        if (k == 0) continue;
        u64 held = cards_left & suit_mask(s);
        cards |= nth_lowest(held, detail::count(held) - k);
    }
    return cards;
}

void engine_state::mask_of_cards(u64 cards, u64 mask[2]) const {
    mask[0] = mask[1] = 0;
    for (int s = 0; s < 4; s++) {
        u64 d = cards & suit_mask(s);
        if (d == 0) continue;
        int k = detail::count(remaining & suit_mask(s) & ~(bit(lowest(d)) - 1));
        u64 field = ~0u << (32 - 2 * k);
        mask[s >> 1] |= (field & 0xFFFFFFFFu) << (s & 1 ? 0 : 32);
    }
}

// Once the last trump is gone a position plays as at no trumps, and shares
// its entries: every position an entry matches has the same lengths, so no
// trumps either.
unsigned engine_state::table_key(int leader, u64 cards_left) const {
    int strain = (cards_left & trump_suit) == 0 ? no_trumps : trumps;
    return static_cast<unsigned>(leader | strain << 2);
}

int engine_state::tricks_left() const {
    const trick_frame& t = tricks[0];
    return detail::count(hand[(t.leader + root_played) & 3]);
}

bool engine_state::probe(int target) {
    stats.probes++;
    u64 deciding = 0;
    if (root_played == 0) return lead(0, target, deciding);
    return follow(0, root_played, target, deciding);
}

int engine_state::count(int guess) {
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

// What a trick start's question comes to without searching it: 1 yes, 0
// no (deciding set), or -1 unknown, with the table's best lead in best.
__attribute__((always_inline)) inline int engine_state::settle(int depth, int target, u64& deciding, int& best) {
    int leader = tricks[depth].leader;
    int n = detail::count(hand[leader]);
    deciding = 0;
    if (target <= 0) return 1;
    if (target > n) return 0;
    if (n == 1) return last_trick(depth, target, deciding) ? 1 : 0;

    u64 words[2];
    owner_words(words);
    unsigned key = table_key(leader, remaining);
    int known = look_up(lengths, key, words, target, remaining, deciding, best);
    if (known >= 0) return known;
    return cut_off_entry(leader, n, target, key, words, deciding);
}

// The table's answer at a trick start with these lengths, key and owners
// and cards_left held: 1 yes, 0 no (deciding set), -1 none.
__attribute__((always_inline)) inline int engine_state::look_up(u64 lens, unsigned key, const u64 words[2], int target,
                                                                u64 cards_left, u64& deciding, int& best) {
    const table_entry* e = table.find(lens, key, words, target, best);
    if (e == nullptr) return -1;
    stats.table_hits++;
    u64 at[2] = {e->mask[0] & place_bits, e->mask[1] & place_bits};
    deciding = options.partition ? cards_of_mask(at, cards_left) : cards_left;
    return e->lower() >= target ? 1 : 0;
}

// The cut-offs at the trick start played to (its key and owner words
// given): 1 or 0 as they settle it, -1 unknown.
inline int engine_state::cut_off_entry(int leader, int n, int target, unsigned key, const u64 words[2], u64& deciding) {
    if (!options.quick_tricks) return -1;
    int known = cut_off(leader, n, target, deciding);
    if (known < 0) return -1;
    if (!options.partition) deciding = remaining;
    // Kept as an entry: the cut-off holds wherever the owners agree at its
    // deciding places, as its parents rely on, and a lookup costs less than
    // working it out again.
    u64 mask[2];
    mask_of_cards(deciding, mask);
    table.store(lengths, key, words, mask, known == 1, known == 1 ? target : target - 1, no_best);
    return known;
}

__attribute__((always_inline)) inline bool engine_state::lead(int depth, int target, u64& deciding) {
    int best = no_best;
    int known = settle(depth, target, deciding, best);
    if (known >= 0) return known == 1;
    return search_lead(depth, target, deciding, best);
}

// A trick start that settle left open: every lead searched.
bool engine_state::search_lead(int depth, int target, u64& deciding, int best) {
    trick_frame& t = tricks[depth];
    int leader = t.leader;
    u64 h = hand[leader];
    stats.trick_starts++;
    bool ns = (leader & 1) == 0;
    u64 reps = representatives(h, h, remaining);
    t.alive = remaining;
    int first = -1;
    if (best != no_best) {
        u64 held = remaining & suit_mask(best >> 4);
        for (int k = best & 15; k > 0 && held != 0; k--) held &= ~bit(highest(held));
        if (held != 0 && (reps & bit(highest(held))) != 0) first = highest(held);
    }
    int moves[13];
    int n_moves = 0;
    if (first >= 0) moves[n_moves++] = first;
    u64 others = reps & ~(first >= 0 ? bit(first) : 0);
    // The table's best lead needs no look ahead, and usually cuts: the
    // others are ordered only when reached (-1 in their place).
    if (options.ordering && first >= 0) {
        moves[1] = -1;
        n_moves = detail::count(reps);
    } else if (options.ordering) {
        n_moves = order_leads(leader, others, -1, moves);
        if (detail::count(h) >= look_ahead_cards) look_ahead(depth, target, n_moves, moves);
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
    owner_words(words);
    u64 mask[2];
    mask_of_cards(all, mask);
    int best_place = no_best;
    if (best_card >= 0) best_place = (best_card >> 4) << 4 | detail::count(remaining & above(best_card));
    unsigned key = table_key(leader, remaining);
    table.store(lengths, key, words, mask, result, result ? target : target - 1, best_place);
    return result;
}

static_assert(offsetof(trick_frame, win_player) == offsetof(trick_frame, win_card) + sizeof(int));

bool engine_state::follow(int depth, int seat, int target, u64& deciding) {
    trick_frame& t = tricks[depth];
    int player = (t.leader + seat) & 3;
    // Third hand's test settles too few tricks with more than five cards
    // left to pay for itself: the fourth hand's lookups find most of them.
    if ((seat == 1 || (seat == 2 && detail::count(hand[player]) <= 5)) && options.quick_tricks) {
        int known = trick_taken(depth, seat, target, deciding);
        if (known >= 0) return known == 1;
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
    std::uint64_t saved_winner;
    std::memcpy(&saved_winner, &t.win_card, sizeof saved_winner);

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
        std::memcpy(&t.win_card, &saved_winner, sizeof saved_winner);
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
__attribute__((always_inline)) inline bool engine_state::look_up_follows(int depth, int target, int n_moves, int moves[13],
                                                            u64 reps, u64 played, follow_lookups& out, u64& deciding) {
    const trick_frame& t = tricks[depth];
    int player = (t.leader + 3) & 3;
    bool ns = (player & 1) == 0;
    // Every hand holds as many cards at the next trick start; the caller
    // asks with three or more in hand, so the last trick is never one.
    int n = detail::count(hand[player]) - 1;
    u64 words[2];
    owner_words(words);
    for (int i = 0; i < n_moves; i++) {
        int c = moves[i];
        if (c < 0) {
            order_discards(depth, 3, reps, moves);
            c = moves[i];
        }
        int s = c >> 4;
        bool takes = beats(c, t.win_card, trumps);
        int winner = takes ? player : t.win_player;
        int win_card = takes ? c : t.win_card;
        int next_target = target - ((winner & 1) == 0 ? 1 : 0);
        u64 d = 0;
        int best = no_best;
        int known = next_target <= 0 ? 1 : 0;
        if (next_target > 0 && next_target <= n) {
            u64 after[2] = {words[0], words[1]};
            after[s >> 1] ^= u64{owners[s] ^ owners_without(c)} << (s & 1 ? 0 : 32);
            u64 lens = lengths - (u64{1} << (4 * (4 * player + s)));
            u64 cards_left = remaining & ~bit(c);
            unsigned key = table_key(winner, cards_left);
            known = look_up(lens, key, after, next_target, cards_left, d, best);
            if (known < 0 && options.quick_tricks) {
                std::uint32_t old = play(player, c);
                known = cut_off_entry(winner, n, next_target, key, after, d);
                unplay(player, c, old);
            }
        }
        if (known >= 0 && won_by_rank(played | bit(c), win_card)) d |= bit(win_card);
        if (known == (ns ? 1 : 0)) {
            deciding = d;
            return true;
        }
        if (known >= 0) {
            out.deciding |= d;
        } else {
            if (out.open == 0) out.best = best;
            out.open |= 1u << i;
        }
    }
    return false;
}

}  // namespace solver::SOLVER_ISA
