// The double-dummy search: option lists, the last trick, and the four seat
// levels of a trick in their three families. Every level plays and takes back
// its cards in place through location; the position is never copied.
#pragma once

#include "deal/deal.h"

// ---- Search state ----

// A line of play: one card code per position, 0 to 4 * n_cards_per_hand - 1.
struct list {
    signed char list[64];
};

extern list card;                             // the line of play
extern signed char current_winning_card[64];  // [position]: the card winning the trick after it
extern int options[64];                       // option count of the hand at each position
extern signed char temp_list[64];             // the first tricks' count's scratch list
extern int s_plays, h_plays, d_plays, c_plays, n_plays;  // first tricks, by suit led

// ---- Card-play options ----

// The leader's legal, non-equivalent cards (any card), in hand order.
int get_card_play_options_new_suit(int player, signed char* legal_nonequiv_cards);
// A follower's: its cards of suit_led, or its whole hand when void in it.
int get_card_play_options_suit_led(int player, int suit_led, signed char* legal_nonequiv_cards);
// The same list as get_card_play_options_suit_led; the driver counts with it.
int get_card_play_options_3(int player, int suit_led, signed char* legal_nonequiv_cards);

// ---- Trick resolution ----

// Plays out the last trick from player's lead into card.list[card_n..card_n+3]
// without taking the cards out of their hands; returns the winner's player.
int eval_last_trick_f(int player, int card_n);

// The card that wins of the trick's current winner x and a later card t.
inline int beats(int x, int t, int trump_suit) {
    if ((t & 240) == (x & 240)) return t < x ? t : x;
    return (t & 240) == trump_suit ? t : x;
}

// Called with card.list and its length for every card tried at the fourth
// card of trick n_cards_per_hand - 6, when set (see analysis_hooks).
extern void (*search_progress)(const signed char* line, int n_cards);

// ---- Search levels ----
//
// Each returns the tricks its player's side takes, out of the tricks still to
// play including the current one, in the line it leaves in card.list; or -1
// when it found no line. The b family runs one trick after a bound reaches 0,
// the a family every trick after that.

int eval_1(int card_n, int length, int player, int losable_player, int losable_non_player);
int eval_1b(int card_n, int length, int player, int losable_player, int losable_non_player);
int eval_1a(int card_n, int length, int player, int losable_player, int losable_non_player);

int eval_2(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);
int eval_2a(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);
int eval_2b(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);

int eval_3(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);
int eval_3b(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);
int eval_3a(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);

int eval_4(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);
int eval_4a(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);
int eval_4b(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player, int losable_non_player);

// The b family's leader level as eval_4 enters it after a trick that took a
// bound from 1 to 0: winner leads, bound losable_winner; the winning side's
// tricks from here.
int enter_b_family(int card_n, int length, int winner, int losable_winner);

// Where eval_4 enters the b family, its value is made exact (a -1 of the b
// family read as the winning side taking the rest, a spent bound capped).
// On by default; tests turn it off to compare with the bare algorithm.
extern bool exact_b_family_entry;

// Calls of the twelve levels since the counter was last cleared; read by the
// benchmarks.
extern unsigned long long search_calls;
