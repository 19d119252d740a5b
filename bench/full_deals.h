// The full deals of the reference data with their exact counts, read once.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "deal/case_line.h"

// Parses the reference file once, on the first call, into a static vector that later callers share
// by const reference, pairing each deal with the number after "north=" on its line.
struct reference_full_deal {
    case_deal deal;
    int north;
};

inline const std::vector<reference_full_deal>& reference_full_deals() {
    static const std::vector<reference_full_deal> deals = [] {
        std::vector<reference_full_deal> out;
        std::ifstream in(std::string(DD_REFERENCE_DIR) + "/dd_full.txt");
        std::string line;
        while (std::getline(in, line)) {
            case_deal deal;
            const char* reason = nullptr;
            // Skipped and refused lines are dropped, so positions in the vector count accepted
            // deals.
            if (read_case_line(line.c_str(), &deal, &reason) != case_read::ok) continue;
            out.push_back({deal, std::stoi(line.substr(line.find("north=") + 6))});
        }
        return out;
    }();
    return deals;
}
