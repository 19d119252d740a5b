// Where the explorer's games come from: a PBN file's games in order, a PBN
// deal string, four hands in dot notation, or the analyser's deal file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "deal/case_line.h"
#include "explorer/exploration.h"

// The games of a PBN text, each with the tags a hand record shows and its
// Play section; games whose deal is bad are left out and counted in
// *skipped when asked.
std::vector<explorer_game> games_from_pbn(std::string_view text, int* skipped);

// One deal from a PBN Deal value ("N:AK7.QJT2..96 ...") or, with four
// texts, from the hands of North, East, South and West in dot notation.
// Returns a reason when they are no deal, else nullptr.
const char* game_from_deal_text(std::string_view text, explorer_game* game);
const char* game_from_hands(const std::vector<std::string>& texts, explorer_game* game);

// The deal of a case line: the declarer on the leader's right, the trumps
// its strain.
explorer_game game_from_case(const case_deal& deal);

// The deal of the deal file D_D_HAND.DAT in the current directory; a
// reason when there is none.
const char* game_from_deal_file(explorer_game* game);

// What the command line asks for.
struct explorer_command {
    enum kind_t { run, help, version, usage_error } kind = run;
    std::vector<explorer_game> games;
    int first = 0;        // the game shown first
    std::string problem;  // for a usage error, or a file that cannot be read
    std::string note;     // for the first screen: games of the file left out
};
explorer_command read_explorer_command(int argc, const char* const* argv);

extern const char ddexplore_usage[];
