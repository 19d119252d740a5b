// The training run of the profile-guided build: the engine's queries on
// random deals from a fixed seed, run by the engine's own sources built with
// the compiler's counters. The optimised build then lays out its branches and
// inlining by these counts. It measures nothing. It checks the answers
// against each other, so that a broken engine fails the build instead of
// giving a profile of the wrong code. The deals are not those the tests and
// benchmarks measure.
//
// The mix follows the program's use: full tables (ddsolve --table, the
// benchmarks), single counts from a cleared table (ddsolve --count), and a
// line of play with a count and two bounds at each card and the cards'
// values at some trick starts (the analyser's exact report, ddsolve --cards).
// The search for any processor gets a few tables of its own, so that it is
// not laid out as code that never runs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "deal/seeded_random.h"
#include "solver/solver.h"

namespace {

// Thirteen cards each from a shuffled pack, a random strain and leader.
solver::position random_deal(seeded_random& random) {
    int pack[52];
    for (int i = 0; i < 52; i++) pack[i] = i;
    for (int i = 51; i > 0; i--) {
        int k = random.below(i + 1);
        int t = pack[i];
        pack[i] = pack[k];
        pack[k] = t;
    }
    solver::position p{};
    for (int i = 0; i < 52; i++) p.holding[i / 13][pack[i] / 13] |= static_cast<std::uint16_t>(1u << (2 + pack[i] % 13));
    p.trumps = random.below(5);
    p.trick_leader = random.below(4);
    return p;
}

int failures = 0;

void check(bool holds, const char* what, int deal) {
    if (holds) return;
    std::fprintf(stderr, "pgo_train: %s (deal %d)\n", what, deal);
    failures++;
}

int tricks_left(const solver::position& p) {
    int n = 0;
    for (int s = 0; s < 4; s++) n += __builtin_popcount(p.holding[p.trick_leader][s]);
    return n;
}

// The position after a random card the player to move may play.
solver::position random_card(const solver::position& p, seeded_random& random) {
    int player = solver::player_to_move(p);
    int led = p.n_played > 0 ? p.played[0] >> 4 : -1;
    bool follows = led >= 0 && p.holding[player][led] != 0;
    int choices[13];
    int n = 0;
    for (int s = 0; s < 4; s++)
        if (!follows || s == led)
            for (int r = 2; r <= 14; r++)
                if (p.holding[player][s] >> r & 1) choices[n++] = solver::make_card(s, r);
    return solver::after_card(p, choices[random.below(n)]);
}

// Each deal's table, then one of its 20 counts again from a cleared table.
void tables_and_counts(solver::engine& engine, seeded_random& random, int n_deals) {
    for (int d = 0; d < n_deals; d++) {
        solver::position p = random_deal(random);
        engine.clear();
        solver::deal_table t = engine.table(p);
        engine.clear();
        int ns = engine.ns_tricks(p);
        int declarer = (p.trick_leader + 3) & 3;
        int mine = t.tricks[p.trumps][declarer];
        check(ns == ((declarer & 1) == 0 ? mine : 13 - mine), "the count differs from the table", d);
    }
}

// A random line of play through the deal, the table kept as the analyser
// keeps it: at every card the count and the two bounds around it, and at
// every third trick start the values of the leader's cards.
void lines_of_play(solver::engine& engine, seeded_random& random, int n_deals) {
    for (int d = 0; d < n_deals; d++) {
        solver::position p = random_deal(random);
        engine.clear();
        for (int step = 0; step < 52; step++) {
            int ns = engine.ns_tricks(p);
            check(engine.ns_at_least(p, ns) && !engine.ns_at_least(p, ns + 1), "a bound differs from the count", d);
            if (p.n_played == 0 && tricks_left(p) % 3 == 1) {
                int cards[13];
                int totals[13];
                int n = engine.card_values(p, cards, totals);
                int best = (solver::player_to_move(p) & 1) == 0 ? -1 : 14;
                for (int k = 0; k < n; k++)
                    best = (solver::player_to_move(p) & 1) == 0 ? std::max(best, totals[k]) : std::min(best, totals[k]);
                check(n > 0 && best == ns, "the best card's value differs from the count", d);
            }
            p = random_card(p, random);
        }
        check(p.ns_tricks_won >= 0 && p.ns_tricks_won <= 13, "a line of play lost count of its tricks", d);
    }
}

}  // namespace

int main() {
    auto start = std::chrono::steady_clock::now();
    seeded_random random{20261224};
    {
        solver::engine engine;
        tables_and_counts(engine, random, 24);
        lines_of_play(engine, random, 3);
    }
    {
        solver::engine engine(solver::default_table_bytes, true);
        tables_and_counts(engine, random, 4);
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failures > 0) {
        std::fprintf(stderr, "pgo_train: %d answers of the engine disagree: the build stops here\n", failures);
        return 1;
    }
    std::printf("pgo_train: the engine's training run took %.1f s\n", s);
    return 0;
}
