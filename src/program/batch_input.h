// The deals of one input, its lines in either form: case lines, and PBN
// games or single Deal tag lines. Each gives a job: a deal to solve, or the
// error of a bad line; blank lines and comments give none.
#pragma once

#include <string_view>
#include <vector>

#include "deal/case_line.h"
#include "deal/pbn.h"
#include "deal/pbn_play.h"
#include "program/batch.h"

struct batch_job {
    int line;           // the input line it comes from, from 1
    const char* error;  // nullptr for a deal
    case_deal deal;     // a PBN deal has goals 0 0
    int declarer = -1;       // --play: the game's declarer
    std::vector<int> play;   // --play: the cards of its Play section in playing order
};

class batch_input {
public:
    explicit batch_input(const batch_options& options) : options_(options) {}
    // The next line of the input, without its line end.
    void feed(std::string_view text, std::vector<batch_job>* out);
    // The end of the input.
    void finish(std::vector<batch_job>* out);

private:
    void take_games(std::vector<batch_job>* out);

    const batch_options& options_;
    pbn_reader pbn_;
    pbn_play_reader plays_;  // --play only
    std::vector<pbn_play_game> games_played_;
    int line_ = 0;
};
