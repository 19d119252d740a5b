// The solver driver: first tricks, bounds, the one-card deal and the report
// on the screen.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "program/processing.h"
#include "search_support.h"

namespace {

std::string row_text(int row) {
    std::string text = console_row(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// South on lead, with leads in Spades and Clubs only. Spades: South A and 5
// (the King between them is out), West Q and 3 (J touches the Q), North K and
// 4, East void with HK HQ D2 (two options). Clubs: South's 2, then each
// follower void: West Q 3, North K 4 A, East HK D2.
TEST(Driver, FirstTricksMultiplyTheOptionsOfEachSuitLed) {
    console_use_script("");
    set_up_line("S N 0 0 K4.A.. .KQ.2. A5...2 QJ3...");
    processing();
    EXPECT_EQ(s_plays, 2 * 2 * 2 * 2);
    EXPECT_EQ(h_plays, 0);  // South holds no Heart, whatever the others hold
    EXPECT_EQ(d_plays, 0);
    EXPECT_EQ(c_plays, 1 * 2 * 3 * 2);
    EXPECT_EQ(n_plays, 28);
    EXPECT_EQ(row_text(4), "There are 28 first tricks");
}

TEST(Driver, BoundsAreOneMoreThanTheTricksEachSideMayLose) {
    struct Case {
        const char* line;
        int losable_player, losable_non_player;
    };
    const Case cases[] = {
        {"N N 3 1 AKQJT... 98765... 432.AK.. .QJT98..", 3, 5},
        {"S N 3 1 AKQJT... 98765... 432.AK.. .QJT98..", 3, 5},
        {"E N 3 1 AKQJT... 98765... 432.AK.. .QJT98..", 5, 3},
        {"W N 3 1 AKQJT... 98765... 432.AK.. .QJT98..", 5, 3},
        {"N N 0 0 AKQJT... 98765... 432.AK.. .QJT98..", 6, 6},
        {"E N 5 5 AKQJT... 98765... 432.AK.. .QJT98..", 1, 1},
    };
    for (const Case& test : cases) {
        set_up_line(test.line);
        int losable_player = 0;
        int losable_non_player = 0;
        first_bounds(&losable_player, &losable_non_player);
        EXPECT_EQ(losable_player, test.losable_player) << test.line;
        EXPECT_EQ(losable_non_player, test.losable_non_player) << test.line;
    }
}

TEST(Driver, OneCardDealIsPlayedOutWithoutSearch) {
    struct Case {
        const char* line;
        int north;
        const char* trick;
    };
    const Case cases[] = {
        {"N H 0 0 5... K... .A.. 2...", 1, "S:5 S:K H:A S:2"},  // South ruffs
        {"N N 0 0 5... K... .A.. 2...", 0, "S:5 S:K H:A S:2"},  // East's King
        {"W N 1 1 5... K... .A.. 2...", 0, "S:2 S:5 S:K H:A"},  // goals play no part
    };
    for (const Case& test : cases) {
        console_use_script("");
        set_up_line(test.line);
        report result = processing();
        EXPECT_EQ(n_plays, 1) << test.line;
        EXPECT_EQ(result.tricks_north, test.north) << test.line;
        EXPECT_EQ(row_text(4), "There are 1 first tricks");
        EXPECT_EQ(row_text(6), "North won " + std::to_string(test.north) + " tricks");
        EXPECT_EQ(row_text(7), "Cards Played =");
        EXPECT_EQ(row_text(8), test.trick) << test.line;
        EXPECT_EQ(row_text(9), "");
    }
}

// East leads: the search counts East-West's tricks and North's are the rest.
// Every trick on a line of its own, no line end after the last one.
TEST(Driver, ReportShowsNorthSouthTricksAndOneTrickPerLine) {
    console_use_script("");
    set_up_line("E N 0 0 AK.2.. QJ.A.. T9..A. 87...A");
    report result = processing();
    int north = result.tricks_north;
    ASSERT_EQ(result.line_length, 12);
    EXPECT_EQ(row_text(6), "North won " + std::to_string(north) + " tricks");
    EXPECT_EQ(row_text(7), "Cards Played =");
    for (int t = 0; t < 3; t++) {
        std::string expected;
        for (int j = 0; j < 4; j++) {
            int x = card.list[4 * t + j];
            expected += std::string(1, suit_letter[x]) + ":" + sy[x] + " ";
        }
        EXPECT_EQ(console_row(8 + t).substr(0, 16), expected);
    }
    EXPECT_EQ(row_text(11), "");
    EXPECT_EQ(console_screen_row(), 10);
    EXPECT_EQ(console_screen_column(), 17);
    EXPECT_EQ(replay_tricks_north(parse_case("E N 0 0 AK.2.. QJ.A.. T9..A. 87...A"), card.list, 12), north);
}

// From 7 cards per hand on, the line searched is shown from row 5 at the
// fourth card of trick n - 6; the report from row 6 on writes over it.
TEST(Driver, ProgressIsShownFromSevenCardsPerHand) {
    console_use_script("");
    set_up_line("N N 0 0 AK2.AJ.K.K 3.KQ2.A.QJ QJT..QJ.A2 9876.3.2.3");
    processing();
    EXPECT_EQ(row_text(5), "Now playing trick one as");

    console_use_script("");
    set_up_line("N N 0 0 AK2.A.K.K 3.KQ2.A.Q QJT..Q.A2 9876.3..3");
    processing();
    EXPECT_EQ(row_text(5), "");
}

// With goals the search may leave a line that is no legal play after the
// tricks it settled; the report shows only the legal whole tricks.
TEST(Driver, PrintedLineStopsBeforeTheFirstTrickThatIsNoLegalPlay) {
    const char* line = "W D 2 3 5.Q..8 A.T.5. .4.AK. 9.2.3.";
    case_deal deal = parse_case(line);
    console_use_script("");
    set_up_case(deal);
    report result = processing();
    ASSERT_EQ(result.line_length, 4);
    EXPECT_GE(replay_tricks_north(deal, card.list, 4), 0);
    EXPECT_EQ(replay_tricks_north(deal, card.list, 8), -1);  // the search's line goes on illegally
    EXPECT_EQ(row_text(8), "S:9 S:5 S:A D:A");
    EXPECT_EQ(row_text(9), "");
}

}  // namespace
