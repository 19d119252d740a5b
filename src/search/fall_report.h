// The report when a goal falls, from exact values. Once the exact count
// misses a goal the full search's count and line depend on the path it
// takes; this follows that path with the exact engine deciding each level:
// a level whose value lies inside its window returns it at once, one whose
// value reaches the window's top is settled by its first card that reaches
// it (the cards before it only lowering the bound, by their exact values),
// and one whose value lies at or below the window's bottom tries every card.
// The families the search enters after a bound is spent run as they are.
// The line and the progress display are then worked out from the same
// decisions, resolving only the positions the report prints.
#pragma once

#include "deal/deal.h"

// For the deal, once the position is laid from it, nothing played: when it
// has two tricks or more, the full search is not forced, a goal falls and
// the goals add up to at most the tricks + 1 (so every window the search
// opens holds at least one value), writes the line the full search leaves
// into card.list, calls progress (when set, from 7 cards per hand) with the
// progress display's last write if the full search makes one, leaves the
// deal as it found it and returns North-South's tricks. Otherwise returns -1
// and changes nothing but the engines' tables.
int fall_report(const deal_setup& deal, void (*progress)(const signed char* line, int n_cards));
