#include "deal/deal_preparation.h"

#include "deal/deal.h"

// The owners go too, so that a deal discarded at the confirmation leaves no
// owner behind for a card the next deal does not hold.
void deal_reset() {
    for (int x = 0; x < 64; x++) {
        cards_present[x] = 4;
        owner[x] = 0;
        side_owner[x] = 0;
    }
    for (int k = 0; k < 52; k++) hands[k] = 0;
    n_cards_per_hand = 0;
}

void deal_derive_counts() {
    n_tricks = n_cards_per_hand;
    n_cards_left_per_hand = n_cards_per_hand;
    n_total_cards = 4 * n_cards_per_hand;
}

// A slot is only ever a card code 0..64 here: the entry and the deal file
// never let anything else into hands.
void deal_derive_holdings() {
    for (int p = 0; p < 4; p++) {
        s[p] = h[p] = d[p] = c[p] = 0;
        for (int k = 13 * p; k < 13 * p + 13; k++) {
            int x = hands[k];
            s[p] += sps[x];
            h[p] += hts[x];
            d[p] += dis[x];
            c[p] += cls[x];
            if (x != 0) cards_present[x] = p;
        }
        dist[4 * p] = s[p];
        dist[4 * p + 16] = h[p];
        dist[4 * p + 32] = d[p];
        dist[4 * p + 48] = c[p];
    }
    for (int p = 0; p < 4; p++) {
        dist_start[p] = 13 * p;
        dist_start[p + 16] = 13 * p + s[p];
        dist_start[p + 32] = 13 * p + s[p] + h[p];
        dist_start[p + 48] = 13 * p + s[p] + h[p] + d[p];
    }
    for (int p = 0; p < 4; p++) {
        for (int k = 13 * p; k < 13 * p + 13; k++) {
            int x = hands[k];
            if (x == 0) continue;
            cards_present[x] = p;
            owner[x] = p;
            side_owner[x] = p & 1;
        }
    }
}

void deal_derive() {
    deal_derive_counts();
    deal_derive_holdings();
}

void deal_locate_cards() {
    for (int i = 0; i < 52; i++) {
        int x = hands[i];
        if (x != 0) location[x] = &hands[i];
    }
}

void prepare_deal(const deal_setup& deal) {
    deal_reset();
    for (int i = 0; i < 52; i++) hands[i] = deal.hands[i];
    n_cards_per_hand = deal.n_cards;
    deal_derive();
    leader = deal.leader;
    trumps = deal.trumps;
    deal_locate_cards();
}
