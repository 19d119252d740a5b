// ddsolve's batch: the deals of its inputs solved in one of four modes, on
// several threads, the lines written in input order.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

enum class batch_mode {
    report,  // the analyser's report: first tricks, count and line, with the goals
    count,   // the exact count by the engine
    table,   // the 20 results of declarers N E S W and strains NT S H D C
    cards,   // every card of the leader with its count
    par,     // the table, then the par score and contracts
    pbn,     // PBN games written back with the table and the par as tags
    play,    // every card of a PBN game's Play section with what it cost
};

struct batch_options {
    batch_mode mode = batch_mode::report;
    int jobs = 0;                    // deals solved at once; 0 for one per core
    bool times = true;               // each line ends in ms=<time>
    bool full_search = false;        // the report by the whole search, also where the exact count would do
    int progress = -1;               // the progress line: 1 always, 0 never, -1 where err is a terminal
    int leader = -1;                 // for PBN games without a Declarer tag: 0..3, -1 none
    int trumps = -2;                 // for PBN games without a Contract: suit code, -1 no trumps, -2 none
    int dealer = -1;                 // for deals without a Dealer tag or Board: 0..3, -1 none
    int vul = -1;                    // the same for the vulnerability: a vulnerability, -1 none
    int board = 0;                   // the board number of deals that give none; 0 none
    std::vector<std::string> files;  // "-" is standard input; none reads standard input
};

// Solves every deal of the inputs and writes one line per deal or bad line
// to out; inputs that cannot be read are named on err, and so is what stops
// the batch early: a write to out that fails, or no memory for one engine.
// Returns the exit status: 0 when all was good, else 1.
int run_batch(const batch_options& options, std::FILE* out, std::FILE* err);
