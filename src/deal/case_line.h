// One analysis case in the line format of the reference data:
//   <leader> <trumps> <goal_ns> <goal_ew> <north> <east> <south> <west>
// leader N E S W, trumps S H D C, or N or NT for no trumps, hands as
// Spades.Hearts.Diamonds.Clubs with ranks AKQJT98765432; letters and ranks in
// either case; anything from a '|' on is ignored.
#pragma once

#include <string_view>

#include "deal/deal.h"

struct case_deal : deal_setup {
    int goal_ns;
    int goal_ew;

    goals goals_of() const { return {goal_ns, goal_ew}; }
};

enum class case_read { ok, skip, bad };

// Whether the goals are checked against the cards per hand, or read as
// numbers only and set to 0 (for the uses that ignore them).
enum class case_goals { checked, ignored };

// skip for a blank line or a comment ('#'); bad with a reason of one word
// for a line that is no valid deal, and *card (when asked) the card at fault
// where there is one. Only ok writes the deal.
case_read read_case_line(std::string_view text, case_deal* deal, const char** reason,
                         case_goals goals = case_goals::checked, int* card = nullptr);
