// The PBN reader's Dealer, Vulnerable and Board tags, and the lines each
// game spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deal/pbn.h"

namespace {

// The expected reading of one set of tags. A bad value has a flag of its own, so -1 with the flag
// false stands for a value left empty or a tag not there.
struct board_tags_case {
    const char* tags;
    int dealer;
    bool bad_dealer;
    int vul;  // -1 none read
    bool bad_vulnerable;
    int board;
};

TEST(PbnBoardTags, DealerVulnerableAndBoardAreRead) {
    // An empty value counts as not given, not as bad. A Board value that is not wholly a number,
    // "7a", reads as 0, the same as no board, while blanks around a number do no harm.
    const board_tags_case cases[] = {
        {"[Dealer \"E\"]\n[Vulnerable \"Both\"]\n[Board \"12\"]\n", 1, false, 3, false, 12},
        {"[Dealer \"w\"]\n[Vulnerable \"-\"]\n", 3, false, 0, false, 0},
        {"[Dealer \"\"]\n[Vulnerable \"\"]\n[Board \"\"]\n", -1, false, -1, false, 0},
        {"[Dealer \"X\"]\n[Vulnerable \"NE\"]\n[Board \"7a\"]\n", -1, true, -1, true, 0},
        {"[Board \" 3 \"]\n[Vulnerable \"EW\"]\n", -1, false, 2, false, 3},
        {"", -1, false, -1, false, 0},
    };
    for (const board_tags_case& c : cases) {
        SCOPED_TRACE(c.tags);
        // No blank line parts the tags from the Deal tag, so they belong to its game and one item
        // comes back.
        std::vector<pbn_item> items = read_pbn(std::string(c.tags) + "[Deal \"N:A... K... Q... J...\"]\n");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].error, nullptr);
        EXPECT_EQ(items[0].dealer, c.dealer);
        EXPECT_EQ(items[0].bad_dealer, c.bad_dealer);
        // The flag is asked first because vulnerability none is itself 0; without it, "None" and
        // no tag at all would look the same.
        EXPECT_EQ(items[0].has_vulnerable ? static_cast<int>(items[0].vul) : -1, c.vul);
        EXPECT_EQ(items[0].bad_vulnerable, c.bad_vulnerable);
        EXPECT_EQ(items[0].board, c.board);
    }
}

TEST(PbnBoardTags, AHashRepeatsThePreviousGamesValues) {
    std::vector<pbn_item> items = read_pbn(
        "[Dealer \"S\"]\n[Vulnerable \"NS\"]\n[Board \"5\"]\n[Deal \"N:A... K... Q... J...\"]\n\n"
        "[Dealer \"#\"]\n[Vulnerable \"#\"]\n[Board \"#\"]\n[Deal \"#\"]\n\n"
        "[Deal \"#\"]\n");
    ASSERT_EQ(items.size(), 3u);
    // The second game has only "#" values, its Deal included, so it must read exactly like the
    // first.
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(items[k].dealer, 2);
        EXPECT_TRUE(items[k].has_vulnerable);
        EXPECT_EQ(items[k].vul, vulnerability::north_south);
        EXPECT_EQ(items[k].board, 5);
    }
    // The third game repeats only the deal. A tag it does not write is not taken over from the
    // game before, so dealer, vulnerability and board are unset.
    EXPECT_EQ(items[2].dealer, -1);
    EXPECT_FALSE(items[2].has_vulnerable);
    EXPECT_EQ(items[2].board, 0);
}

// From the first tag to the last line before the blank line or the next
// Deal tag, commentary and sections included, comments outside left out.
TEST(PbnBoardTags, AGameSpansItsLines) {
    std::vector<pbn_item> items = read_pbn(
        "% PBN 2.1\n"                             // 1
        "\n"                                      // 2
        "[Board \"1\"]\n"                         // 3
        "[Deal \"N:A... K... Q... J...\"]\n"      // 4
        "{ a note\n"                              // 5
        "\n"                                      // 6
        "over lines }\n"                          // 7
        "[Play \"E\"]\n"                          // 8
        "SK SA SQ SJ\n"                           // 9
        "\n"                                      // 10
        "[Deal \"N:A... K... Q... J...\"]\n"      // 11
        "[Board \"3\"]\n"                         // 12
        "[Deal \"N:A... K... Q... J...\"]\n");    // 13
    ASSERT_EQ(items.size(), 3u);
    const int spans[3][3] = {{4, 3, 9}, {11, 11, 12}, {13, 13, 13}};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(items[k].line, spans[k][0]);
        EXPECT_EQ(items[k].first_line, spans[k][1]) << k;
        EXPECT_EQ(items[k].last_line, spans[k][2]) << k;
    }
}

}  // namespace
