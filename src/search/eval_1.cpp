// The leader of a trick: builds the four option lists and tries each lead.
#include <algorithm>
#include <cstring>

#include "search/search.h"
#include "search/search_level.h"

template <family F>
static int search_leads(int card_n, int length, int player, int losable_player, int losable_non_player) {
    constexpr level_fn second_hand = F == family::plain ? eval_2 : F == family::b ? eval_2a : eval_2b;
    search_calls++;
    int best_possible = n_cards_left_per_hand;
    int best_res = -1;
    int last_suit = 64;
    signed char legal_nonequiv_cards[64];
    list best_card;
    int n_card_play_options = get_card_play_options_new_suit(player, legal_nonequiv_cards);
    for (int i = 0; i < n_card_play_options; i++) {
        int card_played = legal_nonequiv_cards[i];
        int suit_led = card_played & 240;
        // The followers' lists are built while the lead is still held, once per suit.
        if (suit_led != last_suit) {
            for (int k = 1; k <= 3; k++)
                options[card_n + k] = get_card_play_options_suit_led((player + k) & 3, suit_led,
                                                                     legal_nonequiv_cards + 16 * k);
            last_suit = suit_led;
        }
        current_winning_card[card_n] = static_cast<signed char>(card_played);
        if constexpr (F != family::plain) {
            // Each follower plays its highest card that can take the trick.
            int t2 = forecast_card(legal_nonequiv_cards + 16, options[card_n + 1], suit_led);
            int t3 = forecast_card(legal_nonequiv_cards + 32, options[card_n + 2], suit_led);
            int t4 = forecast_card(legal_nonequiv_cards + 48, options[card_n + 3], suit_led);
            int wc = beats(beats(beats(card_played, t2, trumps), t3, trumps), t4, trumps);
            bool to_leader = side_owner[wc] == (player & 1);
            if constexpr (F == family::b) {
                if (to_leader) return best_possible;
            } else {
                if (!to_leader) continue;
            }
        }
        if (try_card<second_hand>(legal_nonequiv_cards + 16, card_played, card_n, length, player, best_possible,
                                  best_res, losable_player, losable_non_player, best_card))
            return best_res;
    }
    return finish_level(best_res, best_card);
}

// The memo is exact. What a leader level decides depends only on the cards
// held, the player, the two bounds, the family and the fixed tables of the
// deal: card.list is written but never read for a decision (the progress
// display reads only the cards of the path being played, and a hit plays
// none), and options and current_winning_card are written by a trick's
// leader and earlier hands before the later hands read them. Of the cards
// held only their order within each suit and their owners count: the option
// lists pass over cards nobody holds, and every other test compares cards of
// one suit or looks at suits and owners. So positions that differ only in
// which cards are gone are searched alike, card for card, and the entry names
// each card it leaves in the line by its place among the cards held. A bound
// at or above the tricks left acts in every test and update of the levels
// below as the tricks left do, so the key holds it so.
//
// For the same reason a hit's level searched again at its position tries the
// cards, by their places, that it tried when it was stored, and that the
// search without the table tries there, and so makes the same display writes.
template <family F>
static int memo_level(int card_n, int length, int player, int losable_player, int losable_non_player) {
    if (!use_transposition_table || card_n < first_memo_position)
        return search_leads<F>(card_n, length, player, losable_player, losable_non_player);
    int best_possible = n_cards_left_per_hand;
    table_key key = leader_key(held_cards, static_cast<int>(F), player, std::min(losable_player, best_possible),
                               std::min(losable_non_player, best_possible));
    return through_table(
        key, card_n, length, [&] { return search_leads<F>(card_n, length, player, losable_player, losable_non_player); },
        [&] {
            progress_trace.family_number = static_cast<int>(F);
            progress_trace.card_n = card_n;
            progress_trace.player = player;
            progress_trace.losable_player = losable_player;
            progress_trace.losable_non_player = losable_non_player;
            progress_trace.line = card;
        });
}

// The search's last display write came from a hit: its level is searched
// again at its position, which makes that write (or comes to a deeper hit).
// The line of play and the trick state stay as the search left them.
static void make_last_display_write() {
    if (!progress_trace.last_by_hit) return;
    list line = card;
    signed char winning[64];
    int kept_options[64];
    std::memcpy(winning, current_winning_card, sizeof winning);
    std::memcpy(kept_options, options, sizeof kept_options);
    while (progress_trace.last_by_hit) {
        progress_trace.last_by_hit = false;
        const display_trace hit = progress_trace;
        for (int i = 0; i < hit.card_n; i++) play_card(owner[hit.line.list[i]], hit.line.list[i], i);
        n_cards_left_per_hand -= hit.card_n / 4;
        int length = n_total_cards - hit.card_n;
        if (hit.family_number == static_cast<int>(family::plain))
            search_leads<family::plain>(hit.card_n, length, hit.player, hit.losable_player, hit.losable_non_player);
        else if (hit.family_number == static_cast<int>(family::b))
            search_leads<family::b>(hit.card_n, length, hit.player, hit.losable_player, hit.losable_non_player);
        else
            search_leads<family::a>(hit.card_n, length, hit.player, hit.losable_player, hit.losable_non_player);
        n_cards_left_per_hand += hit.card_n / 4;
        for (int i = hit.card_n; i-- > 0;) take_back_card(owner[hit.line.list[i]], hit.line.list[i]);
    }
    card = line;
    std::memcpy(current_winning_card, winning, sizeof winning);
    std::memcpy(options, kept_options, sizeof kept_options);
}

template <family F>
static int leader_level(int card_n, int length, int player, int losable_player, int losable_non_player) {
    if (card_n != 0) return memo_level<F>(card_n, length, player, losable_player, losable_non_player);
    begin_table_search();
    int result = search_leads<F>(card_n, length, player, losable_player, losable_non_player);
    make_last_display_write();
    return result;
}

int eval_1(int card_n, int length, int player, int losable_player, int losable_non_player) {
    return leader_level<family::plain>(card_n, length, player, losable_player, losable_non_player);
}

int eval_1b(int card_n, int length, int player, int losable_player, int losable_non_player) {
    return leader_level<family::b>(card_n, length, player, losable_player, losable_non_player);
}

int eval_1a(int card_n, int length, int player, int losable_player, int losable_non_player) {
    return leader_level<family::a>(card_n, length, player, losable_player, losable_non_player);
}
