/*
 * Walks lines of play through solver positions, one after_card at a time. played_cards checks a
 * card with is_legal_card before it steps; line_costs does not, so its cards must be legal
 * already.
 */
#include "explorer/played_line.h"

#include "deal/pbn_play.h"

bool is_legal_card(const solver::position& p, int card) {
    int suit = card >> 4, rank = card & 15;
    if (suit > 3 || rank < 2 || rank > 14) return false;
    int mover = solver::player_to_move(p);
    if ((p.holding[mover][suit] >> rank & 1) == 0) return false;
    if (p.n_played == 0) return true;
    int led = p.played[0] >> 4;
    return suit == led || p.holding[mover][led] == 0;
}

const char* played_cards(const solver::position& start, int play_leader, const std::vector<std::string>& section,
                         std::vector<int>* cards) {
    cards->clear();
    if (play_leader < 0) return "no_play_leader";
    if (play_leader != start.trick_leader) return "play_leader_not_on_lead";
    solver::position p = start;
    for (size_t row = 0; row < section.size(); row += 4) {
        // Column k of a row is the card of player play_leader + k.
        for (int k = 0; k < 4; k++) {
            int player = solver::player_to_move(p);
            // Columns belong to players while the trick's winner leads next, so playing order is
            // not text order: with play_leader 3 and player 0 to move, (0 - 3) & 3 = 1, the second
            // column.
            size_t at = row + static_cast<size_t>((player - play_leader) & 3);
            if (at >= section.size()) return nullptr;  // a last row cut short
            const std::string& token = section[at];
            if (token == "*" || token == "-") return nullptr;
            int card = pbn_play_card(token);
            if (card < 0) return "bad_play_card";
            if (!is_legal_card(p, card)) return "illegal_play_card";
            cards->push_back(card);
            p = solver::after_card(p, card);
        }
    }
    return nullptr;
}

static int declarer_side_tricks(int ns_total, int declarer, int n_tricks) {
    return (declarer & 1) == 0 ? ns_total : n_tricks - ns_total;
}

std::vector<card_cost> line_costs(solver::engine* engine, const solver::position& start, const std::vector<int>& cards,
                                  int declarer, int n_tricks) {
    std::vector<card_cost> costs;
    solver::position p = start;
    // Each result serves as the next card's before, so a line of n cards needs n + 1 values.
    int before = declarer_side_tricks(engine->ns_tricks(p), declarer, n_tricks);
    for (int card : cards) {
        int player = solver::player_to_move(p);
        p = solver::after_card(p, card);
        int after = declarer_side_tricks(engine->ns_tricks(p), declarer, n_tricks);
        bool declarer_side = (player & 1) == (declarer & 1);
        // If declarer's tricks go from 9 to 10 on a defender's card, the cost is 9 - 10 = -1.
        costs.push_back({card, player, before, after, declarer_side ? after - before : before - after});
        before = after;
    }
    return costs;
}

// The mask lets in a whole card or a bare rank: 28 and 12 both give Q.
char rank_symbol(int card) { return "??23456789TJQKA"[card & 15]; }

std::string card_name(int card) { return std::string{"SHDC"[(card >> 4) & 3], rank_symbol(card)}; }
