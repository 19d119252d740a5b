// The engine's queries over the search: loading a position, the count, the
// cards' values and the table of a deal.
#include <algorithm>
#include <cmath>

#include "solver/engine_types.h"
#include "solver/searcher.h"

namespace solver {

namespace {

std::unique_ptr<searcher> make_searcher(std::size_t table_bytes, bool any_processor) {
    if (any_processor) return make_portable_searcher(table_bytes);
    std::unique_ptr<searcher> fast = make_bit_instruction_searcher(table_bytes);
    return fast != nullptr ? std::move(fast) : make_portable_searcher(table_bytes);
}

}  // namespace

// A first guess of North-South's tricks from here, fitted on random deals
// counted exactly: their share of the high card points (A 4, K 3, Q 2, J 1)
// still held, stretched from the middle; per trump more than East-West
// hold, per ace more, and per card of each side's longest hand in a suit
// beyond the fourth; a quarter trick either way for the side on lead. The
// guess leans up, as a count that starts a trick too high costs less than
// one that starts a trick too low.
int estimate(const position& p, int tricks_left) {
    static const int points[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    int side_points[2] = {0, 0};
    int side_trumps[2] = {0, 0};
    int side_aces[2] = {0, 0};
    int side_length[2] = {0, 0};
    for (int pl = 0; pl < 4; pl++)
        for (int s = 0; s < 4; s++) {
            for (int r = 11; r <= 14; r++) side_points[pl & 1] += (p.holding[pl][s] >> r & 1) * points[r];
            side_aces[pl & 1] += p.holding[pl][s] >> 14 & 1;
        }
    for (int side = 0; side < 2; side++)
        for (int s = 0; s < 4; s++) {
            int longest = std::max(__builtin_popcount(p.holding[side][s] & rank_bits),
                                   __builtin_popcount(p.holding[side + 2][s] & rank_bits));
            side_length[side] += std::max(0, longest - 4);
        }
    if (p.trumps != no_trumps)
        for (int pl = 0; pl < 4; pl++) side_trumps[pl & 1] += __builtin_popcount(p.holding[pl][p.trumps] & rank_bits);
    int total = side_points[0] + side_points[1];
    double middle = tricks_left / 2.0;
    double share = total > 0 ? tricks_left * static_cast<double>(side_points[0]) / total : middle;
    double guess = middle + 1.1 * (share - middle);
    guess += 0.55 * (side_trumps[0] - side_trumps[1]);
    guess += 0.15 * (side_aces[0] - side_aces[1]);
    guess += (p.trumps == no_trumps ? 0.1 : 0.17) * (side_length[0] - side_length[1]);
    guess += (player_to_move(p) & 1) == 0 ? 0.25 : -0.25;
    int g = static_cast<int>(std::floor(guess + 1.0));
    return g < 0 ? 0 : g > tricks_left ? tricks_left : g;
}

int cards_per_hand(const position& p) { return __builtin_popcountll(hand_of(p.holding[0])); }

engine::engine(std::size_t table_bytes, bool any_processor) : state_(make_searcher(table_bytes, any_processor)) {}
engine::~engine() = default;

int engine::ns_tricks(const position& p) {
    state_->load(p);
    return p.ns_tricks_won + state_->count(estimate(p, state_->tricks_left()));
}

bool engine::ns_at_least(const position& p, int t) {
    state_->load(p);
    return state_->probe(t - p.ns_tricks_won);
}

position after_card(const position& p, int card) {
    position next = p;
    int player = player_to_move(p);
    next.holding[player][suit_of(card)] &= static_cast<std::uint16_t>(~(1u << rank_of(card)));
    if (p.n_played < 3) {
        next.played[next.n_played++] = card;
        return next;
    }
    int win = p.played[0];
    int winner = p.trick_leader;
    for (int k = 1; k < 4; k++) {
        int c = k < 3 ? p.played[k] : card;
        if (beats(c, win, p.trumps)) {
            win = c;
            winner = (p.trick_leader + k) & 3;
        }
    }
    next.n_played = 0;
    next.trick_leader = winner;
    next.ns_tricks_won += (winner & 1) == 0 ? 1 : 0;
    return next;
}

int engine::card_values(const position& p, int cards[13], int ns_totals[13]) {
    int player = player_to_move(p);
    u64 h = hand_of(p.holding[player]);
    if (p.n_played > 0 && (h & suit_mask(suit_of(p.played[0]))) != 0) h &= suit_mask(suit_of(p.played[0]));
    u64 alive = 0;
    for (int pl = 0; pl < 4; pl++) alive |= hand_of(p.holding[pl]);
    for (int k = 0; k < p.n_played; k++) alive |= bit(p.played[k]);

    int n = 0;
    int value_of_run = 0;
    int previous = -1;
    for (int s = 0; s < 4; s++) {
        for (int r = 14; r >= 2; r--) {
            int c = make_card(s, r);
            if ((h & bit(c)) == 0) continue;
            // A card touching the one above it in this hand has its value.
            bool same_run = previous >= 0 && suit_of(previous) == s && (alive & above(c) & below(previous)) == 0;
            // The card's count starts from the last card's: the cards of a
            // hand mostly come to the same total, or one trick apart.
            if (!same_run) {
                position next = after_card(p, c);
                state_->load(next);
                int guess = previous >= 0 ? value_of_run - next.ns_tricks_won : estimate(next, state_->tricks_left());
                value_of_run = next.ns_tricks_won + state_->count(guess);
            }
            cards[n] = c;
            ns_totals[n] = value_of_run;
            n++;
            previous = c;
        }
    }
    return n;
}

deal_table engine::table(const position& p) {
    deal_table out{};
    position q = p;
    q.n_played = 0;
    q.ns_tricks_won = 0;
    int n = cards_per_hand(p);
    // The table is kept from count to count: its entries are keyed by the
    // trumps, and within a strain the four counts meet the same positions
    // from the second trick on. Each count starts from the nearest count
    // known: the partner of its leader on lead, else the one just made; the
    // first of a side on lead after the other side's, a trick more than the
    // better of theirs, as the lead is more often worth a trick than not.
    for (int strain = 0; strain < 5; strain++) {
        q.trumps = strain;
        q.trick_leader = table_leaders[0];
        int guess = estimate(q, n);
        int ns_by_leader[4] = {-1, -1, -1, -1};
        for (int leader : table_leaders) {
            q.trick_leader = leader;
            if (ns_by_leader[leader ^ 2] >= 0) guess = ns_by_leader[leader ^ 2];
            else if (leader == 2) guess = std::max(ns_by_leader[1], ns_by_leader[3]) + 1;
            state_->load(q);
            int ns = state_->count(guess);
            ns_by_leader[leader] = ns;
            guess = ns;
            int declarer = (leader + 3) & 3;
            out.tricks[strain][declarer] = (declarer & 1) == 0 ? ns : n - ns;
        }
    }
    return out;
}

void engine::clear() { state_->clear(); }

void engine::share(shared_table* table) { state_->shared = table; }

search_options& engine::options() { return state_->options; }
const search_stats& engine::stats() const { return state_->stats; }
void engine::reset_stats() { state_->stats = search_stats{}; }

}  // namespace solver
