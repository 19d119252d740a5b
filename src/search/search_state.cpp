/*
 * Holds the globals that the search levels write in place, so searches cannot overlap.
 */
#include "search/search.h"

list card;
signed char current_winning_card[64];
int options[64];
signed char temp_list[64];
int s_plays, h_plays, d_plays, c_plays, n_plays;

bool exact_b_family_entry = true;
unsigned long long search_calls = 0;
void (*search_progress)(const signed char* line, int n_cards) = nullptr;
