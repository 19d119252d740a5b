// The cards of a line of play against the deal: which cards are legal, the
// Play section of a PBN game put in playing order, and what each card of a
// line cost against best play. Shared by the explorer and ddsolve --play.
#pragma once

#include <string>
#include <vector>

#include "solver/solver.h"

// Whether the player to move holds the card and, holding the suit led,
// follows it.
bool is_legal_card(const solver::position& p, int card);

// The Play section's cards (rows of four from play_leader, clockwise) in
// the order they were played from start, a trick start with its leader on
// lead. Stops at "*", at a "-" or at the end of the cards. Returns a
// one-word reason when the section does not match the deal, else nullptr.
const char* played_cards(const solver::position& start, int play_leader, const std::vector<std::string>& section,
                         std::vector<int>* cards);

// One card of a line with the declarer's side's tricks (in the whole deal)
// before it, with best play from there, and after it; cost is what the card
// lost its own side, 0 or below.
struct card_cost {
    int card;
    int player;
    int before;
    int after;
    int cost;
};

// The costs of the cards of a legal line from start; declarer 0..3, the
// deal n_tricks tricks long.
std::vector<card_cost> line_costs(solver::engine* engine, const solver::position& start, const std::vector<int>& cards,
                                  int declarer, int n_tricks);

// As hand records write a card: suit letter and rank, e.g. SA, HT, C2.
std::string card_name(int card);
// The rank symbol alone.
char rank_symbol(int card);
