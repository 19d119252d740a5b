// The Play section of a PBN game, the cards as played, which pbn_reader
// passes over. A game ends at a blank line, or at a Board or Deal tag it
// already has, as for pbn_reader; it is known by the line of its Deal tag.
//
//   [Play "W"]
//   SK S2 S3 SA
//   H4 H2 HA H3
//   *
//
// Each row of the section is a trick, its cards in the order of the players
// from the one the Play tag names, clockwise (not in the order they were
// played); "-" stands for a card not played, "*" ends the section.
// Commentary, notes ("=1="), annotations ("$2", "!", "?") and "^" marks
// are passed over. Reading is a pure function of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct pbn_play_game {
    int deal_line = 0;        // the line of the game's Deal tag
    bool has_play = false;    // the game has a Play tag
    int play_leader = -1;     // 0..3 from the Play tag, -1 without one (or a bad one)
    std::vector<std::string> play;  // the section's cards, "-" and "*" in row order, upper case
};

std::vector<pbn_play_game> read_pbn_plays(std::string_view text);

class pbn_play_reader {
public:
    // One line of input (without its line end), numbered line.
    void feed(std::string_view text, int line);
    void finish();
    // Moves the games complete so far, in input order, to out.
    void take(std::vector<pbn_play_game>* out);

private:
    void end_game();
    void on_tag(const std::string& name, const std::string& value, int line);
    void on_section_text(std::string_view text);

    bool in_game_ = false;
    bool in_play_ = false;       // section text belongs to the Play section
    bool has_board_ = false;
    bool in_commentary_ = false;
    pbn_play_game current_;
    std::vector<pbn_play_game> done_;
};

// A card of the Play section ("SA", "h7", "D10" too) as a solver card
// (suit * 16 + rank 2..14); -1 for anything else.
int pbn_play_card(std::string_view token);
