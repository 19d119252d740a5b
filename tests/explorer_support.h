// Shared by the explorer's tests: the full reference deals as games.
#pragma once

#include <string>
#include <vector>

#include "explorer/explorer_sources.h"
#include "search_support.h"

struct reference_game {
    explorer_game game;  // the declarer on the leader's right
    int north;           // North-South's tricks with best play
};

inline std::vector<reference_game> reference_full_games(size_t count) {
    std::vector<reference_game> games;
    for (const reference_case& line : read_reference("dd_full.txt")) {
        if (games.size() == count) break;
        case_deal deal;
        const char* reason = nullptr;
        EXPECT_EQ(read_case_line(line.text.c_str(), &deal, &reason), case_read::ok) << line.text;
        games.push_back({game_from_case(deal), std::stoi(line.expected.substr(line.expected.find("north=") + 6))});
    }
    return games;
}
