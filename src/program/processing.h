// The solver driver: counts the first tricks, runs the search, reports.
#pragma once

void processing();

// The bounds the search starts from: one more than the tricks the leader's
// side, and the other side, may lose and still reach its goal.
void first_bounds(int* losable_player, int* losable_non_player);

// What the last report printed: North-South's tricks, and the number of cards
// of card.list shown as the line of play (whole tricks of a legal play).
extern int reported_tricks_north;
extern int reported_line_length;
// Whether the count and line came from exact values, not the full search.
extern bool reported_from_exact_values;
