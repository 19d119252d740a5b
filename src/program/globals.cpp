/*
 * Holds the one copy of the state that the deal, the search and the console share. Most arrays are
 * indexed by card code: a suit code of 0, 16, 32 or 48 plus a rank from 1 for the ace to 13 for
 * the two. Code 0 is no card, which lets a zero in hands mean an empty slot.
 */
#include "program/globals.h"

// Code 18 is 16 + 2, so it reads 'K' here and 'H' in suit_letter: the king of hearts.
const char sy[65] = {' ',
    'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2', ' ', ' ', ' ',
    'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2', ' ', ' ', ' ',
    'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2', ' ', ' ', ' ',
    'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2', ' ', ' ', ' '};

const char suit_letter[65] = {'*',
    'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', '*', '*', '*',
    'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', '*', '*', '*',
    'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', '*', '*', '*',
    'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', '*', '*', '*'};

// A row covers the 16 codes of one suit; four rows and a closing 0 for code 64 make the 65
// entries.
#define SUIT_ROW_ON  0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0
#define SUIT_ROW_OFF 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
const int sps[65] = {SUIT_ROW_ON, SUIT_ROW_OFF, SUIT_ROW_OFF, SUIT_ROW_OFF, 0};
const int hts[65] = {SUIT_ROW_OFF, SUIT_ROW_ON, SUIT_ROW_OFF, SUIT_ROW_OFF, 0};
const int dis[65] = {SUIT_ROW_OFF, SUIT_ROW_OFF, SUIT_ROW_ON, SUIT_ROW_OFF, 0};
const int cls[65] = {SUIT_ROW_OFF, SUIT_ROW_OFF, SUIT_ROW_OFF, SUIT_ROW_ON, 0};
#undef SUIT_ROW_ON
#undef SUIT_ROW_OFF

const int mult13[14] = {0, 13, 26, 39, 52, 65, 78, 91, 104, 117, 130, 143, 156, 169};

const char err_msg2[45] = "No Cards requested";
const char err_msg3[45] = "Too Many Cards";
const char err_msg4[45] = "Invalid selection, Try again";
const char err_msg5[45] = "Card already used elsewhere, Try again";
const char err_msg6[45] = "Entry out of sequence, Try again";
const char err_msg7[45] = "Too few cards, Start entering hand again";
const char err_msg8[45] = "Number out of acceptable range, try again";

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
// Zero means held by North, not absent, so the zeroed start is no empty deal: a card out of play
// must be set to 4.
int cards_present[64];
signed char* location[100];

list card;
signed char current_winning_card[64];
int options[64];
int n_cards_left_per_hand;
signed char temp_list[64];
// Each suit's count is a product of the four hands' options, and n_plays is the sum of the four
// suits.
int s_plays, h_plays, d_plays, c_plays, n_plays;

signed char input[80];
char inbuf[130];
int error_msg;
