/*
 * Holds the one zero-initialised copy of the deal and the tables that the preparation derives from
 * it.
 */
#include "deal/deal.h"

signed char hands[52];
int n_cards_per_hand;
int n_tricks;
int n_total_cards;
int leader;
int trumps;
int n_easy_tricks_ns;
int n_easy_tricks_ew;

int s[4], h[4], d[4], c[4];
int dist[100];
int dist_start[100];
int owner[64];
int side_owner[64];
int cards_present[64];
signed char* location[100];
int n_cards_left_per_hand;
