/*
 * Turns the command line into a list of games to explore, or into a reason to print.
 * read_explorer_command first sorts the arguments into options and words, then picks the source by
 * the number and shape of the words: none for the deal file, one for a deal text or a PBN file,
 * four for the hands. The game_from functions that can fail return nullptr on success and
 * otherwise a reason, which becomes a usage error. Players are numbered 0..3 for N E S W.
 */
#include "explorer/explorer_sources.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>

#include "deal/deal.h"
#include "deal/hand_text.h"
#include "deal/pbn.h"
#include "deal/pbn_play.h"
#include "dealfile/deal_file.h"

const char ddexplore_usage[] =
    "usage: ddexplore [FILE.pbn [--board N]]\n"
    "       ddexplore \"N:<hand> <hand> <hand> <hand>\"\n"
    "       ddexplore <north> <east> <south> <west>\n"
    "       ddexplore --help | --version\n"
    "Without a deal, the deal file D_D_HAND.DAT of the current directory.\n";

namespace {

// 67,108,864 bytes; the message that refuses a larger file spells out 64 MiB, so the two change
// together.
constexpr std::uintmax_t largest_pbn_file = std::uintmax_t{64} << 20;

int player_letter(const std::string& value) {
    if (value.size() != 1) return -1;
    const char* at = std::strchr("NESWnesw", value[0]);
    // The position modulo 4 joins the two cases: w is at 7, and 7 % 4 = 3, West. The zero
    // character is ruled out because strchr would find the string's end.
    return value[0] == '\0' || at == nullptr ? -1 : static_cast<int>(at - "NESWnesw") % 4;
}

}  // namespace

std::vector<explorer_game> games_from_pbn(std::string_view text, int* skipped) {
    // The text is read twice, for the deals and for the Play sections, and the line of the deal
    // joins the two results.
    std::map<int, pbn_play_game> extras;
    for (pbn_play_game& game : read_pbn_plays(text)) extras[game.deal_line] = std::move(game);
    std::vector<explorer_game> games;
    int bad = 0;
    for (const pbn_item& item : read_pbn(text)) {
        if (item.error != nullptr) {
            // A bad item counts as a lost game only where the Play reader saw a game on the same
            // line.
            if (extras.count(item.line) != 0) bad++;
            continue;
        }
        explorer_game game;
        game.deal = item.deal;
        if (item.declarer >= 0) game.declarer = item.declarer;
        if (item.strain >= 0) game.strain = item.strain;
        auto tag = [&item](const char* name) {
            const std::string* value = item.tag(name);
            return value == nullptr ? std::string() : *value;
        };
        // An untagged game is numbered among the games kept, so games left out before it do not
        // count.
        game.title = tag("Board").empty() ? "Game " + std::to_string(games.size() + 1) : "Board " + tag("Board");
        const std::string board = tag("Board");
        // At most six digits, so stoi can neither throw nor overflow; any other board text stays
        // in the title alone.
        if (!board.empty() && board.size() <= 6 && board.find_first_not_of("0123456789") == std::string::npos)
            game.board = std::stoi(board);
        game.dealer = tag("Dealer");
        game.vulnerable = tag("Vulnerable");
        game.contract = tag("Contract");
        const pbn_play_game& extra = extras[item.line];
        // Without a Declarer tag the Play tag's leader tells who declares.
        if (item.declarer < 0 && extra.play_leader >= 0) game.declarer = (extra.play_leader + 3) & 3;
        game.has_play = extra.has_play;
        game.play_leader = extra.play_leader;
        game.play = extra.play;
        games.push_back(game);
    }
    if (skipped != nullptr) *skipped = bad;
    return games;
}

const char* game_from_deal_text(std::string_view text, explorer_game* game) {
    *game = explorer_game{};
    game->title = "Deal";
    return read_pbn_deal(text, &game->deal);
}

const char* game_from_hands(const std::vector<std::string>& texts, explorer_game* game) {
    *game = explorer_game{};
    game->title = "Deal";
    // One set of flags serves all four hands, so each call sees what the earlier hands marked.
    bool used[64] = {};
    for (int p = 0; p < 4; p++) {
        int count = 0;
        const char* reason = read_hand_text(texts[p], &game->deal.hands[13 * p], used, &count);
        if (reason == nullptr && count > 13) reason = "a hand holds more than 13 cards";
        // North's count sets the length the other three must match.
        if (reason == nullptr && p > 0 && count != game->deal.n_cards) reason = "hands of different lengths";
        if (reason != nullptr) return reason;
        game->deal.n_cards = count;
    }
    return game->deal.n_cards == 0 ? "no cards" : nullptr;
}

explorer_game game_from_case(const case_deal& deal) {
    explorer_game game;
    game.title = "Deal";
    game.deal = deal;
    // The leader sits on the declarer's left: leader 0 (N) gives (0 + 3) & 3 = 3, declarer W.
    game.declarer = (deal.leader + 3) & 3;
    game.strain = deal.trumps < 0 ? 4 : deal.trumps >> 4;
    return game;
}

const char* game_from_deal_file(explorer_game* game) {
    *game = explorer_game{};
    game->title = deal_file_name;
    switch (read_file()) {
    case deal_file_status::ok: break;
    case deal_file_status::damaged: return "D_D_HAND.DAT holds no valid deal";
    case deal_file_status::not_regular: return "D_D_HAND.DAT is no regular file";
    default: return "no deal given and no D_D_HAND.DAT to read";
    }
    // read_file leaves its deal in the globals n_cards_per_hand and hands; the copy takes the
    // bytes of hands as they are, so both arrays need the same layout.
    game->deal.n_cards = n_cards_per_hand;
    std::memcpy(game->deal.hands, hands, sizeof hands);
    return nullptr;
}

explorer_command read_explorer_command(int argc, const char* const* argv) {
    explorer_command command;
    auto fail = [&command](const std::string& problem) {
        command.kind = explorer_command::usage_error;
        command.problem = problem;
        return command;
    };
    std::vector<std::string> words;
    std::string board;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            command.kind = explorer_command::help;
            return command;
        }
        if (arg == "--version") {
            command.kind = explorer_command::version;
            return command;
        }
        if (arg == "--board" || arg.rfind("--board=", 0) == 0) {
            if (arg == "--board" && i + 1 == argc) return fail("--board needs a board number");
            // substr(8) drops the eight characters of --board=; a repeated option overrides the
            // earlier one.
            board = arg == "--board" ? argv[++i] : arg.substr(8);
            if (board.empty()) return fail("--board needs a board number");
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return fail("unknown option " + arg);
        } else {
            words.push_back(arg);
        }
    }
    // A deal text needs a player letter, a colon and a dot, as in N:AK7.QJT2..96; any other single
    // word is taken as a file name.
    bool deal_text = words.size() == 1 && words[0].size() > 1 && words[0][1] == ':' &&
                     player_letter(words[0].substr(0, 1)) >= 0 && words[0].find('.') != std::string::npos;
    if (!board.empty() && (words.size() != 1 || deal_text)) return fail("--board goes with a PBN file");
    explorer_game game;
    if (words.empty()) {
        const char* reason = game_from_deal_file(&game);
        if (reason != nullptr) return fail(reason);
        command.games.push_back(game);
    } else if (words.size() == 4) {
        const char* reason = game_from_hands(words, &game);
        if (reason != nullptr) return fail(std::string("bad hands: ") + reason);
        command.games.push_back(game);
    } else if (deal_text) {
        const char* reason = game_from_deal_text(words[0], &game);
        if (reason != nullptr) return fail(std::string("bad deal: ") + reason);
        command.games.push_back(game);
    } else if (words.size() == 1) {
        // Only a regular file of a hand record's size: a device or a pipe
        // could give bytes for ever.
        std::error_code error;
        if (!std::filesystem::is_regular_file(words[0], error) && std::filesystem::exists(words[0], error))
            return fail(words[0] + " is no regular file");
        if (std::filesystem::is_regular_file(words[0], error) && std::filesystem::file_size(words[0], error) > largest_pbn_file)
            return fail(words[0] + " is too large for a PBN file (over 64 MiB)");
        std::ifstream in(words[0], std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file passes the two tests above, since it neither exists nor is regular, and
        // is caught here: a failed open sets the fail bit but not eof.
        if (!in && !in.eof()) return fail("cannot read " + words[0]);
        int skipped = 0;
        command.games = games_from_pbn(text, &skipped);
        if (command.games.empty()) return fail(words[0] + " holds no PBN game with a valid deal");
        if (skipped > 0) command.note = std::to_string(skipped) + (skipped == 1 ? " game" : " games") + " of " + words[0] +
                                        " left out: no valid deal";
        if (!board.empty()) {
            // -1 marks not found. Titles are compared as text, so --board 7 does not find a game
            // tagged 07, and of equal titles the first wins.
            command.first = -1;
            for (size_t k = 0; k < command.games.size() && command.first < 0; k++)
                if (command.games[k].title == "Board " + board) command.first = static_cast<int>(k);
            if (command.first < 0) return fail("no board " + board + " in " + words[0]);
        }
    } else {
        return fail("give a PBN file, a deal, or four hands");
    }
    return command;
}
