// The engine's node signature: the nodes it visits over a fixed set of
// searches, the counts of the first full reference deals and the tables of
// the first few, each from a cleared table of the default size. A change
// to the search's order or cut-offs moves it; a change of form only
// (names, layout, speed) does not.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "deal/case_line.h"
#include "search/exact_line.h"
#include "solver/solver.h"

constexpr int signature_counts = 20;
constexpr int signature_tables = 1;

struct node_signature_result {
    std::uint64_t nodes = 0;
    std::uint64_t probes = 0;
    std::vector<int> counts;              // North-South's tricks, one a count
    std::vector<solver::deal_table> tables;
};

inline node_signature_result node_signature(const std::string& full_deals_file) {
    std::vector<solver::position> deals;
    std::ifstream in(full_deals_file);
    for (std::string line; deals.size() < signature_counts && std::getline(in, line);) {
        case_deal deal;
        const char* reason = nullptr;
        if (read_case_line(line.c_str(), &deal, &reason) == case_read::ok) deals.push_back(engine_position(deal));
    }
    node_signature_result out;
    if (deals.size() < signature_counts) return out;
    solver::engine engine;
    for (const solver::position& p : deals) {
        engine.clear();
        out.counts.push_back(engine.ns_tricks(p));
    }
    for (int k = 0; k < signature_tables; k++) {
        engine.clear();
        out.tables.push_back(engine.table(deals[static_cast<std::size_t>(k)]));
    }
    out.nodes = engine.stats().nodes;
    out.probes = engine.stats().probes;
    return out;
}
