#include <gtest/gtest.h>

#include <initializer_list>

#include "deal/deal.h"
#include "deal/deal_preparation.h"

namespace {

// Sets one player's hand from card codes in ascending order.
void set_hand(int player, std::initializer_list<int> codes) {
    int k = 13 * player;
    for (int code : codes) hands[k++] = static_cast<signed char>(code);
}

void prepare(int count) {
    n_cards_per_hand = count;
    deal_derive();
    deal_locate_cards();
}

TEST(DealPreparation, ResetEmptiesTheDeal) {
    for (signed char& slot : hands) slot = 9;
    for (int& present : cards_present) present = 1;
    for (int& player : owner) player = 3;
    for (int& side : side_owner) side = 1;
    n_cards_per_hand = 5;
    deal_reset();
    EXPECT_EQ(n_cards_per_hand, 0);
    for (signed char slot : hands) EXPECT_EQ(slot, 0);
    for (int present : cards_present) EXPECT_EQ(present, 4);
    for (int player : owner) EXPECT_EQ(player, 0);
    for (int side : side_owner) EXPECT_EQ(side, 0);
}

TEST(DealPreparation, VoidSuitsAndStartSlots) {
    deal_reset();
    // North: S A K, H Q, C 2 (void in diamonds); East: H A K Q J (spades,
    // diamonds and clubs void); South: D A K Q J; West: C A K Q J.
    set_hand(0, {1, 2, 19, 61});
    set_hand(1, {17, 18, 20, 21});
    set_hand(2, {33, 34, 35, 36});
    set_hand(3, {49, 50, 51, 52});
    prepare(4);
    EXPECT_EQ(n_tricks, 4);
    EXPECT_EQ(n_cards_left_per_hand, 4);
    EXPECT_EQ(n_total_cards, 16);
    EXPECT_EQ(s[0], 2);
    EXPECT_EQ(h[0], 1);
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(dist[0 + 0], 2);
    EXPECT_EQ(dist[0 + 32], 0);
    EXPECT_EQ(dist[4 + 16], 4);
    EXPECT_EQ(dist[4 + 0], 0);
    // A void suit starts where the next suit does.
    EXPECT_EQ(dist_start[0 + 32], dist_start[0 + 48]);
    EXPECT_EQ(dist_start[0 + 48], 3);
    EXPECT_EQ(dist_start[1 + 0], 13);
    EXPECT_EQ(dist_start[1 + 16], 13);
    EXPECT_EQ(dist_start[1 + 32], 17);
    EXPECT_EQ(dist_start[1 + 48], 17);  // void in clubs: 13p + n
    EXPECT_EQ(dist_start[3 + 48], 39);
    EXPECT_EQ(owner[19], 0);
    EXPECT_EQ(owner[36], 2);
    EXPECT_EQ(side_owner[36], 0);
    EXPECT_EQ(side_owner[52], 1);
    EXPECT_EQ(cards_present[20], 1);
    EXPECT_EQ(cards_present[3], 4);   // not dealt
    EXPECT_EQ(location[61], &hands[3]);
    EXPECT_EQ(location[52], &hands[42]);
}

TEST(DealPreparation, OneCardDeal) {
    deal_reset();
    set_hand(0, {13});
    set_hand(1, {29});
    set_hand(2, {45});
    set_hand(3, {61});
    prepare(1);
    EXPECT_EQ(n_total_cards, 4);
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(s[p] + h[p] + d[p] + c[p], 1);
        EXPECT_EQ(dist[4 * p + 16 * p], 1);
        EXPECT_EQ(location[16 * p + 13], &hands[13 * p]);
        EXPECT_EQ(owner[16 * p + 13], p);
    }
    int present = 0;
    for (int x = 0; x < 64; x++) present += cards_present[x] != 4;
    EXPECT_EQ(present, 4);
}

TEST(DealPreparation, FullDealGivesEveryCardAHolderAndLeavesNoTraceOfTheLastOne) {
    deal_reset();
    // A thirteen-card deal dealt round the table.
    int slot[4] = {0, 13, 26, 39};
    int p = 0;
    for (int x = 1; x <= 61; x++) {
        if (suit_letter[x] == '*') continue;
        hands[slot[p]++] = static_cast<signed char>(x);
        p = (p + 1) & 3;
    }
    prepare(13);
    for (int x = 0; x < 64; x++) {
        bool is_card = x >= 1 && x <= 61 && suit_letter[x] != '*';
        EXPECT_EQ(cards_present[x] != 4, is_card) << x;
        if (is_card) {
            EXPECT_EQ(*location[x], x);
        }
    }
    EXPECT_EQ(s[0] + h[0] + d[0] + c[0], 13);

    // The next, smaller deal: the cards nobody holds now are out of play.
    deal_reset();
    set_hand(0, {1});
    set_hand(1, {2});
    set_hand(2, {3});
    set_hand(3, {4});
    prepare(1);
    for (int x = 5; x < 64; x++) {
        EXPECT_EQ(cards_present[x], 4) << x;
        EXPECT_EQ(owner[x], 0) << x;
    }
    EXPECT_EQ(dist[4 * 2 + 0], 1);
    EXPECT_EQ(dist[4 * 2 + 16], 0);
}

}  // namespace
