#include "search/analyse.h"

#include <cstdio>
#include <cstring>

#include "deal/deal_preparation.h"
#include "search/exact_line.h"
#include "search/fall_report.h"
#include "search/search.h"

static analysis_hooks hooks;

void install_analysis_hooks(const analysis_hooks& new_hooks) {
    hooks = new_hooks;
    search_progress = new_hooks.progress;
}

void set_up_analysis(const deal_setup& deal, const goals& goal) {
    for (signed char& x : card.list) x = 0;
    prepare_deal(deal);
    n_easy_tricks_ns = goal.north_south;
    n_easy_tricks_ew = goal.east_west;
}

// The first tricks with this suit led: the leader's non-equivalent leads in
// it times each follower's plays to it, all counted before the first card.
static int first_tricks_in(int suit, int leader_holds_suit) {
    int l0 = get_card_play_options_3(leader, suit, temp_list);
    int l1 = get_card_play_options_3((leader + 1) % 4, suit, temp_list);
    int l2 = get_card_play_options_3((leader + 2) % 4, suit, temp_list);
    int l3 = get_card_play_options_3((leader + 3) % 4, suit, temp_list);
    return (leader_holds_suit != 0 ? l0 : 0) * l1 * l2 * l3;
}

static int count_first_tricks() {
    s_plays = first_tricks_in(0, s[leader]);
    h_plays = first_tricks_in(16, h[leader]);
    d_plays = first_tricks_in(32, d[leader]);
    c_plays = first_tricks_in(48, c[leader]);
    n_plays = s_plays + h_plays + d_plays + c_plays;
    return n_plays;
}

void first_bounds(int* losable_player, int* losable_non_player) {
    int n = n_tricks;
    bool north_south = (leader & 1) == 0;
    *losable_player = n + 1 - (north_south ? n_easy_tricks_ns : n_easy_tricks_ew);
    *losable_non_player = n + 1 - (north_south ? n_easy_tricks_ew : n_easy_tricks_ns);
}

// Cards of card.list, in whole tricks from the first, that are a legal play of
// the deal: each card held by the player whose turn it is, suit followed while
// the player holds it, each trick led by the winner of the one before. Once a
// goal has fallen the search leaves positions it never wrote or cards of
// abandoned lines in the line; the report stops before the first such trick.
int legal_line_length() {
    int holder[64];
    int held[100];
    for (int x = 0; x < 64; x++) holder[x] = cards_present[x];
    for (int i = 0; i < 100; i++) held[i] = dist[i];
    int on_lead = leader;
    for (int t = 0; t < n_tricks; t++) {
        const signed char* trick = &card.list[4 * t];
        int suit_led = trick[0] & 240;
        int winning = trick[0];
        for (int j = 0; j < 4; j++) {
            int x = trick[j];
            int player = (on_lead + j) & 3;
            if (x < 0 || x > 63 || holder[x] != player) return 4 * t;
            if (j > 0 && (x & 240) != suit_led && held[4 * player + suit_led] > 0) return 4 * t;
            winning = beats(winning, x, trumps);
        }
        for (int j = 0; j < 4; j++) {
            int x = trick[j];
            held[4 * holder[x] + (x & 240)]--;
            holder[x] = 4;
        }
        on_lead = owner[winning];
    }
    return 4 * n_tricks;
}

// The specified search from the goals' bounds: North-South's tricks, the line
// in card.list.
static int search_count_and_line() {
    int losable_player;
    int losable_non_player;
    first_bounds(&losable_player, &losable_non_player);
    int n = n_tricks;
    if (n == 1) {
        int winner = eval_last_trick_f(leader, 0);
        return (winner & 1) == 0 ? 1 : 0;
    }
    int ret_tricks_won = eval_1(0, n_total_cards, leader, losable_player, losable_non_player);
    return (leader & 1) == 0 ? ret_tricks_won : n - ret_tricks_won;
}

// Where the exact count meets both goals the full search retains a whole
// line, each card of it played at its place, so from 7 cards per hand on it
// shows the progress display at least once; the report covers every row of
// the display but the heading, so showing it once with the line leaves the
// screen the full search leaves.
static void find_count_and_line(const deal_setup& deal, report& result) {
    result.tricks_north = exact_report(deal);
    result.exact = result.tricks_north >= 0;
    if (!result.exact) {
        result.tricks_north = fall_report(deal, hooks.progress);
        result.exact = result.tricks_north >= 0;
    } else if (n_cards_per_hand >= 7 && hooks.progress != nullptr) {
        hooks.progress(card.list, 4 * n_cards_per_hand - 24);
    }
    if (!result.exact) {
        result.tricks_north = search_count_and_line();
    }
    result.line_length = legal_line_length();
    std::memcpy(result.line, card.list, sizeof result.line);
}

report analyse(const deal_setup& deal, const goals& goal) {
    set_up_analysis(deal, goal);
    report result{};
    result.first_tricks = count_first_tricks();
    if (hooks.counted != nullptr) hooks.counted(result.first_tricks);
    find_count_and_line(deal, result);
    return result;
}

void format_report(const report& result, char* out, int size) {
    int at = std::snprintf(out, static_cast<size_t>(size), "first_tricks=%d north=%d line=", result.first_tricks,
                           result.tricks_north);
    for (int i = 0; i < result.line_length && at < size; i++) {
        int x = result.line[i];
        at += std::snprintf(out + at, static_cast<size_t>(size - at), "%s%c%c", i > 0 ? "," : "", suit_letter[x],
                            sy[x]);
    }
}
