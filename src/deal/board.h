// The dealer and the vulnerability of a board: from their PBN tag values, or
// from the board's number by the rotation of duplicate play (board 1 North
// deals, nobody vulnerable; 16 boards a cycle).
#pragma once

#include <string_view>

enum class vulnerability { none, north_south, east_west, both };

// The side's vulnerability: side 0 North-South, 1 East-West.
bool is_vulnerable(vulnerability vul, int side);

// 0..3 for N E S W (either case), -1 for anything else.
int player_of_text(std::string_view text);
// "None", "Love" or "-"; "NS"; "EW"; "All" or "Both" (either case); false
// for anything else.
bool vulnerability_of_text(std::string_view text, vulnerability* vul);

// Board numbers from 1.
int board_dealer(int board);
vulnerability board_vulnerability(int board);
