/*
 * Turns the lines of one input into jobs in input order. Each line that can be read goes first to
 * the PBN reader, and take_games turns what that reader has finished into jobs; only a line it
 * does not take is tried as a case line. A fault travels as the job's error, so a bad line or game
 * still has its place in the output. For --pbn the raw lines wait in lines_ until a game or a text
 * job claims them. finish must follow the last line, since the reader may still hold a game.
 */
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
    // Reached for an absent tag: complete_game deals with given and bad values before it asks for
    // a reason.
    default: return absent;
    }
}

static bool needs_board(const batch_options& options) {
    return options.mode == batch_mode::par || options.mode == batch_mode::pbn;
}

// A Board tag's number, 0 for none.
static int board_number(const std::string* tag) {
    if (tag == nullptr) return 0;
    std::string_view number = *tag;
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    // Six digits at most keep std::stoi within an int. " 12 " gives 12, while "12a", "-3" and
    // "1234567" count as no board, as does "0".
    if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    return std::stoi(std::string(number));
}

// The dealer and the vulnerability of the par: a game's tags, else its
// Board number, else --dealer and --vul, else --board. game is nullptr for
// a case line; the job's deal is read.
static const char* board_of(const pbn_item* game, const batch_options& options, batch_job* job) {
    // Par scores the thirteen tricks of a whole deal.
    if (job->deal.n_cards != 13) return "not_a_full_deal";
    const std::string* dealer_tag = game != nullptr ? game->tag("Dealer") : nullptr;
    const std::string* vul_tag = game != nullptr ? game->tag("Vulnerable") : nullptr;
    // An empty tag counts as absent and falls back to the next source, but a filled one that
    // cannot be read is an error, even where a Board number could have served.
    bool has_dealer = dealer_tag != nullptr && !dealer_tag->empty();
    bool has_vul = vul_tag != nullptr && !vul_tag->empty();
    int dealer = has_dealer ? player_of_text(*dealer_tag) : -1;
    if (has_dealer && dealer < 0) return "bad_dealer_tag";
    if (has_vul && !vulnerability_of_text(*vul_tag, &job->vul)) return "bad_vulnerable_tag";
    int board = game != nullptr ? board_number(game->tag("Board")) : 0;
    // Board 5 without a Dealer tag gives board_dealer(5) even when --dealer is set, and --dealer
    // in turn goes before --board.
    job->dealer = dealer >= 0           ? dealer
                : board > 0             ? board_dealer(board)
                : options.dealer >= 0   ? options.dealer
                : options.board > 0     ? board_dealer(options.board)
                                        : -1;
    if (job->dealer < 0) return "no_dealer";
    // The check of the tag above has already stored the vulnerability. It is chosen apart from the
    // dealer, so one may come from a tag and the other from the board.
    if (has_vul) return nullptr;
    if (board > 0) job->vul = board_vulnerability(board);
    else if (options.vul >= 0) job->vul = static_cast<vulnerability>(options.vul);
    else if (options.board > 0) job->vul = board_vulnerability(options.board);
    else return "no_vulnerability";
    return nullptr;
}

// The leader and the trumps of a PBN game: its tags, else the options; the
// table needs neither, the par the dealer and the vulnerability.
static const char* complete_game(const pbn_item& game, const batch_options& options, batch_job* job) {
    // The assignment fills only the deal_setup base. The values set after it are neutral ones,
    // which the table and the par modes keep.
    case_deal* deal = &job->deal;
    *static_cast<deal_setup*>(deal) = game.deal;
    deal->goal_ns = deal->goal_ew = 0;
    deal->leader = 0;
    deal->trumps = -1;
    // These modes leave before the Declarer and Contract tags are looked at, so a bad one there is
    // no error for them.
    if (needs_board(options)) return board_of(&game, options, job);
    if (options.mode == batch_mode::table) return nullptr;
    if (game.declarer_is == pbn_value::bad) return "bad_declarer_tag";
    if (game.contract_is == pbn_value::bad) return "bad_contract_tag";
    const char* fault = nullptr;
    // The leader sits after the declarer: South (2) gives 3, and West (3) wraps round to 0.
    if (game.declarer_is == pbn_value::given) deal->leader = (game.declarer + 1) & 3;
    else if (options.leader >= 0) deal->leader = options.leader;
    else fault = missing_reason(game.declarer_is, "no_declarer", "declarer_unknown", "declarer_empty");
    // Strain 4 is no trumps, written -1; the others become the suit part of a card code, so hearts
    // (1) give 16. When both tags are missing, the declarer's fault is the one kept.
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
    // The bytes are taken as unsigned, so those of UTF-8 letters lie above the blank and pass
    // unchanged. "a b%" becomes "a%20b%25".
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
    // job.error must be set here, as a std::string cannot be made from a null pointer.
    std::string line = "error=" + std::string(job.error);
    if (job.card != 0) line += " card=" + card_text(job.card);
    if (job.input != nullptr) line += " input_file=" + as_value(*job.input);
    return line + " input_line=" + std::to_string(job.line);
}

batch_job batch_input::job_at(int line) const {
    // The empty braces leave error null and card 0, which callers read as "no fault so far".
    batch_job job{};
    job.line = line;
    job.input = name_;
    return job;
}

void batch_input::write_lines_before(int line, std::vector<batch_job>* out) {
    batch_job job = job_at(0);
    job.text_only = true;
    for (; first_kept_ < line && !lines_.empty(); first_kept_++) {
        job.text += lines_.front();
        lines_.pop_front();
    }
    if (!job.text.empty()) out->push_back(std::move(job));
}

// The game's Play section in playing order, for --play.
static const char* complete_play(const pbn_item& game, std::vector<pbn_play_game>* sections, batch_job* job) {
    const pbn_play_game* section = nullptr;
    // A section belongs to the game whose line equals its deal_line.
    for (const pbn_play_game& found : *sections)
        if (found.deal_line == game.line) section = &found;
    if (section == nullptr || !section->has_play) return "no_play_section";
    // Taken back from the leader, not from the tag, so it also holds where --leader supplied the
    // leader: leader 0 gives declarer 3.
    job->declarer = (job->deal.leader + 3) & 3;
    return played_cards(engine_position(job->deal), section->play_leader, section->play, &job->play);
}

void batch_input::take_games(std::vector<batch_job>* out) {
    std::vector<pbn_item> games;
    pbn_.take(&games);
    if (options_.mode == batch_mode::play && !games.empty()) plays_.take(&games_played_);
    for (const pbn_item& game : games) {
        batch_job job = job_at(game.line);
        // The reader's own error comes first; each later check runs only while there is none, so
        // the first reason found is reported.
        job.error = game.error;
        job.card = game.card;
        if (job.error == nullptr) job.error = complete_game(game, options_, &job);
        if (job.error == nullptr && options_.mode == batch_mode::play)
            job.error = complete_play(game, &games_played_, &job);
        if (options_.mode == batch_mode::pbn && game.last_line > 0) {
            write_lines_before(game.first_line, out);
            for (; first_kept_ <= game.last_line && !lines_.empty(); first_kept_++) {
                job.text += lines_.front();
                lines_.pop_front();
            }
        }
        out->push_back(std::move(job));
    }
    // Outside a game the lines kept are text between games.
    if (options_.mode == batch_mode::pbn && !pbn_.holds_game()) write_lines_before(line_ + 1, out);
    // Sections of games already given out are no longer looked for.
    if (!games.empty())
        std::erase_if(games_played_, [&](const pbn_play_game& section) { return section.deal_line <= games.back().line; });
}

void batch_input::feed(std::string_view text, std::vector<batch_job>* out, bool ended) {
    line_++;
    // Kept before the byte order mark is cut and before any check, so the bytes can be written
    // back as they came. It must also precede take_games, which may claim this very line.
    if (options_.mode == batch_mode::pbn) lines_.push_back(std::string(text) + (ended ? "\n" : ""));
    // A byte order mark, as some editors start a UTF-8 file with.
    if (line_ == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.find('\0') != std::string_view::npos) {
        pbn_.refuse(line_, "nul_byte");
        take_games(out);
        return;
    }
    // plays_ gets the line before pbn_, so it has seen it too when take_games asks for the
    // sections.
    if (options_.mode == batch_mode::play) plays_.feed(text, line_);
    pbn_reader::fed fed = pbn_.feed(text, line_);
    // Called even when the reader did not take the line, so that earlier games and text come out
    // before this line's own job.
    take_games(out);
    if (fed == pbn_reader::fed::taken) return;
    batch_job job = job_at(line_);
    const case_goals goals = options_.mode == batch_mode::report ? case_goals::checked : case_goals::ignored;
    case_read read = read_case_line(text, &job.deal, &job.error, goals, &job.card);
    if (read == case_read::skip) return;
    // In --pbn any case line is an error, readable or not. For the other modes a line that could
    // not be read keeps the reason read_case_line gave.
    if (options_.mode == batch_mode::pbn) job.error = "not_pbn";
    else if (read == case_read::ok && options_.mode == batch_mode::play) job.error = "no_play_section";
    else if (read == case_read::ok) job.error = needs_board(options_) ? board_of(nullptr, options_, &job) : nullptr;
    out->push_back(job);
}

// Counts the line and keeps an entry for it as feed does, so that first_kept_ still matches the
// front of lines_.
void batch_input::feed_too_long(std::vector<batch_job>* out) {
    // --pbn cannot write back what was not kept: the line stays empty.
    if (options_.mode == batch_mode::pbn) lines_.emplace_back();
    pbn_.refuse(++line_, "line_too_long");
    take_games(out);
}

void batch_input::finish(std::vector<batch_job>* out) {
    // plays_ is closed before take_games, which looks up the last game's section in it.
    plays_.finish();
    pbn_.finish();
    take_games(out);
}

int batch_input::read_all(int fd, const std::function<void(const batch_job&)>& add) {
    input_lines lines(fd);
    std::vector<batch_job> found;
    for (;;) {
        std::string_view text;
        bool ended = true;
        input_lines::got got = lines.next(&text, &ended);
        if (got == input_lines::got::end) break;
        if (got == input_lines::got::too_long) feed_too_long(&found);
        else feed(text, &found, ended);
        for (const batch_job& job : found) add(job);
        found.clear();
    }
    // A failed read ends the loop as the end of the input does, so what was read before it still
    // gives its jobs; only the return value tells the two apart.
    finish(&found);
    for (const batch_job& job : found) add(job);
    return lines.error();
}
