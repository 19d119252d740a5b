#include "program/batch_input.h"

#include <string>

static bool needs_board(const batch_options& options) {
    return options.mode == batch_mode::par || options.mode == batch_mode::pbn;
}

// The dealer and the vulnerability of the par: a game's tags, else its
// Board number, else --dealer and --vul, else --board. game is nullptr for
// a case line; the job's deal is read.
static const char* board_of(const pbn_item* game, const batch_options& options, batch_job* job) {
    // Par scores the thirteen tricks of a whole deal.
    if (job->deal.n_cards != 13) return "not_a_full_deal";
    if (game != nullptr && game->bad_dealer) return "bad_dealer_tag";
    if (game != nullptr && game->bad_vulnerable) return "bad_vulnerable_tag";
    int board = game != nullptr && game->board > 0 ? game->board : 0;
    job->dealer = game != nullptr && game->dealer >= 0 ? game->dealer
                : board > 0                            ? board_dealer(board)
                : options.dealer >= 0                  ? options.dealer
                : options.board > 0                    ? board_dealer(options.board)
                                                       : -1;
    if (job->dealer < 0) return "no_dealer";
    if (game != nullptr && game->has_vulnerable) job->vul = game->vul;
    else if (board > 0) job->vul = board_vulnerability(board);
    else if (options.vul >= 0) job->vul = static_cast<vulnerability>(options.vul);
    else if (options.board > 0) job->vul = board_vulnerability(options.board);
    else return "no_vulnerability";
    return nullptr;
}

// The leader and the trumps of a PBN game: its tags, else the options; the
// table needs neither.
static const char* complete_game(const pbn_item& game, const batch_options& options, batch_job* job) {
    case_deal* deal = &job->deal;
    *static_cast<deal_setup*>(deal) = game.deal;
    deal->goal_ns = deal->goal_ew = 0;
    deal->leader = 0;
    deal->trumps = -1;
    if (needs_board(options)) return board_of(&game, options, job);
    if (options.mode == batch_mode::table) return nullptr;
    if (game.bad_declarer) return "bad Declarer tag";
    if (game.bad_contract) return "bad Contract tag";
    if (game.declarer >= 0) deal->leader = (game.declarer + 1) & 3;
    else if (options.leader >= 0) deal->leader = options.leader;
    else return "no leader: the game has no Declarer tag and no --leader was given";
    if (game.strain >= 0) deal->trumps = game.strain == 4 ? -1 : 16 * game.strain;
    else if (options.trumps >= -1) deal->trumps = options.trumps;
    else return "no trumps: the game has no Contract tag and no --trumps was given";
    return nullptr;
}

void batch_input::write_lines_before(int line, std::vector<batch_job>* out) {
    batch_job job{};
    job.text_only = true;
    for (; first_kept_ < line && !lines_.empty(); first_kept_++) {
        job.text += lines_.front();
        lines_.pop_front();
    }
    if (!job.text.empty()) out->push_back(std::move(job));
}

void batch_input::take_games(std::vector<batch_job>* out) {
    std::vector<pbn_item> games;
    pbn_.take(&games);
    for (const pbn_item& game : games) {
        batch_job job{};
        job.line = game.line;
        job.error = game.error != nullptr ? game.error : complete_game(game, options_, &job);
        if (options_.mode == batch_mode::pbn) {
            write_lines_before(game.first_line, out);
            for (; first_kept_ <= game.last_line && !lines_.empty(); first_kept_++) {
                job.text += lines_.front();
                lines_.pop_front();
            }
        }
        out->push_back(std::move(job));
    }
}

void batch_input::feed(std::string_view text, std::vector<batch_job>* out, bool ended) {
    line_++;
    if (options_.mode == batch_mode::pbn) lines_.push_back(std::string(text) + (ended ? "\n" : ""));
    // A byte order mark, as some editors start a UTF-8 file with.
    if (line_ == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    pbn_reader::fed fed = pbn_.feed(text, line_);
    take_games(out);
    if (options_.mode == batch_mode::pbn && !pbn_.in_game()) write_lines_before(line_ + 1, out);
    if (fed == pbn_reader::fed::taken) return;
    batch_job job{};
    job.line = line_;
    const std::string line(text);
    case_read read = read_case_line(line.c_str(), &job.deal, &job.error);
    if (read == case_read::skip) return;
    if (options_.mode == batch_mode::pbn) job.error = "not_pbn";
    else if (read == case_read::ok) job.error = needs_board(options_) ? board_of(nullptr, options_, &job) : nullptr;
    out->push_back(std::move(job));
}

void batch_input::finish(std::vector<batch_job>* out) {
    pbn_.finish();
    take_games(out);
    write_lines_before(line_ + 1, out);
}
