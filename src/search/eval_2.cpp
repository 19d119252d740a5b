// The second hand of a trick.
#include "search/search.h"
#include "search/search_level.h"

// Both later hands play their highest card that can take the trick from the
// card now winning.
static bool second_hand_forecast(const signed char* later_lists, int card_n, int player) {
    int cwc = current_winning_card[card_n];
    int t3 = forecast_card(later_lists, options[card_n + 1], cwc & 240);
    int win = beats(cwc, t3, trumps);
    // The fourth hand's list starts 16 slots on. Its card is still picked by the suit of cwc, not
    // of win; beats then settles whether it tops a ruff by the third hand.
    int t4 = forecast_card(later_lists + 16, options[card_n + 2], cwc & 240);
    int wc = beats(win, t4, trumps);
    return side_owner[wc] == (player & 1);
}

int eval_2(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
           int losable_non_player) {
    return follower_level<role::plain, nullptr, eval_3>(legal_nonequiv_cards, card_n, length, player,
                                                        losable_player, losable_non_player);
}

// Cards that the forecast gives to the other side are passed over unsearched, so the level returns
// -1 when none is left or each one searched finds no line.
int eval_2a(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
            int losable_non_player) {
    return follower_level<role::failed_side, second_hand_forecast, eval_3b>(
        legal_nonequiv_cards, card_n, length, player, losable_player, losable_non_player);
}

// The first card forecast to take the trick returns n_cards_left_per_hand at once, with nothing
// searched below it and card.list not written.
int eval_2b(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
            int losable_non_player) {
    return follower_level<role::winning_side, second_hand_forecast, eval_3a>(
        legal_nonequiv_cards, card_n, length, player, losable_player, losable_non_player);
}
