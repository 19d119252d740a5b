#include "program/batch_input.h"

#include <string>

#include "deal/hand_text.h"
#include "explorer/played_line.h"
#include "program/batch_input_lines.h"
#include "search/exact_line.h"

// Where a game names no declarer or no contract, or names it "?" or "", or
// was passed out.
static const char* missing_reason(pbn_value value, const char* absent, const char* unknown, const char* empty) {
    switch (value) {
    case pbn_value::unknown: return unknown;
    case pbn_value::empty: return empty;
    case pbn_value::passed_out: return "game_passed_out";
    default: return absent;
    }
}

// The leader and the trumps of a PBN game: its tags, else the options; the
// table needs neither.
static const char* complete_game(const pbn_item& game, const batch_options& options, case_deal* deal) {
    *static_cast<deal_setup*>(deal) = game.deal;
    deal->goal_ns = deal->goal_ew = 0;
    deal->leader = 0;
    deal->trumps = -1;
    if (options.mode == batch_mode::table) return nullptr;
    if (game.declarer_is == pbn_value::bad) return "bad_declarer_tag";
    if (game.contract_is == pbn_value::bad) return "bad_contract_tag";
    const char* fault = nullptr;
    if (game.declarer_is == pbn_value::given) deal->leader = (game.declarer + 1) & 3;
    else if (options.leader >= 0) deal->leader = options.leader;
    else fault = missing_reason(game.declarer_is, "no_declarer", "declarer_unknown", "declarer_empty");
    if (game.contract_is == pbn_value::given) deal->trumps = game.strain == 4 ? -1 : 16 * game.strain;
    else if (options.trumps >= -1) deal->trumps = options.trumps;
    else if (fault == nullptr) fault = missing_reason(game.contract_is, "no_contract", "contract_unknown", "contract_empty");
    // A passed-out game's empty Declarer is no fault of its own.
    if (fault != nullptr && game.contract_is == pbn_value::passed_out) return "game_passed_out";
    return fault;
}

// A file name as one value: blanks, control characters and '%' as %XX.
static std::string as_value(const std::string& name) {
    std::string text;
    for (unsigned char ch : name) {
        if (ch > ' ' && ch != '%' && ch != 0x7f) {
            text.push_back(static_cast<char>(ch));
            continue;
        }
        static const char hex[] = "0123456789ABCDEF";
        text += {'%', hex[ch >> 4], hex[ch & 15]};
    }
    return text;
}

std::string error_line(const batch_job& job) {
    std::string line = "error=" + std::string(job.error);
    if (job.card != 0) line += " card=" + card_text(job.card);
    if (job.input != nullptr) line += " input_file=" + as_value(*job.input);
    return line + " input_line=" + std::to_string(job.line);
}

batch_job batch_input::job_at(int line) const {
    batch_job job{};
    job.line = line;
    job.input = name_;
    return job;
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
        batch_job job = job_at(game.line);
        job.error = game.error;
        job.card = game.card;
        if (job.error == nullptr) job.error = complete_game(game, options_, &job.deal);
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
    if (text.find('\0') != std::string_view::npos) {
        pbn_.refuse(line_, "nul_byte");
        take_games(out);
        return;
    }
    if (options_.mode == batch_mode::play) plays_.feed(text, line_);
    pbn_reader::fed fed = pbn_.feed(text, line_);
    take_games(out);
    if (fed == pbn_reader::fed::taken) return;
    batch_job job = job_at(line_);
    const case_goals goals = options_.mode == batch_mode::report ? case_goals::checked : case_goals::ignored;
    case_read read = read_case_line(text, &job.deal, &job.error, goals, &job.card);
    if (read == case_read::skip) return;
    if (read == case_read::ok) job.error = options_.mode == batch_mode::play ? "no_play_section" : nullptr;
    out->push_back(job);
}

void batch_input::feed_too_long(std::vector<batch_job>* out) {
    pbn_.refuse(++line_, "line_too_long");
    take_games(out);
}

void batch_input::finish(std::vector<batch_job>* out) {
    plays_.finish();
    pbn_.finish();
    take_games(out);
}

int batch_input::read_all(int fd, const std::function<void(const batch_job&)>& add) {
    input_lines lines(fd);
    std::vector<batch_job> found;
    for (;;) {
        std::string_view text;
        input_lines::got got = lines.next(&text);
        if (got == input_lines::got::end) break;
        if (got == input_lines::got::too_long) feed_too_long(&found);
        else feed(text, &found);
        for (const batch_job& job : found) add(job);
        found.clear();
    }
    finish(&found);
    for (const batch_job& job : found) add(job);
    return lines.error();
}
