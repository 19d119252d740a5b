// ddsolve --play: the Play section of each PBN game analysed card by card,
// against the explorer's replay of the same lines, and its errors.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ddsolve_support.h"
#include "explorer_support.h"
#include "deal/case_line.h"
#include "deal/seeded_random.h"
#include "explorer/exploration.h"
#include "explorer/explorer_sources.h"
#include "explorer/played_line.h"

namespace {

// North S AK H A, East S Q H K D A, South S J C AK, West H Q D K C Q: West's
// Heart Queen gives North-South a trick the Diamond King would not.
const char small_game[] =
    "[Deal \"N:AK.A.. Q.K.A. J...AK .Q.K.Q\"]\n"
    "[Declarer \"S\"]\n"
    "[Contract \"1NT\"]\n"
    "[Play \"W\"]\n"
    "HQ HA HK CK\n"
    "DK SA SQ SJ\n"
    "CQ SK DA CA\n"
    "*\n";

// The rows of the input keep West in the first column, while the report follows the order of play.
// North wins the first trick with the Heart Ace and leads to the next, so the row DK SA SQ SJ
// comes out as SA, SQ, SJ, DK. The first card moves the best count from 2 to 3 tricks, hence
// HQ:-1, charged to the defence; no later card changes it.
TEST(DdsolvePlay, EachCardWithTheTricksAfterItAndItsCost) {
    ddsolve_run run = run_ddsolve_on("--play --no-time", small_game);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "declarer=S tricks=2 play=HQ:-1,HA:0,HK:0,CK:0,SA:0,SQ:0,SJ:0,DK:0,SK:0,DA:0,CA:0,CQ:0 "
              "after=3,3,3,3,3,3,3,3,3,3,3,3 declarer_cost=0 defence_cost=-1\n");
}

// Each faulty game is followed by a sound one, so a run has to print two lines: the error, then
// the report for small_game. One bad game is enough for exit status 1, yet it does not stop the
// batch.
TEST(DdsolvePlay, APlaySectionThatDoesNotMatchTheDealIsAnErrorAndTheBatchGoesOn) {
    const std::string deal = "[Deal \"N:AK.A.. Q.K.A. J...AK .Q.K.Q\"]\n[Declarer \"S\"]\n[Contract \"1NT\"]\n";
    struct { std::string input; std::string line; } cases[] = {
        {deal + "[Play \"W\"]\nHQ HA DA CK\n", "error=illegal_play_card input_line=1"},  // East revokes
        {deal + "[Play \"W\"]\nHQ HA HK HJ\n", "error=illegal_play_card input_line=1"},  // South holds no HJ
        {deal + "[Play \"N\"]\nSA SQ SJ HQ\n", "error=play_leader_not_on_lead input_line=1"},
        {deal + "[Play \"W\"]\nHQ H1 HK CK\n", "error=bad_play_card input_line=1"},
        {deal + "[Play \"\"]\nHQ HA HK CK\n", "error=no_play_leader input_line=1"},
        {deal, "error=no_play_section input_line=1"},
        {"N N 0 0 AK.A.. Q.K.A. J...AK .Q.K.Q\n", "error=no_play_section input_line=1"},
    };
    for (const auto& c : cases) {
        ddsolve_run run = run_ddsolve_on("--play --no-time", c.input + "\n" + small_game);
        EXPECT_EQ(run.status, 1) << c.input;
        std::vector<std::string> lines = lines_of(run.out);
        ASSERT_EQ(lines.size(), 2u) << run.out;
        EXPECT_EQ(lines[0], c.line) << c.input;
        EXPECT_EQ(lines[1].substr(0, 20), "declarer=S tricks=2 ");
    }
    // Two modes together are a fault of the command line, with status 2, and not of the input,
    // with status 1.
    EXPECT_EQ(run_ddsolve_command("--play --count").status, 2);
}

// A line of play written as a PBN Play section: rows of four from the
// opening leader, clockwise.
std::string play_section(exploration& state) {
    std::string text = "[Play \"" + std::string(1, "NESW"[state.start().trick_leader]) + "\"]\n";
    for (int trick = 0; trick < static_cast<int>(state.line().size()) / 4; trick++) {
        std::string row[4];
        for (int k = 0; k < 4; k++) {
            int i = 4 * trick + k;
            // A column belongs to a player, counted clockwise from the opening leader, whoever led
            // this trick. With West (3) as opening leader, a card of North (0) goes to (0 - 3) & 3
            // = 1, the second column.
            row[(state.player_of(i) - state.start().trick_leader) & 3] = card_name(state.line()[i]);
        }
        text += row[0] + " " + row[1] + " " + row[2] + " " + row[3] + "\n";
    }
    return text + "*\n";
}

// Gives one part more than there are separators: an empty text yields one empty part, and a
// separator at the end an empty last part.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(by, start)) != std::string::npos; start = at + 1) parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The value of name=... in a line of fields.
std::string field(const std::string& line, const std::string& name) {
    // The space put before both texts lets the first field match and keeps a name from matching
    // the tail of a longer one. It also makes at the place of the name in the unpadded line: for
    // tricks in "declarer=S tricks=2", at is 11 and the value starts at 11 + 6 + 1 = 18.
    size_t at = (" " + line).find(" " + name + "=");
    if (at == std::string::npos) return "";
    size_t start = at + name.size() + 1;
    // For the last field find gives npos; the count then exceeds what remains, and substr stops at
    // the end of the line.
    return line.substr(start, line.find(' ', start) - start);
}

// Lines through full deals, best cards mixed with others: ddsolve's counts
// (the engine's count after each card) and the explorer's values agree card
// for card.
TEST(DdsolvePlay, AgreesWithTheExplorersReplayOfTheSameLines) {
    solver::engine engine(std::size_t{32} << 20);
    exploration state(&engine);
    seeded_random random{11};
    std::string pbn;
    std::vector<explorer_game> games;
    for (const reference_game& reference : reference_full_games(3)) {
        const explorer_game& game = reference.game;
        state.open(game);
        while (!state.finished()) {
            const std::vector<card_value>& values = state.values();
            // A draw of 0 plays a best card; otherwise a card is picked from the list whatever its
            // value, so that costs other than zero can occur.
            if (random.below(2) == 0) state.play_best();
            else state.play(values[random.below(static_cast<int>(values.size()))].card);
        }
        static const char* const contracts[] = {"3S", "4H", "5D", "5C", "3NT"};
        std::string hands[4];
        for (int p = 0; p < 4; p++) {
            for (int suit = 0; suit < 4; suit++) {
                if (suit > 0) hands[p] += '.';
                for (int rank = 14; rank >= 2; rank--)
                    if (state.start().holding[p][suit] >> rank & 1) hands[p] += rank_symbol(rank);
            }
        }
        pbn += "[Deal \"N:" + hands[0] + " " + hands[1] + " " + hands[2] + " " + hands[3] + "\"]\n";
        pbn += "[Declarer \"" + std::string(1, "NESW"[game.declarer]) + "\"]\n";
        pbn += "[Contract \"" + std::string(contracts[game.strain]) + "\"]\n";
        pbn += play_section(state) + "\n";
        games.push_back(game);
    }
    // Two threads may finish games out of order, but line g is compared with game g below, so the
    // reports must keep the input's order.
    ddsolve_run run = run_ddsolve_on("--play --no-time -j 2", pbn);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    std::vector<std::string> lines = lines_of(run.out);
    std::vector<explorer_game> read_back = games_from_pbn(pbn, nullptr);
    ASSERT_EQ(lines.size(), games.size());
    ASSERT_EQ(read_back.size(), games.size());
    for (size_t g = 0; g < games.size(); g++) {
        // The explorer replays the game read back from the very text ddsolve was given. Once
        // loaded, the line holds 52 cards while the position is still before the first, so redo()
        // can step through them.
        state.open(read_back[g]);
        ASSERT_EQ(state.load_game_play(), nullptr);
        ASSERT_EQ(state.line().size(), 52u);
        EXPECT_EQ(field(lines[g], "tricks"), std::to_string(state.best_tricks()));
        std::vector<std::string> played = split(field(lines[g], "play"), ',');
        std::vector<std::string> after = split(field(lines[g], "after"), ',');
        ASSERT_EQ(played.size(), 52u);
        ASSERT_EQ(after.size(), 52u);
        // Partners have seats of equal parity, so a card's cost goes to the declarer's sum when
        // its player's lowest bit equals the declarer's.
        int declarer_cost = 0, defence_cost = 0;
        for (int i = 0; i < 52; i++) {
            int cost = state.cost_of(i);
            EXPECT_EQ(played[i], card_name(state.line()[i]) + ":" + std::to_string(cost)) << "game " << g << " card " << i;
            ((state.player_of(i) & 1) == (state.declarer() & 1) ? declarer_cost : defence_cost) += cost;
            state.redo();
            EXPECT_EQ(after[i], std::to_string(state.best_tricks())) << "game " << g << " card " << i;
        }
        EXPECT_EQ(field(lines[g], "declarer_cost"), std::to_string(declarer_cost));
        EXPECT_EQ(field(lines[g], "defence_cost"), std::to_string(defence_cost));
        EXPECT_LT(declarer_cost + defence_cost, 0) << "a line with no card below best play tests little";
    }
}

}  // namespace
