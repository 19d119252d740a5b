/*
 * Settles a forced trick by folding beats over the four cards in playing order.
 */
#include "search/search.h"

// Each hand holds one card, somewhere among its 13 slots.
static int only_card(int player) {
    // The scan has no end test, so the hand must still hold a card.
    const signed char* slot = &hands[mult13[player]];
    while (*slot == 0) slot++;
    return *slot;
}

int eval_last_trick_f(int player, int card_n) {
    int winning = only_card(player);
    card.list[card_n] = static_cast<signed char>(winning);
    for (int k = 1; k <= 3; k++) {
        int x = only_card((player + k) & 3);
        card.list[card_n + k] = static_cast<signed char>(x);
        winning = beats(winning, x, trumps);
    }
    return owner[winning];
}
