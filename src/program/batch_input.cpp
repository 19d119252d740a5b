#include "program/batch_input.h"

#include <string>

#include "explorer/played_line.h"
#include "search/exact_line.h"

// The leader and the trumps of a PBN game: its tags, else the options; the
// table needs neither.
static const char* complete_game(const pbn_item& game, const batch_options& options, case_deal* deal) {
    *static_cast<deal_setup*>(deal) = game.deal;
    deal->goal_ns = deal->goal_ew = 0;
    deal->leader = 0;
    deal->trumps = -1;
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

// The game's Play section in playing order, for --play.
static const char* complete_play(const pbn_item& game, std::vector<pbn_play_game>* sections, batch_job* job) {
    const pbn_play_game* section = nullptr;
    for (const pbn_play_game& found : *sections)
        if (found.deal_line == game.line) section = &found;
    if (section == nullptr || !section->has_play) return "no_play_section";
    job->declarer = (job->deal.leader + 3) & 3;
    return played_cards(engine_position(job->deal), section->play_leader, section->play, &job->play);
}

void batch_input::take_games(std::vector<batch_job>* out) {
    std::vector<pbn_item> games;
    pbn_.take(&games);
    if (options_.mode == batch_mode::play && !games.empty()) plays_.take(&games_played_);
    for (const pbn_item& game : games) {
        batch_job job{};
        job.line = game.line;
        job.error = game.error != nullptr ? game.error : complete_game(game, options_, &job.deal);
        if (job.error == nullptr && options_.mode == batch_mode::play)
            job.error = complete_play(game, &games_played_, &job);
        out->push_back(job);
    }
    // Sections of games already given out are no longer looked for.
    if (!games.empty())
        std::erase_if(games_played_, [&](const pbn_play_game& section) { return section.deal_line <= games.back().line; });
}

void batch_input::feed(std::string_view text, std::vector<batch_job>* out) {
    line_++;
    // A byte order mark, as some editors start a UTF-8 file with.
    if (line_ == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (options_.mode == batch_mode::play) plays_.feed(text, line_);
    pbn_reader::fed fed = pbn_.feed(text, line_);
    take_games(out);
    if (fed == pbn_reader::fed::taken) return;
    batch_job job{};
    job.line = line_;
    const std::string line(text);
    case_read read = read_case_line(line.c_str(), &job.deal, &job.error);
    if (read == case_read::skip) return;
    if (read == case_read::ok) job.error = options_.mode == batch_mode::play ? "no_play_section" : nullptr;
    out->push_back(job);
}

void batch_input::finish(std::vector<batch_job>* out) {
    plays_.finish();
    pbn_.finish();
    take_games(out);
}
