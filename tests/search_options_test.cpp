// Option lists and the last trick.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "search/search.h"
#include "search_support.h"

namespace {

// The options of player (on lead when suit is -1, else following to suit)
// after the cards named in taken_out have left play.
struct options_case {
    const char* line;
    const char* taken_out;  // "SJ ST" or ""
    int player;
    int suit;
    const char* expected;
};

TEST(CardPlayOptions, OneCardForEachRunOfEquivalentCards) {
    const options_case cases[] = {
        // A K Q 5 with every other Spade out against it: A and 5.
        {"N N 0 0 AKQ5... JT98... 7643... 2.AKQ..", "", 0, 0, "SA,S5"},
        // ... with J to 6 played the 5 touches the Queen.
        {"N N 0 0 AKQ5... JT98... 7643... 2.AKQ..", "SJ ST S9 S8 S7 S6", 0, 0, "SA"},
        // ... or never dealt.
        {"N N 0 0 AKQ5... 432.A.. .KQJT.. .9876..", "", 0, 0, "SA"},
        // A Q with the King outstanding, then with the King played.
        {"N N 0 0 AQ.A.. K.KQ.. 2.J4.. 3.T5..", "", 0, 0, "SA,SQ"},
        {"N N 0 0 AQ.A.. K.KQ.. 2.J4.. 3.T5..", "SK", 0, 0, "SA"},
        // Equivalence never crosses a suit: the Two of Spades, the Ace of Hearts.
        {"N N 0 0 2.A.. K.3.. Q.4.. 3.5..", "", 0, -1, "S2,HA"},
        {"N N 0 0 A.A.A.A K.K.K.K Q.Q.Q.Q J.J.J.J", "", 1, -1, "SK,HK,DK,CK"},
        // Void in the suit led: the whole hand, first card of each suit.
        {"S N 0 0 K4.A.. .KQ.2. A5...2 QJ3...", "", 1, 0, "HK,D2"},
        {"S N 0 0 K4.A.. .KQ.2. A5...2 QJ3...", "", 0, 48, "SK,S4,HA"},
        // One card of the suit led, whatever else is held.
        {"S N 0 0 K4.A.. .KQ.2. A5...2 QJ3...", "", 0, 16, "HA"},
        // A played card's slot is passed over.
        {"N N 0 0 AKQ5... JT98... 7643... 2.AKQ..", "SK", 0, 0, "SA,S5"},
    };
    for (const options_case& test : cases) {
        set_up_line(test.line);
        std::istringstream names(test.taken_out);
        std::string name;
        int in_hand = 0;
        while (names >> name) {
            int x = card_code(name);
            if (owner[x] == test.player) in_hand++;
            take_out(x);
        }
        n_cards_left_per_hand -= in_hand;
        signed char buffer[16];
        for (signed char& b : buffer) b = 99;
        int n = test.suit < 0 ? get_card_play_options_new_suit(test.player, buffer)
                              : get_card_play_options_suit_led(test.player, test.suit, buffer);
        EXPECT_EQ(card_names(buffer, n), test.expected) << test.line << " less " << test.taken_out;
        EXPECT_EQ(buffer[n], 99) << "the buffer after the options is left alone";
    }
}

TEST(LastTrick, WinnerByTrumpsThenSuitOfTheWinningCard) {
    struct Case {
        const char* line;
        int winner;
    };
    const Case cases[] = {
        {"N H 0 0 5... K... .A.. 2...", 2},  // South's Ace of Hearts ruffs
        {"N N 0 0 5... K... .A.. 2...", 1},  // no trumps: East's King
        {"N H 0 0 .5.. .K.. A... .2..", 1},  // a trump lead: only a higher trump
        {"W S 0 0 ...5 ...A 2... 3...", 3},  // two ruffs: the higher trump wins
        {"E S 0 0 ...5 ...A 3... 2...", 2},  // ... whoever played it first
    };
    for (const Case& test : cases) {
        case_deal deal = set_up_line(test.line);
        position_snapshot before = take_snapshot();
        EXPECT_EQ(eval_last_trick_f(deal.leader, 0), test.winner) << test.line;
        EXPECT_TRUE(position_unchanged(before));
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(card.list[k], deal.hands[13 * ((deal.leader + k) & 3)]) << "played from the leader clockwise";
    }
}

// A hand's last card may stand in any of its slots; it goes where the search
// asks, here the last four positions of a three-trick line.
TEST(LastTrick, FindsTheOneCardLeftInAnySlot) {
    set_up_line("N N 0 0 AK.Q.. QJ.A.. T9..A. 87...A");
    for (const char* name : {"SA", "SK", "SQ", "SJ", "ST", "S9", "S8", "S7"}) take_out(card_code(name));
    EXPECT_EQ(eval_last_trick_f(0, 8), 1);
    EXPECT_EQ(card_names(&card.list[8], 4), "HQ,HA,DA,CA");
}

}  // namespace
