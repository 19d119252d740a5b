/*
 * Turns text or a board number into dealer and vulnerability values, keeping no state between
 * calls. The text readers fold ASCII case first and report an unknown word through their return
 * value, while the number functions are plain modulo arithmetic.
 */
#include "deal/board.h"

#include <string>

bool is_vulnerable(vulnerability vul, int side) {
    return vul == vulnerability::both || vul == (side == 0 ? vulnerability::north_south : vulnerability::east_west);
}

static std::string upper_case(std::string_view text) {
    std::string upper;
    for (char ch : text) upper.push_back(ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch);
    return upper;
}

int player_of_text(std::string_view text) {
    std::string upper = upper_case(text);
    // The length test keeps upper[0] from being read on empty text. The position found is the
    // player number: "s" becomes 'S', at index 2.
    size_t at = upper.size() == 1 ? std::string_view("NESW").find(upper[0]) : std::string_view::npos;
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// On false, *vul keeps its former value.
bool vulnerability_of_text(std::string_view text, vulnerability* vul) {
    std::string upper = upper_case(text);
    if (upper == "NONE" || upper == "LOVE" || upper == "-") *vul = vulnerability::none;
    else if (upper == "NS") *vul = vulnerability::north_south;
    else if (upper == "EW") *vul = vulnerability::east_west;
    else if (upper == "ALL" || upper == "BOTH") *vul = vulnerability::both;
    else return false;
    return true;
}

int board_dealer(int board) { return (board - 1) % 4; }

vulnerability board_vulnerability(int board) {
    // Each row of four boards shifts the pattern by one.
    static const vulnerability cycle[16] = {
        vulnerability::none, vulnerability::north_south, vulnerability::east_west, vulnerability::both,
        vulnerability::north_south, vulnerability::east_west, vulnerability::both, vulnerability::none,
        vulnerability::east_west, vulnerability::both, vulnerability::none, vulnerability::north_south,
        vulnerability::both, vulnerability::none, vulnerability::north_south, vulnerability::east_west,
    };
    // The board must be at least 1 to index inside the table; board 18 gives index 1, the same as
    // board 2.
    return cycle[(board - 1) % 16];
}
