// The engine's queries over the search: loading a position, the count, the
// cards' values and the table of a deal.
#include "solver/engine_state.h"

namespace solver {

using namespace detail;

engine::engine(std::size_t table_bytes) : state_(std::make_unique<engine_state>(table_bytes)) {}
engine::~engine() = default;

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
    root_played = p.n_played;
    trick_frame& t = tricks[0];
    t.leader = p.trick_leader & 3;
    for (int k = 0; k < p.n_played; k++) {
        int c = p.played[k];
        t.cards[k] = c;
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

int engine::ns_tricks(const position& p) {
    state_->load(p);
    return p.ns_tricks_won + state_->count(state_->tricks_left() / 2);
}

bool engine::ns_at_least(const position& p, int t) {
    state_->load(p);
    return state_->probe(t - p.ns_tricks_won);
}

namespace {

// The position after the player to move plays card, the trick settled when
// it is the fourth.
position after_card(const position& p, int card, int trumps) {
    position next = p;
    int player = player_to_move(p);
    next.holding[player][card >> 4] &= static_cast<std::uint16_t>(~(1u << (card & 15)));
    if (p.n_played < 3) {
        next.played[next.n_played++] = card;
        return next;
    }
    int win = p.played[0];
    int winner = p.trick_leader;
    for (int k = 1; k < 4; k++) {
        int c = k < 3 ? p.played[k] : card;
        if (beats(c, win, trumps)) {
            win = c;
            winner = (p.trick_leader + k) & 3;
        }
    }
    next.n_played = 0;
    next.trick_leader = winner;
    next.ns_tricks_won += (winner & 1) == 0 ? 1 : 0;
    return next;
}

}  // namespace

int engine::card_values(const position& p, int cards[13], int ns_totals[13]) {
    int player = player_to_move(p);
    u64 h = 0;
    for (int s = 0; s < 4; s++) h |= u64{p.holding[player][s] & 0x7FFCu} << (16 * s);
    if (p.n_played > 0 && (h & suit_mask(p.played[0] >> 4)) != 0) h &= suit_mask(p.played[0] >> 4);
    u64 alive = 0;
    for (int pl = 0; pl < 4; pl++)
        for (int s = 0; s < 4; s++) alive |= u64{p.holding[pl][s] & 0x7FFCu} << (16 * s);
    for (int k = 0; k < p.n_played; k++) alive |= bit(p.played[k]);

    int n = 0;
    int value_of_run = 0;
    int previous = -1;
    for (int s = 0; s < 4; s++) {
        for (int r = 14; r >= 2; r--) {
            int c = make_card(s, r);
            if ((h & bit(c)) == 0) continue;
            // A card touching the one above it in this hand has its value.
            bool same_run = previous >= 0 && (previous >> 4) == s && (alive & above(c) & below(previous)) == 0;
            if (!same_run) value_of_run = ns_tricks(after_card(p, c, p.trumps));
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
    int n = 0;
    for (int s = 0; s < 4; s++) n += __builtin_popcount(p.holding[0][s] & 0x7FFCu);
    for (int strain = 0; strain < 5; strain++) {
        q.trumps = strain;
        int guess = n / 2;
        for (int declarer = 0; declarer < 4; declarer++) {
            q.trick_leader = (declarer + 1) & 3;
            state_->load(q);
            int ns = state_->count(guess);
            guess = ns;
            out.tricks[strain][declarer] = (declarer & 1) == 0 ? ns : n - ns;
        }
    }
    return out;
}

void engine::clear() { state_->table.clear(); }

search_options& engine::options() { return state_->options; }
const search_stats& engine::stats() const { return state_->stats; }
void engine::reset_stats() { state_->stats = search_stats{}; }

}  // namespace solver
