#include "search/fall_report.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "search/analyse.h"
#include "search/exact_line.h"
#include "search/search.h"
#include "search/search_level.h"
#include "search/transposition_table.h"
#include "solver/solver.h"

namespace {

// Where a plain level's exact value lies for its player's side against its
// window (alpha, beta) = (tricks left - losable_player, losable_non_player).
// At or below alpha the level returns some result at or below alpha, at or
// above beta some result at or above beta, neither of them the value; inside
// it returns the value.
enum class place { below, inside, above };

struct standing {
    place where;
    int value;  // inside only
};

// The same position for the next player in the trick, of the other side.
standing for_next_in_trick(standing s, int tricks_left) {
    if (s.where == place::inside) return {place::inside, tricks_left - s.value};
    return {s.where == place::below ? place::above : place::below, 0};
}

// For the next trick's leader, who won the trick (ours: of the same side).
standing for_next_trick(standing s, int tricks_left, bool ours) {
    if (ours) return {s.where, s.where == place::inside ? s.value - 1 : 0};
    if (s.where == place::inside) return {place::inside, tricks_left - 1 - s.value};
    return {s.where == place::below ? place::above : place::below, 0};
}

// A level of the plain family as the full search calls it.
struct level {
    int card_n;
    int player;
    int losable_player;
    int losable_non_player;
    signed char* lists;  // the trick's option lists, 16 a hand; a follower's own from its start
    int n_options;
    standing where;
    int suit_of_lists = -1;  // a leader's: the suit its followers' lists were built for
};

// What follows a card: a plain level, the b family's entry, or the last
// trick's shortcut. The result of what follows, turned into tricks of the
// side that played the card.
enum class next_kind { plain_level, b_family, last_trick };

struct next_step {
    next_kind kind;
    level* next;
    int card_n;          // of the next card
    int winner;          // of the trick just completed
    int losable_winner;  // the b family's bound
    bool ours;           // the trick went to the side that played the card
    bool fourth_hand;
    int tricks_left;     // of the level that played the card

    int to_player(int next_result) const {
        if (!fourth_hand) return tricks_left - next_result;
        return ours ? next_result + 1 : tricks_left - 1 - next_result;
    }
};

// What a level tried, as the full search tries it: its cards in order up to
// the one that settled it (or all), each with the bound it was tried with
// and where its position stands for the level's side; the card whose line
// the level leaves.
struct tried_cards {
    int n;
    int chosen;
    int losable_player[16];
    standing after[16];
};

// The progress display's writes made by parts of the full search run as
// they are, caught rather than shown (the search's hook takes no context).
struct display_write {
    signed char line[64];
    bool made;
};

display_write& caught_write() {
    static display_write write;
    return write;
}

void catch_write(const signed char* line, int n_cards) {
    std::memcpy(caught_write().line, line, static_cast<size_t>(n_cards));
    caught_write().made = true;
}

class fall_search {
public:
    fall_search(solver::engine& engine, const solver::position& start) : engine_(engine) {
        positions_[0] = start;
        display_at_ = n_cards_per_hand >= 7 ? 4 * n_cards_per_hand - 25 : -1;
    }

    // The result the full search returns for the level.
    int result(level& l);
    // The positions of need (the level's card_n and after) that the level
    // leaves in the line, into out, cleared from need. With siblings, also
    // those its own line leaves alone that earlier cards' searches wrote.
    void line_of(level& l, std::uint64_t& need, signed char* out, bool siblings);
    // The progress display's last write in the level's search, if any.
    bool last_write(level& l, signed char* line);
    // Whether an exact value broke what the rules rest on (a level above its
    // window with no card reaching the top): then only the full search will do.
    bool failed() const { return failed_; }

private:
    // The last seven tricks are searched as the full search searches them:
    // there that costs less than asking the engine (measured: a third less
    // time on the hardest full deals; from eight tricks on, the easy ones
    // slow down).
    static constexpr int searched_tricks = 7;
    bool searched_here(const level& l) const {
        return (l.card_n & 3) == 0 && n_cards_left_per_hand <= searched_tricks;
    }
    // Runs a part of the full search from card_n as it is, on a line filled
    // with 0 there, and takes into out the positions of need it wrote.
    template <typename Run>
    static void written_by(int card_n, std::uint64_t& need, signed char* out, Run run) {
        int length = n_total_cards - card_n;
        signed char saved[64];
        std::memcpy(saved, card.list + card_n, static_cast<size_t>(length));
        std::memset(card.list + card_n, 0, static_cast<size_t>(length));
        run(length);
        for (int p = card_n; p < n_total_cards; p++) {
            std::uint64_t bit = std::uint64_t{1} << p;
            if (card.list[p] != 0 && (need & bit) != 0) {
                out[p] = card.list[p];
                need &= ~bit;
            }
        }
        std::memcpy(card.list + card_n, saved, static_cast<size_t>(length));
    }
    int option(const level& l, int j) const {
        return (l.card_n & 3) == 0 ? l.lists[j] : l.lists[l.n_options - 1 - j];
    }
    solver::position after(const level& l, int j) const {
        return solver::after_card(positions_[l.card_n], engine_card(option(l, j)));
    }
    // Whether the level's side takes at least k of the tricks left in q.
    bool reaches(const level& l, const solver::position& q, int k);
    // The side's exact tricks in q, known to lie in lo..hi.
    int value_within(const level& l, const solver::position& q, int lo, int hi);
    void scan(level& l, tried_cards& t, bool need_chosen);
    int card_result(level& l, int j, int losable_player, standing after);
    template <typename Visit>
    auto through_card(level& l, int j, int losable_player, standing after, Visit visit);

    solver::engine& engine_;
    unsigned long long calls_ = 0;  // levels whose result was worked out
    bool failed_ = false;
    solver::position positions_[64];
    int display_at_;
};

bool fall_search::reaches(const level& l, const solver::position& q, int k) {
    int tricks_left = n_cards_left_per_hand;
    if (k <= 0) return true;
    if (k > tricks_left) return false;
    int won = positions_[l.card_n].ns_tricks_won;
    exact_queries++;
    if ((l.player & 1) == 0) return engine_.ns_at_least(q, won + k);
    return !engine_.ns_at_least(q, won + tricks_left - k + 1);
}

int fall_search::value_within(const level& l, const solver::position& q, int lo, int hi) {
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (reaches(l, q, mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Plays the level's card j as the full search does, with the option lists
// of the followers built while the lead is held, and hands what follows to
// visit; then takes the card back.
template <typename Visit>
auto fall_search::through_card(level& l, int j, int losable_player, standing after, Visit visit) {
    int x = option(l, j);
    int card_n = l.card_n;
    int seat = card_n & 3;
    int tricks_left = n_cards_left_per_hand;
    if (seat == 0) {
        if ((x & 240) != l.suit_of_lists) {
            for (int k = 1; k <= 3; k++)
                options[card_n + k] = get_card_play_options_suit_led((l.player + k) & 3, x & 240, l.lists + 16 * k);
            l.suit_of_lists = x & 240;
        }
        current_winning_card[card_n] = static_cast<signed char>(x);
    } else {
        current_winning_card[card_n] = static_cast<signed char>(beats(current_winning_card[card_n - 1], x, trumps));
    }
    int winner = owner[current_winning_card[card_n]];
    play_card(l.player, x, card_n);
    positions_[card_n + 1] = solver::after_card(positions_[card_n], engine_card(x));
    next_step step{};
    step.card_n = card_n + 1;
    step.tricks_left = tricks_left;
    step.fourth_hand = seat == 3;
    signed char next_lists[64];
    level next{};
    step.next = &next;
    if (seat < 3) {
        step.kind = next_kind::plain_level;
        next = {card_n + 1, (l.player + 1) & 3, l.losable_non_player, losable_player, l.lists + 16,
                options[card_n + 1], for_next_in_trick(after, tricks_left)};
    } else {
        n_cards_left_per_hand--;
        step.winner = winner;
        step.ours = (winner & 1) == (l.player & 1);
        int losable_winner = step.ours ? losable_player : l.losable_non_player;
        int losable_loser = step.ours ? l.losable_non_player : losable_player;
        if (n_cards_left_per_hand == 1) {
            step.kind = next_kind::last_trick;
        } else if (losable_loser == 1) {
            step.kind = next_kind::b_family;
            step.losable_winner = losable_winner;
        } else {
            step.kind = next_kind::plain_level;
            next = {card_n + 1,     winner, losable_winner, losable_loser - 1, next_lists,
                    get_card_play_options_new_suit(winner, next_lists), for_next_trick(after, tricks_left, step.ours)};
        }
    }
    auto out = visit(step);
    if (seat == 3) n_cards_left_per_hand++;
    take_back_card(l.player, x);
    return out;
}

int fall_search::card_result(level& l, int j, int losable_player, standing after) {
    return through_card(l, j, losable_player, after, [&](const next_step& step) {
        switch (step.kind) {
            case next_kind::plain_level:
                return step.to_player(result(*step.next));
            case next_kind::b_family:
                return step.to_player(
                    enter_b_family(step.card_n, n_total_cards - step.card_n, step.winner, step.losable_winner));
            case next_kind::last_trick:
            default: {
                bool last_ours = (eval_last_trick_f(step.winner, step.card_n) & 1) == (l.player & 1);
                return (step.ours ? 1 : 0) + (last_ours ? 1 : 0);
            }
        }
    });
}

int fall_search::result(level& l) {
    if (l.where.where == place::inside) return l.where.value;
    int tricks_left = n_cards_left_per_hand;
    if (searched_here(l)) return eval_1(l.card_n, n_total_cards - l.card_n, l.player, l.losable_player, l.losable_non_player);
    // The full search's table keeps the results, with no line: nothing
    // reads the line of a plain level's entry while this search runs, and
    // nothing shows the display (its mark stays off).
    bool memo = (l.card_n & 3) == 0 && l.card_n >= first_memo_position;
    table_key key{};
    unsigned long long calls_before = calls_++;
    if (memo) {
        key = leader_key(held_cards, static_cast<int>(family::plain), l.player,
                         std::min(l.losable_player, tricks_left), std::min(l.losable_non_player, tricks_left));
        int remembered;
        if (replay_entry(key, held_cards, nullptr, 0, &remembered) != replayed_entry::miss) return remembered;
    }
    int res = -1;
    int alpha = tricks_left - l.losable_player;
    if (l.where.where == place::above) {
        // The first card that reaches beta settles the level. Each card
        // before it whose value lies inside the window lowers the bound to
        // its value, so the cut card is tried with the best of those values.
        solver::position before[16];
        int cut = 0;
        while (cut < l.n_options) {
            before[cut] = after(l, cut);
            if (reaches(l, before[cut], l.losable_non_player)) break;
            cut++;
        }
        if (cut == l.n_options) {
            failed_ = true;
            return 0;
        }
        // Each card's value is known to be at most top[j]; the best of them
        // is found from the top down, each card asked once a value at most.
        int top[16];
        for (int j = 0; j < cut; j++) top[j] = l.losable_non_player - 1;
        int bottom = alpha;
        for (int t = l.losable_non_player - 1; t > alpha && bottom == alpha; t--)
            for (int j = 0; j < cut; j++) {
                if (top[j] < t) continue;
                if (reaches(l, before[j], t)) {
                    bottom = t;
                    break;
                }
                top[j] = t - 1;
            }
        res = card_result(l, cut, tricks_left - bottom, {place::above, 0});
    } else {
        // Every card fails low with the same window; a result of alpha cannot be beaten.
        for (int j = 0; j < l.n_options && res < alpha; j++)
            res = std::max(res, card_result(l, j, l.losable_player, {place::below, 0}));
    }
    if (memo) store_entry(key, held_cards, res, calls_ - calls_before, false, nullptr, 0);
    return res;
}

void fall_search::scan(level& l, tried_cards& t, bool need_chosen) {
    int tricks_left = n_cards_left_per_hand;
    int losable_player = l.losable_player;
    t.n = l.n_options;
    t.chosen = 0;
    if (l.where.where == place::below) {
        int alpha = tricks_left - losable_player;
        int best = -1;
        for (int j = 0; j < l.n_options; j++) {
            t.losable_player[j] = losable_player;
            t.after[j] = {place::below, 0};
            if (need_chosen && best < alpha) {
                int r = card_result(l, j, losable_player, t.after[j]);
                if (r > best) {
                    best = r;
                    t.chosen = j;
                }
            }
        }
        return;
    }
    int value = l.where.value;
    bool chosen = false;
    for (int j = 0; j < l.n_options; j++) {
        t.losable_player[j] = losable_player;
        solver::position q = after(l, j);
        int bottom = tricks_left - losable_player;
        if (l.where.where == place::above && reaches(l, q, l.losable_non_player)) {
            t.after[j] = {place::above, 0};
            t.n = j + 1;
            t.chosen = j;
            return;
        }
        int top = l.where.where == place::above ? l.losable_non_player - 1 : value;
        if (!reaches(l, q, bottom + 1)) {
            t.after[j] = {place::below, 0};
            continue;
        }
        int v = value_within(l, q, bottom + 1, top);
        t.after[j] = {place::inside, v};
        losable_player = tricks_left - v;
        if (l.where.where == place::inside && v == value && !chosen) {
            t.chosen = j;
            chosen = true;
            if (v == tricks_left) {
                t.n = j + 1;
                return;
            }
        }
    }
}

void fall_search::line_of(level& l, std::uint64_t& need, signed char* out, bool siblings) {
    if (searched_here(l)) {
        written_by(l.card_n, need, out, [&](int length) {
            eval_1(l.card_n, length, l.player, l.losable_player, l.losable_non_player);
        });
        return;
    }
    tried_cards t;
    scan(l, t, true);
    std::uint64_t here = std::uint64_t{1} << l.card_n;
    if ((need & here) != 0) {
        out[l.card_n] = static_cast<signed char>(option(l, t.chosen));
        need &= ~here;
    }
    for (int j = t.chosen; j >= 0 && (need >> (l.card_n + 1)) != 0; j--) {
        if (j != t.chosen && !siblings) break;
        through_card(l, j, t.losable_player[j], t.after[j], [&](const next_step& step) {
            if (step.kind == next_kind::plain_level) {
                line_of(*step.next, need, out, siblings);
                return 0;
            }
            written_by(step.card_n, need, out, [&](int length) {
                if (step.kind == next_kind::last_trick)
                    eval_last_trick_f(step.winner, step.card_n);
                else
                    enter_b_family(step.card_n, length, step.winner, step.losable_winner);
            });
            return 0;
        });
    }
}

bool fall_search::last_write(level& l, signed char* line) {
    if (l.card_n > display_at_) return false;
    tried_cards t;
    scan(l, t, false);
    for (int j = t.n - 1; j >= 0; j--) {
        bool found = through_card(l, j, t.losable_player[j], t.after[j], [&](const next_step& step) {
            if (l.card_n == display_at_) {
                std::memcpy(line, card.list, static_cast<size_t>(display_at_ + 1));
                return true;
            }
            if (step.kind == next_kind::plain_level) return last_write(*step.next, line);
            if (step.kind == next_kind::last_trick) return false;
            // The b family runs as it is, its table off: a hit would skip
            // the writes of the part it remembers.
            display_write& caught = caught_write();
            caught.made = false;
            void (*shown)(const signed char*, int) = search_progress;
            bool table = use_transposition_table;
            search_progress = catch_write;
            use_transposition_table = false;
            enter_b_family(step.card_n, n_total_cards - step.card_n, step.winner, step.losable_winner);
            search_progress = shown;
            use_transposition_table = table;
            if (caught.made) std::memcpy(line, caught.line, static_cast<size_t>(display_at_ + 1));
            return caught.made;
        });
        if (found) return true;
    }
    return false;
}

}  // namespace

int fall_report(const deal_setup& deal, void (*progress)(const signed char* line, int n_cards)) {
    if (full_search_forced || n_tricks < 2 || n_easy_tricks_ns + n_easy_tricks_ew > n_tricks + 1) return -1;
    if (exact_engine() == nullptr) return -1;
    solver::engine& engine = *exact_engine();
    // Goals beyond the tricks skip the exact way, which clears the engine.
    if (n_easy_tricks_ns + n_easy_tricks_ew > n_tricks) engine.clear();
    solver::position start = engine_position(deal);
    exact_queries++;
    int tricks_north = engine.ns_tricks(start);
    if (tricks_north >= n_easy_tricks_ns && n_tricks - tricks_north >= n_easy_tricks_ew) return -1;

    void (*shown)(const signed char*, int) = search_progress;
    search_progress = nullptr;
    begin_table_search();
    fall_search search(engine, start);
    int losable_player;
    int losable_non_player;
    first_bounds(&losable_player, &losable_non_player);
    bool leader_north_south = (leader & 1) == 0;
    int leader_side = leader_north_south ? tricks_north : n_tricks - tricks_north;
    standing where = {leader_side >= losable_non_player ? place::above : place::below, 0};
    signed char lists[64];
    level top{0, leader, losable_player, losable_non_player, lists, get_card_play_options_new_suit(leader, lists),
              where};
    int result = search.result(top);
    if (search.failed()) {
        search_progress = shown;
        return -1;
    }

    // The line as the search leaves it, resolved trick by trick: first what
    // its own line writes, then, for a trick it leaves alone while every
    // trick before it is a legal play, what earlier searches wrote there.
    signed char out[64] = {};
    std::uint64_t need = n_total_cards == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n_total_cards) - 1;
    search.line_of(top, need, out, false);
    for (;;) {
        std::memcpy(card.list, out, sizeof out);
        int first_open = 0;
        while (first_open < n_tricks && ((need >> (4 * first_open)) & 15) == 0) first_open++;
        if (first_open == n_tricks || legal_line_length() < 4 * first_open) break;
        std::uint64_t open = need & (std::uint64_t{15} << (4 * first_open));
        std::uint64_t want = open;
        search.line_of(top, want, out, true);
        need &= ~open;
    }
    search_progress = shown;
    signed char line[64];
    if (progress != nullptr && n_cards_per_hand >= 7 && search.last_write(top, line))
        progress(line, 4 * n_cards_per_hand - 24);
    std::memcpy(card.list, out, sizeof out);
    return leader_north_south ? result : n_tricks - result;
}
