// One analysis case in the line format of the reference data:
//   <leader> <trumps> <goal_ns> <goal_ew> <north> <east> <south> <west>
// leader N E S W, trumps S H D C or N, hands as Spades.Hearts.Diamonds.Clubs
// with ranks AKQJT98765432; anything from a '|' on is ignored.
#pragma once

struct case_deal {
    int leader;
    int trumps;
    int goal_ns;
    int goal_ew;
    int n_cards;             // per hand
    signed char hands[52];   // as the deal keeps them: ascending codes, then 0
};

enum class case_read { ok, skip, bad };

// skip for a blank line or a comment ('#'); bad with a short reason for a
// line that is no valid deal.
case_read read_case_line(const char* text, case_deal* deal, const char** reason);

// Lays the case into the globals as the set-up dialogue leaves them.
void set_up_case(const case_deal& deal);

// The last report as one line: first_tricks=N north=N line=SA,HT,...
void format_report(char* out, int size);
