/*
 * Turns keys into changes of the exploration, the cursor, the message or the help page. on_key
 * clears the last message, lets an open help page swallow the key, and otherwise passes it to
 * on_extended or on_letter. The cursor is remembered as a card and looked up afresh in
 * state_.values() by selected(), so it survives a list that changes under it. Cards are suit * 16
 * + rank, suits 0..3 for S H D C and ranks 2..14.
 */
#include "explorer/explorer_session.h"

#include <cstring>

#include "console/console.h"
#include "explorer/played_line.h"

const explorer_key_help explorer_help[] = {
    {"S H D C", "select a suit of the player to move"},
    {"A K Q J T 9-2", "play that rank (in the selected suit)"},
    {"Left Right", "select the previous or next legal card"},
    {"Up Down", "select a card of the previous or next suit"},
    {"Enter", "play the selected card"},
    {"U Backspace", "undo a card"},
    {"R", "redo a card"},
    {"< PgUp", "undo a whole trick"},
    {"> PgDn", "redo a whole trick"},
    {"Home End", "back to the start, on to the end of the line"},
    {"B", "play the best card for the side to move"},
    {"F", "play the rest of a best line"},
    {"L", "the game's own Play section as the line: R plays it card by card"},
    {"X", "next strain (NT S H D C)"},
    {"E", "next declarer (N E S W); the leader is on the left"},
    {"N P", "next or previous game of the file"},
    {"Ctrl-L", "draw the screen again"},
    {"? F1", "this help"},
    {"Esc", "quit"},
    {nullptr, nullptr},
};

// A first outside the list falls back to game 0, which open_game indexes unchecked: games must
// hold at least one game.
explorer_session::explorer_session(std::vector<explorer_game> games, int first, solver::engine* engine)
    : games_(std::move(games)), state_(engine) {
    open_game(first >= 0 && first < game_count() ? first : 0);
}

void explorer_session::open_game(int index) {
    game_ = index;
    state_.open(games_[index]);
    selected_card_ = -1;
}

// Not const: when the remembered card is gone from the values, or is -1 after a play, the first
// best card is stored as the new cursor. The index returned holds only until the values change.
int explorer_session::selected() {
    const std::vector<card_value>& values = state_.values();
    if (values.empty()) return -1;
    for (size_t i = 0; i < values.size(); i++)
        if (values[i].card == selected_card_) return static_cast<int>(i);
    // The first best card, where the cursor starts.
    for (size_t i = 0; i < values.size(); i++)
        if (values[i].best) {
            selected_card_ = values[i].card;
            return static_cast<int>(i);
        }
    return -1;
}

void explorer_session::play_card(int card) {
    if (!state_.play(card)) {
        message_ = card_name(card) + " cannot be played now";
        return;
    }
    selected_card_ = -1;
    // The card just played sits at at() - 1. A cost of -2 gives "SA cost 2 tricks"; at 0 the
    // message stays empty, as on_key left it.
    int cost = state_.cost_of(state_.at() - 1);
    if (cost < 0)
        message_ = card_name(card) + " cost " + std::to_string(-cost) + (cost == -1 ? " trick" : " tricks");
}

void explorer_session::play_best() {
    for (const card_value& v : state_.values())
        if (v.best) return play_card(v.card);
    message_ = "The play is over";
}

void explorer_session::select_suit(int suit) {
    for (const card_value& v : state_.values())
        if (v.card >> 4 == suit) {
            selected_card_ = v.card;
            return;
        }
    message_ = std::string("No legal card in ") + "SHDC"[suit];
}

// The cursor's suit goes first: with HK selected, 29 & ~15 is 16, and rank 12 makes it 28, HQ.
// Where that card is not legal, the rank is played from another suit only if exactly one legal
// card has it.
void explorer_session::play_rank(int rank) {
    const std::vector<card_value>& values = state_.values();
    int at = selected();
    if (at >= 0) {
        int card = (values[at].card & ~15) | rank;
        if (is_legal_card(state_.now(), card)) return play_card(card);
    }
    int found = -1, count = 0;
    for (const card_value& v : values)
        if ((v.card & 15) == rank) found = v.card, count++;
    if (count == 1) return play_card(found);
    message_ = count == 0 ? std::string("No legal card of rank ") + rank_symbol(rank) : "Select the suit first";
}

void explorer_session::move_selection(int step) {
    const std::vector<card_value>& values = state_.values();
    int at = selected();
    if (at < 0) return;
    int n = static_cast<int>(values.size());
    // Adding n keeps the left side from going negative: from index 0 among 5 cards, a step of -1
    // gives 4 % 5 = 4, the last card.
    selected_card_ = values[(at + step + n) % n].card;
}

void explorer_session::move_suit(int step) {
    const std::vector<card_value>& values = state_.values();
    int at = selected();
    if (at < 0) return;
    int suit = values[at].card >> 4;
    for (int k = 1; k <= 4; k++) {
        // The 8 outweighs the largest step back, -4, so the sum stays positive; from spades, -1
        // gives 7 & 3 = 3, clubs. At k = 4 the search is back at its own suit and takes the first
        // card there.
        int next = (suit + step * k + 8) & 3;
        for (const card_value& v : values)
            if (v.card >> 4 == next) {
                selected_card_ = v.card;
                return;
            }
    }
}

bool explorer_session::on_extended(int second) {
    switch (second) {
    case 75: move_selection(-1); break;
    case 77: move_selection(1); break;
    case 72: move_suit(-1); break;
    case 80: move_suit(1); break;
    case 73: state_.undo_trick(); break;
    case 81: state_.redo_trick(); break;
    case 71: state_.to_start(); break;
    case 79: state_.to_end(); break;
    case 59: help_ = true; break;
    default: message_ = "? shows the keys"; break;
    }
    return true;
}

bool explorer_session::on_letter(char key) {
    static const char ranks[] = "23456789TJQKA";
    // strchr also finds the terminating zero, hence the test for '\0'. Suits and ranks are taken
    // before the switch, so their letters cannot serve as commands there.
    if (key != '\0' && std::strchr("SHDC", key) != nullptr) {
        select_suit(static_cast<int>(std::strchr("SHDC", key) - "SHDC"));
        return true;
    }
    if (key != '\0' && std::strchr(ranks, key) != nullptr) {
        if (state_.finished()) message_ = "The play is over";
        else play_rank(static_cast<int>(std::strchr(ranks, key) - ranks) + 2);
        return true;
    }
    switch (key) {
    case 27: return false;
    case 13: if (selected() >= 0) play_card(state_.values()[selected()].card); break;
    case 'U': case 8: if (!state_.undo()) message_ = "Nothing to undo"; break;
    case 'R': if (!state_.redo()) message_ = "Nothing to redo"; break;
    case '<': state_.undo_trick(); break;
    case '>': state_.redo_trick(); break;
    case 'B': play_best(); break;
    case 'F': state_.play_best_line(); break;
    case 'L': {
        const char* reason = state_.load_game_play();
        message_ = reason == nullptr ? "The game's play: R plays it card by card" : std::string("No replay: ") + reason;
        break;
    }
    // Strain 4 is notrump, so the cycle runs 4, 0, 1, 2, 3, as the help lists it.
    case 'X': state_.set_strain((state_.strain() + 1) % 5); break;
    case 'E': state_.set_declarer((state_.declarer() + 1) & 3); break;
    case 'N':
        if (game_ + 1 < game_count()) open_game(game_ + 1);
        else message_ = "This is the last game";
        break;
    case 'P':
        if (game_ > 0) open_game(game_ - 1);
        else message_ = "This is the first game";
        break;
    case '?': help_ = true; break;
    default: message_ = "? shows the keys"; break;
    }
    return true;
}

bool explorer_session::on_key(int key, int second) {
    message_.clear();
    if (help_) {  // any key leaves the help page
        // Esc ends up here too, so it closes the page and not the program.
        help_ = false;
        return true;
    }
    if (key == 0) return on_extended(second);
    return on_letter(upcase(static_cast<char>(key)));
}
