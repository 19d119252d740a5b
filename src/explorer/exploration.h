// The explorer's state, apart from any drawing: the games opened, the one
// shown with its strain and declarer, the line of cards played (with what
// was undone kept for redo), and the engine's answers about it: the 20
// results, and for the player to move every legal card with the tricks of
// the declarer's side after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "deal/deal.h"
#include "solver/solver.h"

struct explorer_game {
    deal_setup deal{};       // n_cards and hands; leader and trumps unused
    std::string title;       // e.g. "Board 3", or where the deal came from
    std::string dealer;      // as the tags give them, empty when absent
    std::string vulnerable;
    std::string contract;
    int board = 0;           // the Board tag's number, 0 without one
    int declarer = 2;        // 0..3; South when nothing says
    int strain = 4;          // 0..3 a suit, 4 no trumps
    bool has_play = false;   // a Play section, with its leader (-1 for a bad one) and cards
    int play_leader = -1;
    std::vector<std::string> play;
};

struct card_value {
    int card;    // solver card: suit * 16 + rank 2..14
    int tricks;  // the declarer's side's tricks in the deal after it, best play after
    bool best;   // keeps the best result for the side to move
};

class exploration {
public:
    explicit exploration(solver::engine* engine) : engine_(engine) {}

    void open(const explorer_game& game);
    const explorer_game& game() const { return game_; }
    int declarer() const { return declarer_; }
    int strain() const { return strain_; }
    int n_tricks() const { return game_.deal.n_cards; }
    // A new strain or declarer (and so leader): the line keeps its cards that
    // are still legal, up to the first that is not.
    void set_strain(int strain);
    void set_declarer(int declarer);

    const solver::position& now() const { return positions_[at_]; }
    const solver::position& start() const { return positions_[0]; }
    const std::vector<int>& line() const { return line_; }
    // The player of the card at index i of the line.
    int player_of(int i) const { return solver::player_to_move(positions_[i]); }
    int at() const { return at_; }  // cards of the line in effect
    bool finished() const { return at_ == 4 * n_tricks(); }
    int to_move() const { return solver::player_to_move(now()); }
    // Tricks won so far by the declarer's side and by the defence.
    int declarer_won() const;
    int defence_won() const;

    // Plays a legal card of the player to move: the line beyond is kept when
    // it goes on with this card, else dropped. False for a card not legal.
    bool play(int card);
    bool undo();
    bool redo();
    // Back to the start of the current trick (of the last one at a trick's
    // start); on to the next trick's start.
    bool undo_trick();
    bool redo_trick();
    void to_start() { at_ = 0; }
    void to_end() { at_ = static_cast<int>(line_.size()); }
    bool play_best();
    void play_best_line();
    // The game's Play section as the line, from the start, to be stepped
    // through with redo. Returns a one-word reason when it cannot be.
    const char* load_game_play();

    // The legal cards of the player to move, S H D C and high to low, and
    // the best result from here for the declarer's side.
    const std::vector<card_value>& values() { return values_at(at_); }
    int best_tricks() { return best_at(at_); }
    // What the card at index i of the line cost its side against best play
    // (0 or below); i < at().
    int cost_of(int i);
    const solver::deal_table& table();

private:
    void rebuild(std::vector<int> cards);
    const std::vector<card_value>& values_at(int index);
    int best_at(int index);

    solver::engine* engine_;
    explorer_game game_;
    int declarer_ = 2;
    int strain_ = 4;
    std::vector<int> line_;
    std::vector<solver::position> positions_{solver::position{}};  // before each card of the line, and after the last
    int at_ = 0;
    std::vector<std::optional<std::vector<card_value>>> values_;  // by index of the line
    std::optional<solver::deal_table> table_;
};
