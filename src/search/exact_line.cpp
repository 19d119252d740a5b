#include "search/exact_line.h"

#include <memory>
#include <new>

#include "search/search.h"
#include "search/search_level.h"
#include "solver/solver.h"

bool full_search_forced = false;
unsigned long long exact_queries = 0;

// One engine for the program's life: its table is taken once, at the first
// analysis that uses it, never inside a search. Where memory is short a
// smaller table does, more slowly; where none can be had the full search
// gives every report.
solver::engine* exact_engine() {
    static std::unique_ptr<solver::engine> engine = [] {
        for (std::size_t bytes = solver::default_table_bytes; bytes >= least_exact_table_bytes; bytes /= 4) {
            try {
                return std::make_unique<solver::engine>(bytes);
            } catch (const std::bad_alloc&) {
            }
        }
        return std::unique_ptr<solver::engine>{};
    }();
    return engine.get();
}

int engine_card(int x) { return solver::make_card(x >> 4, 15 - (x & 15)); }

namespace {

std::uint16_t rank_bit(int x) { return static_cast<std::uint16_t>(1u << (15 - (x & 15))); }

// The play along the line, as the engine sees it: the position before the
// card to choose, and the cards of the current trick in this program's codes.
struct line_walk {
    solver::engine& engine;
    int tricks_north;
    solver::position at;
    int trick[4];

    int player_to_move() const { return (at.trick_leader + at.n_played) & 3; }

    // The position after the player to move plays x.
    solver::position after(int x) const {
        solver::position next = at;
        int player = player_to_move();
        next.holding[player][x >> 4] = static_cast<std::uint16_t>(next.holding[player][x >> 4] & ~rank_bit(x));
        if (at.n_played < 3) {
            next.played[next.n_played++] = engine_card(x);
            return next;
        }
        int winning = beats(beats(beats(trick[0], trick[1], trumps), trick[2], trumps), x, trumps);
        next.n_played = 0;
        next.trick_leader = owner[winning];
        if ((owner[winning] & 1) == 0) next.ns_tricks_won++;
        return next;
    }

    void play(int x) {
        trick[at.n_played] = x;
        at = after(x);
    }

    // Whether North-South's total after x is still the count. After a card of
    // North-South it can only be the count or less, after one of East-West
    // only the count or more, so one bound decides.
    bool keeps_count(int x) {
        exact_queries++;
        solver::position next = after(x);
        if ((player_to_move() & 1) == 0) return engine.ns_at_least(next, tricks_north);
        return !engine.ns_at_least(next, tricks_north + 1);
    }

    // The first option, in the order the search tries them, that keeps the
    // count; the last one left needs no test, one of the options must keep it.
    int choose(const signed char* list_of_options, int n_options, bool last_first) {
        for (int j = 0; j < n_options - 1; j++) {
            int x = list_of_options[last_first ? n_options - 1 - j : j];
            if (keeps_count(x)) return x;
        }
        return list_of_options[last_first ? 0 : n_options - 1];
    }
};

// The line the full search retains when North-South's exact tricks are
// tricks_north and meet both goals. Why it is that line: with the exact
// b-family entry the plain family is a sound alpha-beta search that tries the
// cards in a fixed order. Along its retained line every level's window holds
// the exact value strictly inside it, so each card it tries before the one it
// keeps returns less for its side, and the first card that gives the exact
// value is kept; the line never passes into the b or a family, whose
// forecasts therefore never shape it. The option lists are the search's own,
// built at the trick's start while the lead still counts as held, the
// leader's tried first to last and the followers' last to first; the last
// trick falls as the search's shortcut plays it.
void write_exact_line(line_walk& walk) {
    signed char lists[64];
    int on_lead = leader;
    for (int t = 0; t < n_tricks - 1; t++) {
        int card_n = 4 * t;
        int lead = walk.choose(lists, get_card_play_options_new_suit(on_lead, lists), false);
        int n_options[4];
        for (int k = 1; k <= 3; k++)
            n_options[k] = get_card_play_options_suit_led((on_lead + k) & 3, lead & 240, lists + 16 * k);
        play_card(on_lead, lead, card_n);
        walk.play(lead);
        for (int k = 1; k <= 3; k++) {
            int x = walk.choose(lists + 16 * k, n_options[k], true);
            play_card((on_lead + k) & 3, x, card_n + k);
            walk.play(x);
        }
        on_lead = walk.at.trick_leader;
        n_cards_left_per_hand--;
    }
    eval_last_trick_f(on_lead, 4 * (n_tricks - 1));
    for (int i = 4 * (n_tricks - 1) - 1; i >= 0; i--) take_back_card(owner[card.list[i]], card.list[i]);
    n_cards_left_per_hand = n_tricks;
}

}  // namespace

solver::position engine_position(const deal_setup& deal) {
    solver::position p{};
    for (int player = 0; player < 4; player++)
        for (int k = 0; k < deal.n_cards; k++) {
            int x = deal.hands[13 * player + k];
            p.holding[player][x >> 4] |= rank_bit(x);
        }
    p.trumps = deal.trumps < 0 ? solver::no_trumps : deal.trumps >> 4;
    p.trick_leader = deal.leader;
    return p;
}

int exact_report(const deal_setup& deal) {
    // Goals that add up to more than the tricks cannot both be met.
    if (full_search_forced || n_tricks < 2 || n_easy_tricks_ns + n_easy_tricks_ew > n_tricks) return -1;
    if (exact_engine() == nullptr) return -1;
    solver::engine& engine = *exact_engine();
    engine.clear();
    solver::position start = engine_position(deal);
    exact_queries++;
    int tricks_north = engine.ns_tricks(start);
    if (tricks_north < n_easy_tricks_ns || n_tricks - tricks_north < n_easy_tricks_ew) return -1;
    line_walk walk{engine, tricks_north, start, {}};
    write_exact_line(walk);
    return tricks_north;
}
