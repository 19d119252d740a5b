// Every global of the analyser: the constant card tables, the deal, the state
// derived from it, the search state and the console buffers. All are defined
// in globals.cpp; everything except the constant tables starts at zero.
#pragma once

// A line of play: one card code per position, 0 to 4 * n_cards_per_hand - 1.
struct list {
    signed char list[64];
};

// Constant tables, indexed by card code (0 to 64) unless noted.
extern const char sy[65];           // rank symbol, blank for codes that are no card
extern const char suit_letter[65];  // suit letter, '*' for codes that are no card
extern const int sps[65];           // 1 for a spade code
extern const int hts[65];           // 1 for a heart code
extern const int dis[65];           // 1 for a diamond code
extern const int cls[65];           // 1 for a club code
extern const int mult13[14];        // 13 * i: first slot of player i's hand

extern const char err_msg2[45];
extern const char err_msg3[45];
extern const char err_msg4[45];
extern const char err_msg5[45];
extern const char err_msg6[45];
extern const char err_msg7[45];
extern const char err_msg8[45];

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

// Search state.
extern list card;                         // the line of play
extern signed char current_winning_card[64];
extern int options[64];                   // option count of the hand at each position
extern int n_cards_left_per_hand;         // cards per hand = tricks still to play
extern signed char temp_list[64];
extern int s_plays, h_plays, d_plays, c_plays, n_plays;

// Console state.
extern signed char input[80];  // [0] last key (0 for an extended key, [1] its second code)
extern char inbuf[130];        // one typed line and its terminator
extern int error_msg;          // 1 while the message line may hold a message

// Player and suit helpers shared by every subsystem.
constexpr int suit_of(int card_code) { return card_code & 240; }
constexpr int next_player(int player) { return (player + 1) & 3; }
