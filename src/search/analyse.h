// One analysis of a deal: what both programs, the tests and the benchmarks
// call. analyse lays the deal into the position, counts the distinct first
// tricks, turns the goals into the search's first bounds, finds the count and
// the line of play, and returns them; it writes nothing anywhere. A caller
// that wants to show something while it runs installs hooks: the interactive
// driver shows the count of first tricks and the progress display through
// them.
//
// The count and the line come from one place, find_count_and_line in
// analyse.cpp; another way of finding them slots in there, after the first
// tricks are counted and before the report is made.
#pragma once

#include "deal/deal.h"

struct report {
    int first_tricks;      // distinct first tricks
    int tricks_north;      // North-South's tricks by the count
    int line_length;       // cards of line that are a legal play, in whole tricks from the first
    signed char line[64];  // the line of play as the search left it, every position
    bool exact;            // count and line from exact values, not from the full search
};

struct analysis_hooks {
    // The first tricks are counted and the search is about to start.
    void (*counted)(int first_tricks) = nullptr;
    // The line being searched, line[0..n_cards), for every card tried at
    // the fourth card of trick n_cards_per_hand - 6 (so only with 7 cards
    // per hand or more), before the rest of the line is searched.
    void (*progress)(const signed char* line, int n_cards) = nullptr;
};

// The hooks of every analysis from now on; none at the start.
void install_analysis_hooks(const analysis_hooks& hooks);

report analyse(const deal_setup& deal, const goals& goal);

// The position, the goals and an empty line of play, as analyse starts from
// them; for code that runs parts of the search by itself.
void set_up_analysis(const deal_setup& deal, const goals& goal);

// The bounds the search starts from: one more than the tricks the leader's
// side, and the other side, may lose and still reach its goal.
void first_bounds(int* losable_player, int* losable_non_player);

// Cards of card.list, in whole tricks from the first, that are a legal play
// of the deal laid in the position; the report prints those.
int legal_line_length();

// The report as one line: first_tricks=N north=N line=SA,HT,...
void format_report(const report& result, char* out, int size);
