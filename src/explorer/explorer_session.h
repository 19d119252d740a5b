// The explorer as the user drives it: keys in the PC convention of the
// console's read_key turned into moves of the exploration, a selected card
// for the cursor keys, the message of the last key and the help page. It
// draws nothing; explorer_screen does.
#pragma once

#include <string>
#include <vector>

#include "explorer/exploration.h"

class explorer_session {
public:
    explorer_session(std::vector<explorer_game> games, int first, solver::engine* engine);

    // One key: key as read_key gives it, and for an extended key (0) its
    // second code. False when the key ends the program.
    bool on_key(int key, int second);

    exploration& state() { return state_; }
    int game_index() const { return game_; }
    int game_count() const { return static_cast<int>(games_.size()); }
    // The selected card: an index into state().values(), -1 when none.
    int selected();
    const std::string& message() const { return message_; }
    // A message for the next screen.
    void note(const std::string& text) { message_ = text; }
    bool help_shown() const { return help_; }

private:
    void open_game(int index);
    void select_suit(int suit);
    void play_rank(int rank);
    void move_selection(int step);
    void move_suit(int step);
    void play_card(int card);
    void play_best();
    bool on_letter(char key);
    bool on_extended(int second);

    std::vector<explorer_game> games_;
    int game_ = 0;
    exploration state_;
    int selected_card_ = -1;  // the card the cursor is on, kept while it stays legal
    std::string message_;
    bool help_ = false;
};

// The keys the explorer takes, as its help page and manual list them; the
// list ends with nullptr.
struct explorer_key_help {
    const char* keys;
    const char* what;
};
extern const explorer_key_help explorer_help[];
