// One analysis case in the line format of the reference data:
//   <leader> <trumps> <goal_ns> <goal_ew> <north> <east> <south> <west>
// leader N E S W, trumps S H D C or N, hands as Spades.Hearts.Diamonds.Clubs
// with ranks AKQJT98765432; anything from a '|' on is ignored.
#pragma once

#include "deal/deal.h"

struct case_deal : deal_setup {
    int goal_ns;
    int goal_ew;

    goals goals_of() const { return {goal_ns, goal_ew}; }
};

enum class case_read { ok, skip, bad };

// skip for a blank line or a comment ('#'); bad with a short reason for a
// line that is no valid deal. Only ok writes the deal.
case_read read_case_line(const char* text, case_deal* deal, const char** reason);
