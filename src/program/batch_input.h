// The deals of one input, its lines in either form: case lines, and PBN
// games or single Deal tag lines. Each gives a job: a deal to solve, or the
// error of a bad line; blank lines and comments give none. For --pbn the
// jobs carry the input's bytes too: each game's own, and between games the
// rest as text to write as it came.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "deal/board.h"
#include "deal/case_line.h"
#include "deal/pbn.h"
#include "program/batch.h"

struct batch_job {
    int line;           // the input line it comes from, from 1
    const char* error;  // nullptr for a deal
    case_deal deal;     // a PBN deal has goals 0 0
    int dealer;         // for the par: 0..3
    vulnerability vul;
    bool text_only;     // --pbn: text between games, no deal
    std::string text;   // --pbn: the bytes of the game, or of the text between games
};

class batch_input {
public:
    explicit batch_input(const batch_options& options) : options_(options) {}
    // The next line of the input, without its line end; ended when it had one.
    void feed(std::string_view text, std::vector<batch_job>* out, bool ended = true);
    // The end of the input.
    void finish(std::vector<batch_job>* out);

private:
    void take_games(std::vector<batch_job>* out);
    // --pbn: the bytes of the lines before line as one text job.
    void write_lines_before(int line, std::vector<batch_job>* out);

    const batch_options& options_;
    pbn_reader pbn_;
    int line_ = 0;
    std::deque<std::string> lines_;  // --pbn: the lines not yet in a job, with their line ends
    int first_kept_ = 1;             // the number of the first of them
};
