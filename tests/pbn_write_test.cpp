// Games written back with tags set: replaced in place with their sections,
// added at the end, every other byte as it was; the results' tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deal/pbn_write.h"

namespace {

// Checks both halves of writing results into a game: set_pbn_tags, which edits the game's text,
// and result_tags, which turns trick counts and a par result into tags. The first test puts one
// fixed pair of tags, one without rows and one with two, into a table of games and compares the
// whole text, line ends included. The second compares the names, values and rows built from one
// set of numbers. The tests share no data.
const std::vector<pbn_written_tag> two_tags = {{"OptimumScore", "NS 420", {}}, {"OptimumResultTable", "Declarer;Result", {"N 9", "S 8"}}};

struct write_case {
    const char* name;
    const char* game;
    const char* expected;
};

TEST(PbnWrite, TagsReplacedInPlaceOrAddedAtTheEnd) {
    // Missing tags are added in the order of two_tags, but a tag already there keeps its place:
    // with "text_after_a_table_tag_stays_on_its_line" the table stays first and the score follows.
    // Old rows go with their tag, so N 1 and S 2 vanish while { kept } stays. New lines end as the
    // game's first line does: after { x }\r, completed to \r\n, they still end in \n.
    const write_case cases[] = {
        {"added_after_the_last_line", "[Deal \"N:A... K... Q... J...\"]\n[Play \"E\"]\nSK SA SQ SJ\n",
         "[Deal \"N:A... K... Q... J...\"]\n[Play \"E\"]\nSK SA SQ SJ\n[OptimumScore \"NS 420\"]\n"
         "[OptimumResultTable \"Declarer;Result\"]\nN 9\nS 8\n"},
        {"carriage_returns_kept_and_followed", "[Event \"x\"]\r\n{ note }\r\n[Deal \"N:A... K... Q... J...\"]\r\n",
         "[Event \"x\"]\r\n{ note }\r\n[Deal \"N:A... K... Q... J...\"]\r\n[OptimumScore \"NS 420\"]\r\n"
         "[OptimumResultTable \"Declarer;Result\"]\r\nN 9\r\nS 8\r\n"},
        {"replaced_with_its_rows_and_the_text_around", "[OptimumResultTable \"x\"]\nN 1\nS 2\n{ kept }\n  [OptimumScore \"NS 0\"] ; old\n[Deal \"#\"]\n",
         "[OptimumResultTable \"Declarer;Result\"]\nN 9\nS 8\n{ kept }\n  [OptimumScore \"NS 420\"] ; old\n[Deal \"#\"]\n"},
        {"a_repeat_goes", "[OptimumScore \"NS 0\"]\n[Deal \"#\"]\n[OptimumScore \"NS 10\"]\n[OptimumResultTable \"x\"]\nN 1\n[OptimumResultTable \"y\"]\nN 2\n",
         "[OptimumScore \"NS 420\"]\n[Deal \"#\"]\n[OptimumResultTable \"Declarer;Result\"]\nN 9\nS 8\n"},
        // A repeat goes only where its line holds nothing else.
        {"several_on_a_line", "[Deal \"#\"] [OptimumScore \"NS 0\"] [Note \"a\"]\n[Note \"b\"][OptimumScore \"NS 0\"]\n [OptimumScore \"NS 1\"]\n",
         "[Deal \"#\"] [OptimumScore \"NS 420\"] [Note \"a\"]\n[Note \"b\"][OptimumScore \"NS 0\"]\n"
         "[OptimumResultTable \"Declarer;Result\"]\nN 9\nS 8\n"},
        {"text_after_a_table_tag_stays_on_its_line", "[OptimumResultTable \"x\"] ; old\r\nN 1\r\n",
         "[OptimumResultTable \"Declarer;Result\"] ; old\r\nN 9\r\nS 8\r\n[OptimumScore \"NS 420\"]\r\n"},
        {"a_last_carriage_return_gets_its_line_feed", "[Deal \"#\"]\n{ x }\r",
         "[Deal \"#\"]\n{ x }\r\n[OptimumScore \"NS 420\"]\n[OptimumResultTable \"Declarer;Result\"]\nN 9\nS 8\n"},
        {"one_line_ending_in_a_carriage_return", "[Deal \"#\"]\r",
         "[Deal \"#\"]\r\n[OptimumScore \"NS 420\"]\r\n[OptimumResultTable \"Declarer;Result\"]\r\nN 9\r\nS 8\r\n"},
        {"a_repeat_on_the_last_line_goes_with_its_carriage_return", "[OptimumScore \"NS 0\"]\n[OptimumScore \"NS 1\" \r] \r",
         "[OptimumScore \"NS 420\"]\n[OptimumResultTable \"Declarer;Result\"]\nN 9\nS 8\n"},
        {"a_repeat_stays_before_text_that_would_join_a_table", "[OptimumResultTable \"x\"]\nN 1\n[OptimumScore \"NS 0\"]\n[OptimumScore \"NS 1\"]\ntext\n",
         "[OptimumResultTable \"Declarer;Result\"]\nN 9\nS 8\n[OptimumScore \"NS 420\"]\n[OptimumScore \"NS 1\"]\ntext\n"},
        {"no_line_end_at_the_end", "[Deal \"#\"]\r\n[OptimumScore \"NS 0\"]",
         "[Deal \"#\"]\r\n[OptimumScore \"NS 420\"]\r\n[OptimumResultTable \"Declarer;Result\"]\r\nN 9\r\nS 8\r\n"},
        {"other_tags_left_alone", "[OptimumScoreX \"1\"]\n[Note \"OptimumScore\"]\n",
         "[OptimumScoreX \"1\"]\n[Note \"OptimumScore\"]\n[OptimumScore \"NS 420\"]\n[OptimumResultTable \"Declarer;Result\"]\nN 9\nS 8\n"},
    };
    // The checks don't stop the loop, so one run reports each failing game by its name.
    for (const write_case& c : cases) {
        EXPECT_EQ(set_pbn_tags(c.game, two_tags), c.expected) << c.name;
        // Written back again, the game stays as it is.
        EXPECT_EQ(set_pbn_tags(c.expected, two_tags), c.expected) << c.name;
    }
}

TEST(PbnWrite, TheResultsAsRealFilesWriteThem) {
    // tricks[strain][declarer], strains S H D C NT.
    const int tricks[5][4] = {{10, 3, 9, 2}, {4, 8, 5, 9}, {0, 13, 1, 12}, {11, 2, 11, 1}, {7, 6, 6, 5}};
    // The first contract prints as S 5HX-1: level 5, strain 1 for H, doubled, declarer 2 for S,
    // one down. The second has -1 as its declarer and prints the side, NS.
    par_result par{-100, {{5, 1, true, 0, 2, -1}, {4, 0, true, 0, -1, -1}}};
    std::vector<pbn_written_tag> tags = result_tags(tricks, par);
    // Stops the test on a wrong count, since the lines below index up to tags[3].
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[0].name, "DoubleDummyTricks");
    // One hexadecimal digit per count, in the order of the table's rows: declarers N, S, E, W,
    // each with NT, S, H, D, C. North's 7, 10, 4, 0, 11 give 7a40b. The columns of tricks run N,
    // E, S, W, so South's digits come from column 2.
    EXPECT_EQ(tags[0].value, "7a40b6951b638d2529c1");
    EXPECT_EQ(tags[1].name, "OptimumResultTable");
    EXPECT_EQ(tags[1].value, "Declarer;Denomination\\2R;Result\\2R");
    const std::vector<std::string> rows = {"N NT 7", "N S 10", "N H 4", "N D 0",  "N C 11", "S NT 6", "S S 9",
                                           "S H 5",  "S D 1",  "S C 11", "E NT 6", "E S 3",  "E H 8",  "E D 13",
                                           "E C 2",  "W NT 5", "W S 2",  "W H 9",  "W D 12", "W C 1"};
    EXPECT_EQ(tags[1].section, rows);
    EXPECT_EQ(tags[2].name, "OptimumScore");
    EXPECT_EQ(tags[2].value, "NS -100");
    EXPECT_EQ(tags[3].name, "ParContract");
    EXPECT_EQ(tags[3].value, "S 5HX-1; NS 4SX-1");
    // An empty list of contracts gives Pass, whatever the trick counts are.
    EXPECT_EQ(result_tags(tricks, par_result{0, {}})[3].value, "Pass");
}

}  // namespace
