/*
 * Lists the cards a player may play, keeping only the first of each run of equivalent cards so
 * that the search tries fewer moves. Both scans walk hands in slot order, skip zeros and stop once
 * the expected number of held cards has been seen, so the counts must agree with the slots.
 */
#include "search/search.h"

// k is equivalent to last, the card visited before it in the same suit, when
// nobody holds a card between them.
static inline bool touches(int last, int k) {
    // The scan ends at k at the latest, since k is held and follows last. With last 2 and k 4,
    // they touch if 3 is gone.
    int x = last + 1;
    while (cards_present[x] == 4) x++;
    return x == k;
}

static int whole_hand_options(int player, signed char* legal_nonequiv_cards) {
    int n = 0;
    int last = 0;
    const signed char* slot = &hands[dist_start[player]];
    for (int to_visit = n_cards_left_per_hand; to_visit > 0;) {
        int k = *slot++;
        if (k == 0) continue;
        to_visit--;
        if (last != 0 && (k & 240) == (last & 240) && touches(last, k)) {
            // Moving last along even for a skipped card lets a whole run collapse: from 1, 2, 3
            // only 1 is listed.
            last = k;
            continue;
        }
        legal_nonequiv_cards[n++] = static_cast<signed char>(k);
        last = k;
    }
    return n;
}

int get_card_play_options_new_suit(int player, signed char* legal_nonequiv_cards) {
    return whole_hand_options(player, legal_nonequiv_cards);
}

int get_card_play_options_suit_led(int player, int suit_led, signed char* legal_nonequiv_cards) {
    int to_visit = dist[4 * player + suit_led];
    // A player void in the suit led may play anything.
    if (to_visit == 0) return whole_hand_options(player, legal_nonequiv_cards);
    int n = 0;
    int last = 0;
    const signed char* slot = &hands[dist_start[player + suit_led]];
    while (to_visit > 0) {
        int k = *slot++;
        if (k == 0 || (k & 240) != suit_led) continue;
        to_visit--;
        if (last != 0 && touches(last, k)) {
            last = k;
            continue;
        }
        legal_nonequiv_cards[n++] = static_cast<signed char>(k);
        last = k;
    }
    return n;
}

// Counting the first tricks needs exactly the followers' lists.
int get_card_play_options_3(int player, int suit_led, signed char* legal_nonequiv_cards) {
    return get_card_play_options_suit_led(player, suit_led, legal_nonequiv_cards);
}
