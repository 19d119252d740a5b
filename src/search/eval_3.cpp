// The third hand of a trick.
#include "search/search.h"
#include "search/search_level.h"

// The fourth hand plays its highest card that can take the trick.
static bool third_hand_forecast(const signed char* later_lists, int card_n, int player) {
    int cwc = current_winning_card[card_n];
    int t4 = forecast_card(later_lists, options[card_n + 1], cwc & 240);
    cwc = beats(cwc, t4, trumps);
    return (owner[cwc] & 1) == (player & 1);
}

// The failed side looks only at the trick as it stands, not at the fourth hand.
static bool third_hand_holds_trick(const signed char*, int card_n, int player) {
    return (owner[current_winning_card[card_n]] & 1) == (player & 1);
}

int eval_3(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
           int losable_non_player) {
    return follower_level<role::plain, nullptr, eval_4>(legal_nonequiv_cards, card_n, length, player,
                                                        losable_player, losable_non_player);
}

int eval_3b(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
            int losable_non_player) {
    return follower_level<role::winning_side, third_hand_forecast, eval_4a>(
        legal_nonequiv_cards, card_n, length, player, losable_player, losable_non_player);
}

int eval_3a(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
            int losable_non_player) {
    return follower_level<role::failed_side, third_hand_holds_trick, eval_4b>(
        legal_nonequiv_cards, card_n, length, player, losable_player, losable_non_player);
}
