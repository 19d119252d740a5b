// The deal and the position derived from it. The set-up (the dialogue, the
// deal file or a case line) writes the deal; the preparation derives the
// rest; the search plays cards out of the position and takes them back, so
// it leaves it as it found it. All start at zero.
#pragma once

#include "deal/cards.h"

// The deal an analysis starts from.
struct deal_setup {
    int leader;              // 0 North, 1 East, 2 South, 3 West
    int trumps;              // suit code 0, 16, 32, 48, or -1 for no trumps
    int n_cards;             // per hand, 1 to 13
    signed char hands[52];   // as hands keeps them: ascending codes, then 0
};

// The realistic goals in tricks, 0 to n_cards each; 0 and 0 ask for the
// exact result.
struct goals {
    int north_south;
    int east_west;
};

// The deal as set up by the user or loaded from the deal file.
extern signed char hands[52];  // player p owns slots 13p .. 13p + 12
extern int n_cards_per_hand;   // 1..13, 0 while no valid count is known
extern int n_tricks;
extern int n_total_cards;
extern int leader;             // 0 North, 1 East, 2 South, 3 West
extern int trumps;             // suit code 0, 16, 32, 48, or -1 for no trumps
extern int n_easy_tricks_ns;   // goal of North-South, -1 while not given
extern int n_easy_tricks_ew;   // goal of East-West, -1 while not given

// Derived deal state.
extern int s[4], h[4], d[4], c[4];  // suit lengths dealt, by player
extern int dist[100];               // [4 * player + suit code]: cards of that suit still held
extern int dist_start[100];         // [player + suit code]: first slot of that suit in the hand
extern int owner[64];               // [card]: player dealt the card
extern int side_owner[64];          // [card]: side (owner & 1)
extern int cards_present[64];       // [card]: holder 0..3, or 4 when not in play
extern signed char* location[100];  // [card]: slot of hands holding the card
extern int n_cards_left_per_hand;   // cards each hand holds now = tricks still to play
