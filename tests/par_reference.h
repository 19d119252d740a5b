// The par reference deals (tests/data/reference/par.txt), each with its
// board, dealer, vulnerability, table and par in this program's notation.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "deal/par.h"

// One deal line of the reference file. The rows and columns of tricks are in the order find_par
// takes, so the table goes to it unchanged, and par is already in par_text's notation, so a test
// compares two strings.
struct par_reference {
    std::string hands;  // the four hands, North first
    int board;
    int dealer;
    vulnerability vul;
    int tricks[5][4];  // S H D C NT, each declarers N E S W
    std::string par;   // "<score> <contracts>" as par_text gives it
};

// "<score> <contracts>" with contracts "NS:4SX-1;EW:3NT=" or "Pass".
inline std::string par_text(const int (&tricks)[5][4], int dealer, vulnerability vul) {
    par_result par = find_par(tricks, dealer, vul);
    return std::to_string(par.score) + " " + par_contracts_text(par, ':', ";");
}

// The reference's contract "4Sx-NS-1" as "NS:4SX-1", "3N-EW" as "EW:3NT=".
inline std::string reference_contract(const std::string& text) {
    // The first dash ends the bid; a second one, as in "4Sx-NS-1", is the sign of the undertricks.
    // There bid is "4Sx" and rest is "NS-1".
    size_t dash = text.find('-');
    std::string bid = text.substr(0, dash);
    std::string rest = text.substr(dash + 1);
    size_t sign = rest.find_first_of("+-");
    std::string seats = rest.substr(0, sign);
    // No sign after the seats means the contract is just made: "EW" gives "=", while "NS-1" gives
    // "-1".
    std::string result = sign == std::string::npos ? "=" : rest.substr(sign);
    std::string converted = seats + ":" + bid.substr(0, 1) + (bid[1] == 'N' ? "NT" : bid.substr(1, 1));
    if (bid.back() == 'x') converted.push_back('X');
    return converted + result;
}

inline std::string reference_contracts(const std::string& list) {
    if (list == "pass") return "Pass";
    std::string converted;
    std::istringstream in(list);
    for (std::string one; std::getline(in, one, ',');) {
        if (!converted.empty()) converted.push_back(';');
        converted += reference_contract(one);
    }
    return converted;
}

// The blank before the name and the "=" after it keep a short name from matching inside a longer
// one. A field missing from the line gives an empty string.
inline std::string reference_field(const std::string& line, const std::string& name) {
    size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return {};
    // Skips the blank, the name and the "="; the value then runs to the next blank or the end of
    // the line.
    at += name.size() + 2;
    return line.substr(at, line.find(' ', at) - at);
}

inline std::vector<par_reference> read_par_reference() {
    std::vector<par_reference> deals;
    std::ifstream in(std::string(DD_REFERENCE_DIR) + "/par.txt");
    EXPECT_TRUE(in) << "no par.txt";
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Zeroed, so that a result the table field leaves out counts as 0 tricks.
        par_reference deal{};
        // The hands stand before the '|', after four fields not needed here; the named fields are
        // looked up in the whole line.
        std::istringstream fields(line.substr(0, line.find('|')));
        std::string skipped;
        for (int i = 0; i < 4; i++) fields >> skipped;
        for (int p = 0; p < 4; p++) {
            std::string hand;
            fields >> hand;
            deal.hands += (p > 0 ? " " : "") + hand;
        }
        deal.board = std::stoi(reference_field(line, "board"));
        deal.dealer = static_cast<int>(std::string("NESW").find(reference_field(line, "dealer")));
        std::string vul = reference_field(line, "vul");
        deal.vul = vul == "NS" ? vulnerability::north_south : vul == "EW" ? vulnerability::east_west
                 : vul == "All" ? vulnerability::both : vulnerability::none;
        std::istringstream table(reference_field(line, "table"));
        for (std::string entry; std::getline(table, entry, ',');) {
            int strain = static_cast<int>(std::string("SHDCN").find(entry[0]));
            int declarer = static_cast<int>(std::string("NESW").find(entry[1]));
            // The first two characters are strain and declarer, the third is passed over, and the
            // number starts at the fourth. An 'N' in first place is no trumps, row 4; in second
            // place it is North, column 0.
            deal.tricks[strain][declarer] = std::stoi(entry.substr(3));
        }
        deal.par = reference_field(line, "par") + " " + reference_contracts(reference_field(line, "contracts"));
        deals.push_back(deal);
    }
    return deals;
}
