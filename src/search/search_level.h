// What the four seat levels share: the family as a compile-time parameter,
// playing and taking back a card, and the line copies.
#pragma once

#include <cstring>

#include "search/transposition_table.h"

// The three families of the four seat levels. plain is the search proper.
// When a trick takes a side's bound to 0 (that side can no longer reach its
// goal, nor better a line already found), the trick after it is searched in
// the b family, led by the side that took the trick, and every trick after
// that in the a family, led by the failed side; both follow only lines in
// which the failed side keeps taking tricks. The letters of the level
// functions do not follow the family's: each level calls the next seat's
// function of its own family.
//
//   family   leader    second    third     fourth    the fourth hand is
//   plain    eval_1    eval_2    eval_3    eval_4    either side
//   b        eval_1b   eval_2a   eval_3b   eval_4a   the failed side
//   a        eval_1a   eval_2b   eval_3a   eval_4b   the winning side
//
// The number of the family (0, 1, 2) is part of the table's key.
enum class family { plain, b, a };

// Out of play in place: its slot emptied, its suit count lowered.
inline void play_card(int player, int x, int card_n) {
    dist[4 * player + (x & 240)]--;
    cards_present[x] = 4;
    *location[x] = 0;
    held_cards ^= std::uint64_t{1} << x;
    card.list[card_n] = static_cast<signed char>(x);
}

inline void take_back_card(int player, int x) {
    cards_present[x] = player;
    dist[4 * player + (x & 240)]++;
    *location[x] = static_cast<signed char>(x);
    held_cards ^= std::uint64_t{1} << x;
}

// The line from card_n to the end of the deal, saved or restored. While a
// level runs nobody writes the positions before its card_n or after the
// deal, so copying the whole line moves the same cards, in a fixed size.
inline void copy_line(list& to, const list& from) { to = from; }

// The first card of an option list that can take a trick held by a card of
// suit winning_suit (that suit or a trump), else its last card.
inline int forecast_card(const signed char* list_of_options, int n_options, int winning_suit) {
    for (int i = 0; i < n_options; i++) {
        int x = list_of_options[i];
        if ((x & 240) == winning_suit || (x & 240) == trumps) return x;
    }
    return list_of_options[n_options - 1];
}

// The selection after a card's result: keeps the better line and lowers the
// level's own bound. True when the level is settled and returns best_res.
inline bool select_line(int tricks_won_by_player, int& best_res, int best_possible,
                        int& losable_player, int losable_non_player, list& best_card) {
    if (tricks_won_by_player <= best_res) return false;
    best_res = tricks_won_by_player;
    if (best_res >= losable_non_player) return true;
    if (best_res == best_possible) return true;
    int tricks_lost = best_possible - tricks_won_by_player;
    if (tricks_lost < losable_player) losable_player = tricks_lost;
    if (losable_player == 0) return true;
    copy_line(best_card, card);
    return false;
}

// After the last card: the saved best line back into card.list.
inline int finish_level(int best_res, const list& best_card) {
    if (best_res >= 0) copy_line(card, best_card);
    return best_res;
}

// ---- Second and third hand ----

// plain: no test; failed_side: cards with which the side would not take the
// trick are passed over; winning_side: the first card with which it would
// take the trick settles the level at once.
enum class role { plain, failed_side, winning_side };

// Whether the trick goes to player's side by the level's forecast, after the
// card just tried (current_winning_card[card_n]); later_lists is the next
// hand's option list.
using forecast_fn = bool (*)(const signed char* later_lists, int card_n, int player);
using level_fn = int (*)(signed char*, int, int, int, int, int);

// Plays the card and hands the trick on to the next hand, the other side,
// with the bounds exchanged; then selects and takes the card back. True when
// the level is settled and returns best_res.
template <level_fn Next>
inline bool try_card(signed char* next_list, int card_played, int card_n, int length, int player, int best_possible,
                     int& best_res, int& losable_player, int losable_non_player, list& best_card) {
    play_card(player, card_played, card_n);
    int ret_tricks_won_by_next_player =
        Next(next_list, card_n + 1, length - 1, (player + 1) & 3, losable_non_player, losable_player);
    bool settled = ret_tricks_won_by_next_player != -1 &&
                   select_line(best_possible - ret_tricks_won_by_next_player, best_res, best_possible,
                               losable_player, losable_non_player, best_card);
    take_back_card(player, card_played);
    return settled;
}

// The plain family tries its options from the last, the others from the first.
template <role R, forecast_fn Forecast, level_fn Next>
inline int follower_level(signed char* legal_nonequiv_cards, int card_n, int length, int player,
                          int losable_player, int losable_non_player) {
    search_calls++;
    int best_possible = n_cards_left_per_hand;
    int best_res = -1;
    int w = current_winning_card[card_n - 1];
    int n = options[card_n];
    list best_card;
    for (int j = 0; j < n; j++) {
        int card_played = legal_nonequiv_cards[R == role::plain ? n - 1 - j : j];
        current_winning_card[card_n] = static_cast<signed char>(beats(w, card_played, trumps));
        if constexpr (R != role::plain) {
            bool to_side = Forecast(legal_nonequiv_cards + 16, card_n, player);
            if constexpr (R == role::failed_side) {
                if (!to_side) continue;
            } else {
                if (to_side) return best_possible;
            }
        }
        if (try_card<Next>(legal_nonequiv_cards + 16, card_played, card_n, length, player, best_possible, best_res,
                           losable_player, losable_non_player, best_card))
            return best_res;
    }
    return finish_level(best_res, best_card);
}
