// The report from exact values: when the exact count meets both goals, the
// count comes from the exact engine and the line of play from a rule over
// exact values that gives the line the full search retains, card for card.
#pragma once

#include "deal/deal.h"
#include "solver/solver.h"

// On: every analysis runs the full search, whatever the goals (ddsolve
// --full-search; the identity tests and the benchmarks compare the two ways).
extern bool full_search_forced;

// Engine queries made by the exact way since the counter was last cleared;
// read by the benchmarks.
extern unsigned long long exact_queries;

// The engine of the exact ways, one for the program's life; none where not
// even the least table (least_exact_table_bytes) could be had.
solver::engine* exact_engine();
constexpr std::size_t least_exact_table_bytes = std::size_t{4} << 20;

// A card code here (suit code + 1 for the Ace .. 13 for the Two) as the
// engine writes it (suit index * 16 + rank 14 for the Ace .. 2 for the Two).
int engine_card(int x);

// The deal's start as the engine takes it: every card in its hand, the
// leader on lead, nothing won yet.
solver::position engine_position(const deal_setup& deal);

// For the deal, once the position is laid from it, nothing played: when the
// deal has two tricks or more, the full search is not forced and
// North-South's exact tricks meet both goals, writes the whole line of play
// into card.list, leaves the deal as it found it and returns North-South's
// tricks; otherwise returns -1 and changes nothing but the engine's table.
int exact_report(const deal_setup& deal);
