// Shared by the engine's tests: deals of the line format as engine
// positions, and a plain minimax over whole positions to check it against.
#pragma once

#include <algorithm>
#include <string>

#include "deal/case_line.h"
#include "search/exact_line.h"
#include "solver/solver.h"

inline bool holds(const solver::position& p, int player, int code) {
    return (p.holding[player][code >> 4] >> (code & 15) & 1) != 0;
}

inline bool card_beats(int code, int winning, int trump_suit) {
    if ((code >> 4) == (winning >> 4)) return code > winning;
    return (code >> 4) == trump_suit;
}

inline bool same_table(const solver::deal_table& a, const solver::deal_table& b) {
    for (int strain = 0; strain < 5; strain++)
        for (int declarer = 0; declarer < 4; declarer++)
            if (a.tricks[strain][declarer] != b.tricks[strain][declarer]) return false;
    return true;
}

// The cards the player to move may play, suits S H D C, high to low.
inline int legal_cards(const solver::position& p, int cards[13]) {
    int player = solver::player_to_move(p);
    int lead_suit = p.n_played > 0 ? p.played[0] >> 4 : -1;
    bool can_follow = lead_suit >= 0 && p.holding[player][lead_suit] != 0;
    int n = 0;
    for (int suit = 0; suit < 4; suit++) {
        if (can_follow && suit != lead_suit) continue;
        for (int r = 14; r >= 2; r--)
            if (holds(p, player, solver::make_card(suit, r))) cards[n++] = solver::make_card(suit, r);
    }
    return n;
}

// The position after the player to move plays the card code.
inline solver::position play_card(const solver::position& p, int code) {
    solver::position q = p;
    int player = solver::player_to_move(p);
    q.holding[player][code >> 4] = static_cast<std::uint16_t>(q.holding[player][code >> 4] & ~(1u << (code & 15)));
    if (p.n_played < 3) {
        q.played[q.n_played++] = code;
        return q;
    }
    int win = p.played[0];
    int winner = p.trick_leader;
    for (int k = 1; k < 4; k++) {
        int x = k < 3 ? p.played[k] : code;
        if (card_beats(x, win, p.trumps)) {
            win = x;
            winner = (p.trick_leader + k) & 3;
        }
    }
    q.n_played = 0;
    q.trick_leader = winner;
    q.ns_tricks_won += winner % 2 == 0;
    return q;
}

// North-South's total by plain minimax over every legal card.
inline int brute_force_ns(const solver::position& p) {
    int cards[13];
    int n = legal_cards(p, cards);
    if (n == 0) return p.ns_tricks_won;
    bool ns = solver::player_to_move(p) % 2 == 0;
    int best = ns ? -1 : 99;
    for (int i = 0; i < n; i++) {
        int v = brute_force_ns(play_card(p, cards[i]));
        best = ns ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

inline std::string card_text(int code) {
    static const char suits[] = "SHDC";
    static const char ranks[] = "??23456789TJQKA";
    return std::string{suits[code >> 4], ranks[code & 15]};
}
