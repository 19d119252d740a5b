// Small positions that pin the families of the search: forecast returns,
// passed-over cards, the last-trick shortcut, and the exact b-family entry.
#include <gtest/gtest.h>

#include <string>

#include "search/analyse.h"
#include "scoped_setting.h"
#include "search/exact_line.h"
#include "search/search.h"
#include "search_support.h"

namespace {

using leader_level = int (*)(int, int, int, int, int);

struct level_case {
    const char* name;
    const char* line;  // two cards per hand, North on lead
    leader_level level;
    int losable_player, losable_non_player;
    int result;
    const char* line_left;  // card.list 0..7 afterwards; "" when nothing is written
};

TEST(SearchFamilies, LeaderLevelsOnTwoTrickPositions) {
    const level_case cases[] = {
        // The plain search: one lead, the second trick by the shortcut, led by
        // the winner of the first.
        {"plain", "N N 0 0 AK... QJ... T9... 87...", eval_1, 3, 3, 2, "SA,SQ,ST,S8,SK,SJ,S9,S7"},
        // The winning side's lead forecast to take the trick: settled unplayed.
        {"b forecast", "N N 0 0 AK... QJ... T9... 87...", eval_1b, 1, 0, 2, ""},
        // The failed side's only lead forecast to lose: passed over, no line.
        {"a pass over", "N N 0 0 32... AK... QJ... T9...", eval_1a, 0, 2, -1, ""},
        // The failed side's lead forecast to win is played; the winning side's
        // fourth hand is settled by taking the last trick after the shortcut.
        {"a played", "N N 0 0 A2... K3... Q4... J5...", eval_1a, 0, 2, 0, "SA,SK,SQ,SJ,S2,S3,S4,S5"},
        // The Spade lead is forecast to lose and played; the failed side's
        // fourth hand takes the trick but not the last one, so its card is
        // passed over and the lead finds no line. The Heart lead is then
        // forecast to win: settled unplayed, over the leftovers of the Spade.
        {"b fourth hand", "N N 0 0 2.2.. A.3.. 3.A.. K.K..", eval_1b, 1, 0, 2, "S2,SA,S3,SK,H3,HA,HK,H2"},
    };
    for (const level_case& test : cases) {
        SCOPED_TRACE(test.name);
        set_up_line(test.line);
        for (signed char& x : card.list) x = 99;
        position_snapshot before = take_snapshot();
        EXPECT_EQ(test.level(0, 8, 0, test.losable_player, test.losable_non_player), test.result);
        EXPECT_TRUE(position_unchanged(before));
        std::string left = card.list[0] == 99 ? "" : card_names(card.list, 8);
        EXPECT_EQ(left, test.line_left);
        for (int i = 8; i < 64; i++) ASSERT_EQ(card.list[i], 99) << "written past the deal at " << i;
    }
}

// Where a trick takes a bound from 1 to 0 the b family may find no line, or
// claim a goal the deal does not allow; the exact entry reads the first as
// the winning side taking the rest and caps the second at the spent bound.
TEST(SearchFamilies, ExactEntryChangesTheCountOnlyWhereTheBareSearchIsWrong) {
    struct Case {
        const char* line;
        int bare;
        int exact;
    };
    const Case cases[] = {
        // Goals 0 0, the double-dummy result 1: the bare count is short.
        {"S D 0 0 T7..8. 5...QJ 6.8.4. ..J7.9", 0, 1},
        // Goals 3 3 of 4 tricks, the result 2: both goals fall, and the bare
        // search claims North-South's.
        {"N S 3 3 .5.K.A 8..8.Q ..A.76 .6.3.8", 3, 1},
        // Goals 0 0, the result 6 of 8 tricks.
        {"W D 0 0 764..965.32 J32.Q8..KJ7 KQ.K5.J4.A5 8.732.K32.9", 5, 6},
    };
    scoped_setting<bool> full_search(full_search_forced, true);
    scoped_setting<bool> exact_entry(exact_b_family_entry, true);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        case_deal deal = parse_case(test.line);
        {
            scoped_setting<bool> bare(exact_b_family_entry, false);
            EXPECT_EQ(analyse(deal, deal.goals_of()).tricks_north, test.bare);
        }
        EXPECT_EQ(analyse(deal, deal.goals_of()).tricks_north, test.exact);
    }
}

}  // namespace
