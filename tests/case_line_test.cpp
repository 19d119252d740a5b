/*
 * Feeds single text lines to read_case_line and checks what comes back: the case_read result, the
 * reason word and the case_deal it fills. Some tests first fill the deal with the byte 0x5a, so
 * that a refused line must leave the whole struct alone and an accepted one must write the unused
 * card places too. Trumps and cards share one coding: 16 times the suit in the order S H D C,
 * plus, for a card, its rank counted from the ace as 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "deal/case_line.h"

namespace {

struct refused_line {
    const char* name;
    const char* text;
};
void PrintTo(const refused_line& value, std::ostream* os) { *os << value.name; }

class RefusedCaseLine : public ::testing::TestWithParam<refused_line> {};

// ddsolve may keep a deal across lines; a refused line must not leave a part
// of itself in it.
TEST_P(RefusedCaseLine, LeavesTheDealAsItWas) {
    case_deal deal;
    std::memset(&deal, 0x5a, sizeof deal);
    case_deal before;
    // Copying and comparing raw bytes takes in padding as well, so a single byte written by a
    // refused line shows up.
    std::memcpy(&before, &deal, sizeof deal);
    const char* reason = nullptr;
    EXPECT_EQ(read_case_line(GetParam().text, &deal, &reason), case_read::bad);
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(std::memcmp(&deal, &before, sizeof deal), 0) << reason;
}

// The name becomes the end of the test's name, so it may hold just letters, digits and underscores
// and must not repeat. The first line is refused because a goal of 9 exceeds the one card in each
// hand.
INSTANTIATE_TEST_SUITE_P(
    CaseLine, RefusedCaseLine,
    ::testing::Values(refused_line{"goal_beyond_the_cards", "E H 9 0 A... K... Q... J...\n"},
                      refused_line{"second_goal_unreadable", "N S 1 x A... K... Q... J..."},
                      refused_line{"a_card_twice", "N S 0 0 A... A... Q... J..."},
                      refused_line{"hands_of_different_lengths", "W N 0 0 AK... Q... J... T..."},
                      refused_line{"no_cards", "S D 0 0 ... ... ... ..."}),
    [](const ::testing::TestParamInfo<refused_line>& param_info) { return param_info.param.name; });

TEST(CaseLine, AnAcceptedLineIsReadWhole) {
    case_deal deal;
    std::memset(&deal, 0x5a, sizeof deal);
    const char* reason = nullptr;
    ASSERT_EQ(read_case_line("S H 1 0 A... K... Q... J... | note", &deal, &reason), case_read::ok);
    EXPECT_EQ(deal.leader, 2);
    EXPECT_EQ(deal.trumps, 16);
    EXPECT_EQ(deal.goal_ns, 1);
    EXPECT_EQ(deal.goal_ew, 0);
    EXPECT_EQ(deal.n_cards, 1);
    // Each hand holds one spade, suit 0, so its code is the bare rank. Hand p starts at 13 * p,
    // and its twelve other places must read 0 in spite of the 0x5a filling.
    const signed char expected[4] = {1, 2, 3, 4};
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(deal.hands[13 * p], expected[p]);
        for (int k = 1; k < 13; k++) EXPECT_EQ(deal.hands[13 * p + k], 0);
    }
}

struct trumps_case {
    const char* text;
    int trumps;
};

// No trumps as the option takes it: N or NT, either case.
TEST(CaseLine, TrumpsAreASuitOrNoTrumps) {
    const trumps_case cases[] = {{"S", 0}, {"h", 16}, {"D", 32}, {"c", 48}, {"N", -1}, {"NT", -1}, {"nt", -1}, {"Nt", -1}};
    for (const trumps_case& c : cases) {
        SCOPED_TRACE(c.text);
        case_deal deal{};
        const char* reason = nullptr;
        ASSERT_EQ(read_case_line(std::string("W ") + c.text + " 0 0 A... K... Q... J...", &deal, &reason), case_read::ok)
            << reason;
        EXPECT_EQ(deal.trumps, c.trumps);
    }
    // The whole field has to match: NTT and NS begin with a valid letter and are still refused.
    for (const char* bad : {"NTT", "T", "SH", "NS"}) {
        case_deal deal{};
        const char* reason = nullptr;
        EXPECT_EQ(read_case_line(std::string("W ") + bad + " 0 0 A... K... Q... J...", &deal, &reason), case_read::bad);
        EXPECT_STREQ(reason, "bad_trumps") << bad;
    }
}

// Where the goals are ignored, any number is taken and set to 0; a goal that
// is no number is still refused.
TEST(CaseLine, IgnoredGoalsAreReadAsNumbersOnly) {
    for (const char* goals : {"9 0", "0 99", "12345 7", "1 1"}) {
        SCOPED_TRACE(goals);
        case_deal deal;
        std::memset(&deal, 0x5a, sizeof deal);
        const char* reason = nullptr;
        const std::string line = std::string("N S ") + goals + " A... K... Q... J...";
        ASSERT_EQ(read_case_line(line, &deal, &reason, case_goals::ignored), case_read::ok) << reason;
        EXPECT_EQ(deal.goal_ns, 0);
        EXPECT_EQ(deal.goal_ew, 0);
        // With one card a hand, each goal of "1 1" is within range, so that line cannot show the
        // refusal that the default goal check gives the others.
        if (std::string(goals) != "1 1") {
            EXPECT_EQ(read_case_line(line, &deal, &reason), case_read::bad);
            EXPECT_STREQ(reason, "goal_out_of_range");
        }
    }
    case_deal deal{};
    const char* reason = nullptr;
    EXPECT_EQ(read_case_line("N S 0 x A... K... Q... J...", &deal, &reason, case_goals::ignored), case_read::bad);
    EXPECT_STREQ(reason, "bad_goal");
}

// A card given twice is named; the Ten may be written 10.
TEST(CaseLine, ACardTwiceIsNamedAndTheTenMayBeWritten10) {
    case_deal deal{};
    const char* reason = nullptr;
    int card = 0;
    EXPECT_EQ(read_case_line("N S 0 0 A.T.. K.10.. Q... J...", &deal, &reason, case_goals::checked, &card),
              case_read::bad);
    EXPECT_STREQ(reason, "card_twice");
    // North's T and East's 10 are both the heart ten: suit 1 times 16 plus rank 5, so 21.
    EXPECT_EQ(card, 16 + 5);
    ASSERT_EQ(read_case_line("N S 0 0 A10... K9... Q8... J7...", &deal, &reason), case_read::ok) << reason;
    EXPECT_EQ(deal.n_cards, 2);
    EXPECT_EQ(deal.hands[1], 5);
    // A 1 counts as a card just when a 0 follows it.
    EXPECT_EQ(read_case_line("N S 0 0 A1... K9... Q8... J7...", &deal, &reason), case_read::bad);
    EXPECT_STREQ(reason, "bad_card_letter");
}

}  // namespace
