// The explorer in process: the Play section's reading and its order of play,
// the exploration's moves and values against counts of the positions, the
// keys of the session on the scripted key source with the screen they leave,
// and the sources named on the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "deal/pbn_play.h"
#include "deal/seeded_random.h"
#include "explorer/exploration.h"
#include "explorer/explorer_screen.h"
#include "explorer/explorer_sources.h"
#include "explorer/played_line.h"
#include "dialogue_support.h"
#include "explorer_support.h"
#include "solver_support.h"

namespace {

solver::engine& test_engine() {
    static solver::engine engine(std::size_t{32} << 20);
    return engine;
}

// North S AK H A, East S Q H K D A, South S J C AK, West H Q D K C Q.
const char small_deal[] = "N:AK.A.. Q.K.A. J...AK .Q.K.Q";
// A full deal with a Play section of two tricks; East wins the first with
// the Ace of Hearts and leads the second.
const char two_games[] =
    "[Board \"1\"]\n"
    "[Dealer \"N\"]\n"
    "[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQ2.T98.A76.K54 J87.AQ5.J82.QJ72 T965.K76.KQ3.A98 43.J432.T954.T63\"]\n"
    "[Declarer \"S\"]\n"
    "[Contract \"3NT\"]\n"
    "[Play \"W\"]\n"
    "H2 HT HA H6 {East wins} ; a comment\n"
    "S4 =1= SQ! S7 $2 S5\n"
    "*\n"
    "[Board \"2\"]\n"
    "[Deal \"E:AKQ2.T98.A76.K54 J87.AQ5.J82.QJ72 T965.K76.KQ3.A98 43.J432.T954.T63\"]\n"
    "[Declarer \"W\"]\n"
    "[Contract \"4SX\"]\n";

explorer_game game_of(const char* deal, int declarer, int strain) {
    explorer_game game;
    EXPECT_EQ(game_from_deal_text(deal, &game), nullptr);
    game.declarer = declarer;
    game.strain = strain;
    return game;
}

int card(const char* text) { return pbn_play_card(text); }

std::vector<int> cards(std::initializer_list<const char*> texts) {
    std::vector<int> out;
    for (const char* text : texts) out.push_back(card(text));
    return out;
}

// ---- The Play section ----

TEST(PbnPlay, ThePlaySectionOfEachGameByItsDealLine) {
    std::vector<pbn_play_game> games = read_pbn_plays(two_games);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].deal_line, 4);
    EXPECT_TRUE(games[0].has_play);
    EXPECT_EQ(games[0].play_leader, 3);
    // Commentary, the ';' comment, the note and the annotations are no cards.
    EXPECT_EQ(games[0].play, (std::vector<std::string>{"H2", "HT", "HA", "H6", "S4", "SQ", "S7", "S5", "*"}));
    // The second Board tag starts the second game without a blank line.
    EXPECT_EQ(games[1].deal_line, 12);
    EXPECT_FALSE(games[1].has_play);
    EXPECT_TRUE(games[1].play.empty());
}

// The section's cards whatever surrounds them.
TEST(PbnPlay, TheCardsOfASectionAmongCommentaryNotesAndOtherSections) {
    const std::string deal = "[Deal \"N:AK.A.. Q.K.A. J...AK .Q.K.Q\"]\n";
    struct { std::string text; std::vector<std::string> cards; } cases[] = {
        {"[Play \"W\"]\nhq ha {over\ntwo lines} hk ck\n", {"HQ", "HA", "HK", "CK"}},
        {"[Play \"W\"]\n% a line of its own\nHQ HA ; the rest is comment HK\nHK CK\n", {"HQ", "HA", "HK", "CK"}},
        {"[Play \"W\"]\nHQ?! $4 =2= HA ^R HK CK\n", {"HQ", "HA", "HK", "CK"}},
        {"[Play \"W\"]\nHQ HA HK CK\n[Note \"1:a note\"]\nSA SQ\n", {"HQ", "HA", "HK", "CK"}},
        {"[Auction \"N\"]\n1NT Pass\n[Play \"W\"]\nHQ - - -\n*\n", {"HQ", "-", "-", "-", "*"}},
        {"[Play \"W\"] HQ HA\nHK CK\n", {"HQ", "HA", "HK", "CK"}},
    };
    for (const auto& c : cases) {
        std::vector<pbn_play_game> games = read_pbn_plays(deal + c.text + "\n" + deal);
        ASSERT_EQ(games.size(), 2u) << c.text;
        EXPECT_EQ(games[0].play, c.cards) << c.text;
        EXPECT_FALSE(games[1].has_play) << c.text;
    }
}

TEST(PbnPlay, CardTokens) {
    struct { const char* token; int card; } cases[] = {
        {"SA", 14}, {"h7", 16 + 7}, {"D10", 32 + 10}, {"CT", 48 + 10}, {"C2", 48 + 2},
        {"S1", -1}, {"X2", -1}, {"S", -1}, {"SAK", -1}, {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(pbn_play_card(c.token), c.card) << c.token;
}

TEST(PlayedLine, TheRowsArePlayedFromEachTricksWinner) {
    explorer_game game = games_from_pbn(two_games, nullptr)[0];
    exploration state(&test_engine());
    state.open(game);
    std::vector<int> line;
    ASSERT_EQ(played_cards(state.start(), game.play_leader, game.play, &line), nullptr);
    EXPECT_EQ(line, cards({"H2", "HT", "HA", "H6", "S7", "S5", "S4", "SQ"}));
}

TEST(PlayedLine, APlaySectionThatDoesNotMatchTheDealIsRefused) {
    explorer_game game = games_from_pbn(two_games, nullptr)[0];
    exploration state(&test_engine());
    state.open(game);
    struct { int leader; std::vector<std::string> section; const char* reason; size_t played; } cases[] = {
        {3, {"H2", "HT", "HA", "S2"}, "illegal_play_card", 3},   // South revokes: holds hearts
        {3, {"H2", "HT", "HA", "HQ"}, "illegal_play_card", 3},   // not South's card
        {3, {"H2", "XX", "HA", "H6"}, "bad_play_card", 1},
        {0, {"HT", "HA", "H6", "H2"}, "play_leader_not_on_lead", 0},
        {-1, {"H2"}, "no_play_leader", 0},
        {3, {"H2", "HT", "-", "-"}, nullptr, 2},                 // a card not played ends the line
        {3, {"H2", "HT", "HA"}, nullptr, 3},                     // a last row cut short
        {3, {"H2", "HT", "HA", "H6", "*", "S4"}, nullptr, 4},
    };
    for (const auto& c : cases) {
        std::vector<int> line;
        const char* reason = played_cards(state.start(), c.leader, c.section, &line);
        EXPECT_STREQ(reason == nullptr ? "" : reason, c.reason == nullptr ? "" : c.reason) << c.section.back();
        if (c.reason == nullptr) {
            EXPECT_EQ(line.size(), c.played) << c.section.back();
        }
    }
}

// ---- The exploration ----

// Lines of best and other cards through full deals: every legal card's
// value agrees with a count, by an engine of its own, of the position after
// it; the legal cards are those the rules give; the best result at the
// start is the reference's.
TEST(Exploration, CardValuesAgreeWithACountOfThePositionAfterEachCard) {
    solver::engine counter(std::size_t{32} << 20);
    exploration state(&test_engine());
    seeded_random random{7};
    int positions = 0;
    for (const reference_game& reference : reference_full_games(4)) {
        const explorer_game& game = reference.game;
        int north = reference.north;
        state.open(game);
        bool ns = (game.declarer & 1) == 0;
        EXPECT_EQ(state.best_tricks(), ns ? north : 13 - north);
        while (!state.finished()) {
            const solver::position& p = state.now();
            int legal_array[13];
            int n = legal_cards(p, legal_array);
            std::vector<int> legal(legal_array, legal_array + n);
            const std::vector<card_value>& values = state.values();
            std::vector<int> listed;
            int best = -1;
            for (const card_value& v : values) {
                listed.push_back(v.card);
                int count = counter.ns_tricks(solver::after_card(p, v.card));
                ASSERT_EQ(v.tricks, ns ? count : 13 - count) << card_text(v.card) << " at card " << state.at();
                bool declarer_moves = (state.to_move() & 1) == (game.declarer & 1);
                if (best < 0 || (declarer_moves ? v.tricks > best : v.tricks < best)) best = v.tricks;
            }
            for (const card_value& v : values) EXPECT_EQ(v.best, v.tricks == best);
            std::sort(listed.begin(), listed.end());
            std::sort(legal.begin(), legal.end());
            ASSERT_EQ(listed, legal);
            positions++;
            if (random.below(3) < 2) ASSERT_TRUE(state.play_best());
            else ASSERT_TRUE(state.play(values[random.below(static_cast<int>(values.size()))].card));
        }
    }
    EXPECT_EQ(positions, 4 * 52);
}

TEST(Exploration, UndoRedoAndWholeTricks) {
    exploration state(&test_engine());
    state.open(game_of(small_deal, 2, 4));
    state.play_best_line();
    EXPECT_TRUE(state.finished());
    EXPECT_EQ(state.at(), 12);
    EXPECT_EQ(state.declarer_won() + state.defence_won(), 3);
    struct { const char* step; int at; } steps[] = {
        {"undo", 11}, {"undo_trick", 8}, {"undo_trick", 4}, {"redo", 5}, {"redo_trick", 8},
        {"start", 0}, {"undo", 0}, {"redo_trick", 4}, {"end", 12}, {"redo", 12},
    };
    for (const auto& s : steps) {
        std::string step = s.step;
        if (step == "undo") state.undo();
        if (step == "redo") state.redo();
        if (step == "undo_trick") state.undo_trick();
        if (step == "redo_trick") state.redo_trick();
        if (step == "start") state.to_start();
        if (step == "end") state.to_end();
        EXPECT_EQ(state.at(), s.at) << step;
    }
    // A card other than the line's next one drops the rest of the line; the
    // same card keeps it.
    state.to_start();
    std::vector<int> line = state.line();
    ASSERT_TRUE(state.play(line[0]));
    EXPECT_EQ(state.line().size(), 12u);
    state.undo();
    int other = -1;
    for (const card_value& v : state.values())
        if (v.card != line[0]) other = v.card;
    ASSERT_TRUE(state.play(other));
    EXPECT_EQ(state.line(), std::vector<int>{other});
    EXPECT_FALSE(state.play(card("HQ")));  // West's, and West has played
    EXPECT_FALSE(state.redo());
}

TEST(Exploration, ANewStrainKeepsTheCardsStillLegalAndANewDeclarerMovesTheLead) {
    exploration state(&test_engine());
    state.open(game_of(small_deal, 2, 4));
    // West's Heart Queen, North's Ace, East's King; South holds no S2.
    for (const char* text : {"HQ", "HA", "HK", "S2"}) state.play(card(text));
    ASSERT_EQ(state.at(), 3);
    state.set_strain(0);       // spades: the same three cards stay legal
    EXPECT_EQ(state.at(), 3);
    EXPECT_EQ(state.strain(), 0);
    EXPECT_EQ(state.line().size(), 3u);
    state.set_declarer(1);     // East declares: South leads, West's Heart Queen is out
    EXPECT_EQ(state.at(), 0);
    EXPECT_TRUE(state.line().empty());
    EXPECT_EQ(state.to_move(), 2);
}

TEST(Exploration, ACardBelowBestPlayCostsItsSideTheDifference) {
    exploration state(&test_engine());
    state.open(game_of(small_deal, 2, 4));
    // West's Heart Queen gives North-South 3 tricks, the Diamond King 2:
    // the Queen costs the defence one trick.
    ASSERT_TRUE(state.play(card("HQ")));
    EXPECT_EQ(state.cost_of(0), -1);
    state.undo();
    ASSERT_TRUE(state.play(card("DK")));
    EXPECT_EQ(state.cost_of(0), 0);
}

TEST(Exploration, TheGamesOwnPlayIsLoadedAsTheLineToRedo) {
    std::vector<explorer_game> games = games_from_pbn(two_games, nullptr);
    exploration state(&test_engine());
    state.open(games[0]);
    ASSERT_EQ(state.load_game_play(), nullptr);
    EXPECT_EQ(state.at(), 0);
    EXPECT_EQ(state.line(), cards({"H2", "HT", "HA", "H6", "S7", "S5", "S4", "SQ"}));
    state.open(games[1]);
    EXPECT_STREQ(state.load_game_play(), "no_play_section");
    // Without a Declarer tag, the Play tag's leader has the declarer on his right.
    std::string text = two_games;
    text.erase(text.find("[Declarer \"S\"]\n"), 15);
    std::vector<explorer_game> without = games_from_pbn(text, nullptr);
    EXPECT_EQ(without[0].declarer, 2);
    text.replace(text.find("[Play \"W\"]"), 10, "[Play \"N\"]");
    EXPECT_EQ(games_from_pbn(text, nullptr)[0].declarer, 3);
}

// ---- The session's keys and the screen ----

struct keys_ran_out {};

// Runs the explorer on these keys until they run out; the screen is then
// the one drawn for the last of them.
void run_keys(explorer_session& session, const std::string& keys) {
    static std::string held;
    held = keys;
    console_use_script(held.c_str());
    console_on_end_of_input([] { throw keys_ran_out{}; });
    try {
        run_explorer(session);
    } catch (const keys_ran_out&) {
    }
    console_on_end_of_input(nullptr);
}

std::string row(int n) {
    std::string text = console_row(n);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ExplorerScreen, TheFirstScreenOfASmallDeal) {
    explorer_session session({game_of(small_deal, 2, 4)}, 0, &test_engine());
    run_keys(session, "");
    const std::string expected =
        "ddexplore  Deal\n"
        "No trumps, declarer South, West leads       Tricks won: declarer 0, defence 0\n"
        "\n"
        "                     North                               Tricks  NT  S  H  D  C\n"
        "                     S AK                                N        2  3  1  1  2\n"
        "                     H A                                 E        0  0  2  2  0\n"
        "                     D -                                 S        2  3  1  1  3\n"
        "                     C -                                 W        0  0  0  2  0\n"
        "\n"
        " West to play                          East              Par: full deals only\n"
        " S -                                   S Q\n"
        " H Q                                   H K               Card 0 of 0\n"
        " D K                                   D A               Lost against best play:\n"
        " C Q                                   C -                declarer 0, defence 0\n"
        "\n"
        "                     South\n"
        "                     S J\n"
        "                     H -\n"
        "                     D -\n"
        "                     C AK\n"
        "West to play: N-S tricks after each card, * keeps the best (2)\n"
        " HQ  [DK]  CQ\n"
        "  3    2*   3\n"
        "\n"
        "? help  Esc quit  U/R undo/redo  B best card  F best line  L replay  N/P game\n";
    EXPECT_EQ(console_screen_text(), expected);
    // The best card in reverse video, the others not.
    EXPECT_TRUE(console_highlighted(7, 22) && console_highlighted(8, 22));
    EXPECT_FALSE(console_highlighted(6, 22) || console_highlighted(9, 22));
    EXPECT_FALSE(console_highlighted(2, 22) || console_highlighted(3, 22) || console_highlighted(12, 22));
    // The cursor stands on the selected card.
    EXPECT_EQ(console_screen_row(), 22);
    EXPECT_EQ(console_screen_column(), 7);
}

TEST(ExplorerScreen, CardsByRankSuitAndCursorKeysWithUndo) {
    explorer_session session({game_of(small_deal, 2, 4)}, 0, &test_engine());
    // West holds two Queens and the cursor starts on the Diamond King: a
    // Queen alone asks for the suit.
    run_keys(session, "q");
    EXPECT_EQ(session.state().at(), 0);
    EXPECT_EQ(row(24), "Select the suit first");
    run_keys(session, "hq");
    EXPECT_EQ(session.state().line(), cards({"HQ"}));
    EXPECT_EQ(row(24), "HQ cost 1 trick");
    EXPECT_EQ(row(12).substr(18, 4), "HQ-1");
    EXPECT_EQ(row(14).substr(57), " declarer 0, defence 1");
    EXPECT_EQ(row(15).substr(58), "trick 1: West HQ -1");
    // Enter plays North's one legal card, and so do Right and Enter after an undo.
    run_keys(session, "\r");
    EXPECT_EQ(session.state().line(), cards({"HQ", "HA"}));
    run_keys(session, "u\x1b[C\r");
    EXPECT_EQ(session.state().line(), cards({"HQ", "HA"}));
    run_keys(session, "w");
    EXPECT_EQ(row(24), "? shows the keys");
    run_keys(session, "\x1b[H");  // Home
    EXPECT_EQ(session.state().at(), 0);
    run_keys(session, "\x1b[C\r");  // Right from the Diamond King: the Club Queen
    EXPECT_EQ(session.state().line(), cards({"CQ"}));
    run_keys(session, "bb");
    EXPECT_EQ(session.state().at(), 3);
    run_keys(session, "f");
    EXPECT_TRUE(session.state().finished());
    EXPECT_EQ(row(21), "The play is over: South's side took 3 tricks.");
    run_keys(session, "\x1b[5~");  // PgUp: back a trick
    EXPECT_EQ(session.state().at(), 8);
    run_keys(session, "<<>");
    EXPECT_EQ(session.state().at(), 4);
}

TEST(ExplorerScreen, StrainDeclarerAndHelp) {
    explorer_session session({game_of(small_deal, 2, 4)}, 0, &test_engine());
    run_keys(session, "x");
    EXPECT_EQ(row(2).substr(0, 34), "Spades, declarer South, West leads");
    run_keys(session, "e");
    EXPECT_EQ(row(2).substr(0, 34), "Spades, declarer West, North leads");
    EXPECT_EQ(row(21).substr(0, 23), "North to play: E-W tric");
    run_keys(session, "?");
    EXPECT_TRUE(session.help_shown());
    EXPECT_EQ(row(1), "ddexplore keys");
    EXPECT_NE(console_screen_text().find("play the rest of a best line"), std::string::npos);
    run_keys(session, "z");
    EXPECT_FALSE(session.help_shown());
    EXPECT_EQ(row(4).substr(0, 26), "                     North");
    EXPECT_TRUE(session.on_key('q', 0));  // a Queen, not the end
    EXPECT_FALSE(session.on_key(27, 0));
}

TEST(ExplorerScreen, GamesOfAFileInTurnAndTheirPlayReplayedCardByCard) {
    explorer_session session(games_from_pbn(two_games, nullptr), 0, &test_engine());
    run_keys(session, "");
    EXPECT_EQ(row(1), "ddexplore  Board 1 (1 of 2)  Dealer N  Vul None  Contract 3NT");
    // North-South make 10 tricks in no trumps, East-West no more than 4.
    EXPECT_EQ(row(10).substr(57), "Par NS +430");
    EXPECT_EQ(row(11).substr(57), "NS 3NT+1");
    run_keys(session, "lrrr");
    EXPECT_EQ(session.state().at(), 3);
    EXPECT_EQ(row(12).substr(0, 20), " H J43            H2");
    run_keys(session, "rrrrrr");
    EXPECT_EQ(session.state().at(), 8);
    EXPECT_EQ(row(24), "Nothing to redo");
    EXPECT_EQ(row(2).substr(44), "Tricks won: declarer 1, defence 1");
    run_keys(session, "n");
    EXPECT_EQ(row(1), "ddexplore  Board 2 (2 of 2)  Contract 4SX");
    // No Dealer or Vulnerable tag: board 2's, East dealing, North-South vulnerable.
    EXPECT_EQ(row(10).substr(57), "Par EW +430");
    EXPECT_EQ(row(2).substr(0, 34), "Spades, declarer West, North leads");
    run_keys(session, "nl");
    EXPECT_EQ(row(24), "No replay: no_play_section");
    run_keys(session, "pp");
    EXPECT_EQ(session.game_index(), 0);
    EXPECT_EQ(row(24), "This is the first game");
}

// Every key of the help page is described in the manual's KEYS section.
TEST(ExplorerHelp, EveryKeyIsInTheManualPage) {
    std::ifstream in(std::string(DD_TEST_DATA_DIR) + "/../../man/ddexplore.1");
    std::string text, line;
    bool in_keys = false;
    std::vector<std::string> described;
    while (std::getline(in, line)) {
        if (line.rfind(".SH", 0) == 0) in_keys = line == ".SH KEYS";
        if (!in_keys || (line.rfind(".B ", 0) != 0 && line.rfind(".BR ", 0) != 0)) continue;
        std::string word;
        for (char ch : line.substr(line.find(' ') + 1) + " ") {
            if (ch == ' ' || ch == ',' || ch == '"') {
                if (!word.empty()) described.push_back(word);
                word.clear();
            } else {
                word += ch;
            }
        }
    }
    ASSERT_FALSE(described.empty());
    for (int i = 0; explorer_help[i].keys != nullptr; i++) {
        std::string keys = std::string(explorer_help[i].keys) + " ";
        for (size_t start = 0, end; (end = keys.find(' ', start)) != std::string::npos; start = end + 1) {
            std::string key = keys.substr(start, end - start);
            if (key == "9-2") key = "9";
            EXPECT_NE(std::find(described.begin(), described.end(), key), described.end()) << key;
        }
    }
}

// ---- The command line ----

class ExplorerCommand : public dialogue_test::scratch_directory_test {
protected:
    void SetUp() override {
        scratch_directory_test::SetUp();
        std::ofstream("games.pbn") << two_games;
    }
    static explorer_command read(std::vector<const char*> args) {
        args.insert(args.begin(), "ddexplore");
        return read_explorer_command(static_cast<int>(args.size()), args.data());
    }
};

TEST_F(ExplorerCommand, EachSourceOfADeal) {
    explorer_command file = read({"games.pbn"});
    ASSERT_EQ(file.kind, explorer_command::run);
    EXPECT_EQ(file.games.size(), 2u);
    EXPECT_EQ(file.first, 0);
    EXPECT_EQ(file.note, "");
    // A game whose deal is bad is left out, and said so.
    std::ofstream("three.pbn") << two_games << "\n[Board \"3\"]\n[Deal \"N:AK.A.. Q.K.A. J...AK\"]\n";
    explorer_command three = read({"three.pbn"});
    ASSERT_EQ(three.kind, explorer_command::run);
    EXPECT_EQ(three.games.size(), 2u);
    EXPECT_EQ(three.note, "1 game of three.pbn left out: no valid deal");
    explorer_command board = read({"games.pbn", "--board", "2"});
    ASSERT_EQ(board.kind, explorer_command::run) << board.problem;
    EXPECT_EQ(board.first, 1);
    EXPECT_EQ(read({"--board=2", "games.pbn"}).first, 1);
    explorer_command deal = read({small_deal});
    ASSERT_EQ(deal.kind, explorer_command::run) << deal.problem;
    explorer_command hands = read({"AK.A..", "Q.K.A.", "J...AK", ".Q.K.Q"});
    ASSERT_EQ(hands.kind, explorer_command::run) << hands.problem;
    EXPECT_EQ(std::vector<signed char>(hands.games[0].deal.hands, hands.games[0].deal.hands + 52),
              std::vector<signed char>(deal.games[0].deal.hands, deal.games[0].deal.hands + 52));
    EXPECT_EQ(hands.games[0].deal.n_cards, 3);
    // The deal file when nothing is given: the counts and slots it holds.
    std::ofstream("D_D_HAND.DAT") << "1 1 0 0 0 0 0 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 0 "
                                     "3 0 0 0 0 0 0 0 0 0 0 0 0 4 0 0 0 0 0 0 0 0 0 0 0 0 ";
    explorer_command saved = read({});
    ASSERT_EQ(saved.kind, explorer_command::run) << saved.problem;
    EXPECT_EQ(saved.games[0].deal.n_cards, 1);
    EXPECT_EQ(saved.games[0].deal.hands[13], 2);
    EXPECT_EQ(read({"--help"}).kind, explorer_command::help);
    EXPECT_EQ(read({"--version"}).kind, explorer_command::version);
}

TEST_F(ExplorerCommand, WhatIsRefused) {
    std::ofstream("empty.pbn") << "% nothing\n";
    struct { std::vector<const char*> args; const char* problem; } cases[] = {
        {{}, "no deal given and no D_D_HAND.DAT to read"},
        {{"missing.pbn"}, "cannot read missing.pbn"},
        {{"/dev/zero"}, "/dev/zero is no regular file"},
        {{"."}, ". is no regular file"},
        {{"empty.pbn"}, "empty.pbn holds no PBN game with a valid deal"},
        {{"games.pbn", "--board", "9"}, "no board 9 in games.pbn"},
        {{"games.pbn", "--board"}, "--board needs a board number"},
        {{small_deal, "--board", "1"}, "--board goes with a PBN file"},
        {{"--fast"}, "unknown option --fast"},
        {{"N:AK.A.. Q.K.A. J...AK"}, "bad deal: "},
        {{"AK.A..", "Q.K.A.", "J...AK", ".Q.K."}, "bad hands: hands of different lengths"},
        {{"a", "b"}, "give a PBN file, a deal, or four hands"},
    };
    // The reason of a bad deal is the PBN reader's own: only its start is ours.
    for (const auto& c : cases) {
        explorer_command command = read(c.args);
        EXPECT_EQ(command.kind, explorer_command::usage_error) << c.problem;
        EXPECT_EQ(command.problem.substr(0, std::string(c.problem).size()), c.problem);
    }
}

}  // namespace
