// The deals of one input, its lines in either form: case lines, and PBN
// games or single Deal tag lines (once a PBN tag has come, every line is read
// as PBN). Each gives a job: a deal to solve, or the error of a bad line or
// game; blank lines and comments give none. For --pbn the jobs carry the
// input's bytes too: each game's own, and between games the rest as text to
// write as it came.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "deal/board.h"
#include "deal/case_line.h"
#include "deal/pbn.h"
#include "deal/pbn_play.h"
#include "program/batch.h"

struct batch_job {
    int line;                  // the input line it comes from, from 1
    const char* error;         // a reason of one word; nullptr for a deal
    int card;                  // the card at fault for some errors, else 0
    const std::string* input;  // the input's name where the batch reads several, else nullptr
    case_deal deal;            // a PBN deal has goals 0 0
    int dealer;                // for the par: 0..3
    vulnerability vul;
    bool text_only;            // --pbn: text between games, no deal
    std::string text;          // --pbn: the bytes of the game, or of the text between games
    int declarer = -1;         // --play: the game's declarer
    std::vector<int> play;     // --play: the cards of its Play section in playing order
};

// The output line of a job that is an error, without its line end:
//   error=<reason> [card=<card>] [input_file=<name>] input_line=<n>
std::string error_line(const batch_job& job);

class batch_input {
public:
    // name, where given, is named in every error line; it must outlive the
    // jobs.
    batch_input(const batch_options& options, const std::string* name) : options_(options), name_(name) {}
    // The next line of the input, without its line end; ended when it had one.
    void feed(std::string_view text, std::vector<batch_job>* out, bool ended = true);
    // A line longer than the reader keeps.
    void feed_too_long(std::vector<batch_job>* out);
    // The end of the input.
    void finish(std::vector<batch_job>* out);
    // The whole input read from the file descriptor, each job given to add in
    // input order; returns the errno of a failed read, else 0.
    int read_all(int fd, const std::function<void(const batch_job&)>& add);
    // After finish: the line where a PBN commentary opened that took the rest
    // of the input, 0 when none did.
    int unclosed_commentary() const { return pbn_.unclosed_commentary(); }

private:
    void take_games(std::vector<batch_job>* out);
    batch_job job_at(int line) const;
    // --pbn: the bytes of the lines before line as one text job.
    void write_lines_before(int line, std::vector<batch_job>* out);

    const batch_options& options_;
    const std::string* name_;
    pbn_reader pbn_;
    pbn_play_reader plays_;  // --play only
    std::vector<pbn_play_game> games_played_;
    int line_ = 0;
    std::deque<std::string> lines_;  // --pbn: the lines not yet in a job, with their line ends
    int first_kept_ = 1;             // the number of the first of them
};
