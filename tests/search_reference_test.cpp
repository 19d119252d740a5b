// The whole search against the reference deals: the double-dummy counts, the
// goal promise, and the exact reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/analyse.h"
#include "scoped_setting.h"
#include "search/exact_line.h"
#include "search/search.h"
#include "search_support.h"

namespace {

// The count's promise for these goals: the true result when it gives each
// side its goal, otherwise short of every goal that falls.
bool keeps_goal_promise(int count, int north, int n, int goal_ns, int goal_ew) {
    bool ns_short = north < goal_ns;
    bool ew_short = n - north < goal_ew;
    if (!ns_short && !ew_short) return count == north;
    return (!ns_short || count < goal_ns) && (!ew_short || n - count < goal_ew);
}

// One slice of a reference file: the deals of n cards per hand, every
// n_parts-th of them from part on, so that the slices run side by side.
struct slice {
    const char* file;
    int n;
    int part;
    int n_parts;
};

void PrintTo(const slice& sl, std::ostream* os) {
    *os << sl.file << " n=" << sl.n << " part " << sl.part << " of " << sl.n_parts;
}

std::string slice_name(const testing::TestParamInfo<slice>& info) {
    std::string file = info.param.file;
    return file.substr(0, file.find('.')) + "_n" + std::to_string(info.param.n) + "_" +
           std::to_string(info.param.part);
}

std::vector<slice> slices_of(const char* file, int n_from, int n_to, int parts_at_8) {
    std::vector<slice> out;
    for (int n = n_from; n <= n_to; n++) {
        int parts = n == 8 ? parts_at_8 : 1;
        for (int part = 0; part < parts; part++) out.push_back({file, n, part, parts});
    }
    return out;
}

class ReferenceDeals : public testing::TestWithParam<slice> {};

// Every deal: the promise kept, the position restored, and the printed line a
// legal play of whole tricks that stops only before a trick that is not one.
// With goals 0 0 the line is complete and gives North-South the count. The
// bare b-family entry may differ only where it breaks the promise, or where
// both goals cannot be met together.
TEST_P(ReferenceDeals, CountKeepsThePromiseAndTheLineIsLegal) {
    scoped_setting<bool> full_search(full_search_forced, true);
    const slice& sl = GetParam();
    int index = 0;
    int checked = 0;
    scoped_setting<bool> exact_entry(exact_b_family_entry, true);
    for (const reference_case& rc : read_reference(sl.file)) {
        case_deal deal = parse_case(rc.text);
        if (deal.n_cards != sl.n || index++ % sl.n_parts != sl.part) continue;
        SCOPED_TRACE(rc.text);
        int north = field_value(rc.expected, "north");
        int n = deal.n_cards;

        set_up_case(deal);
        position_snapshot before = take_snapshot();
        report result = analyse(deal, deal.goals_of());
        ASSERT_TRUE(position_unchanged(before));
        int count = result.tricks_north;
        EXPECT_TRUE(keeps_goal_promise(count, north, n, deal.goal_ns, deal.goal_ew)) << "count " << count;

        int length = result.line_length;
        ASSERT_EQ(length % 4, 0);
        int line_north = replay_tricks_north(deal, result.line, length);
        EXPECT_GE(line_north, 0);
        if (length < 4 * n) {
            EXPECT_EQ(replay_tricks_north(deal, result.line, length + 4), -1);
        }
        if (deal.goal_ns == 0 && deal.goal_ew == 0) {
            EXPECT_EQ(count, north);
            EXPECT_EQ(length, 4 * n);
            EXPECT_EQ(line_north, count);
        }

        int bare;
        {
            scoped_setting<bool> bare_entry(exact_b_family_entry, false);
            bare = analyse(deal, deal.goals_of()).tricks_north;
        }
        if (bare != count && deal.goal_ns + deal.goal_ew <= n + 1) {
            EXPECT_FALSE(keeps_goal_promise(bare, north, n, deal.goal_ns, deal.goal_ew)) << "bare " << bare;
        }
        checked++;
    }
    EXPECT_GT(checked, 0);
}

std::vector<slice> all_slices() {
    std::vector<slice> out = slices_of("dd_small.txt", 1, 8, 10);
    for (const slice& sl : slices_of("dd_goals.txt", 2, 8, 4)) out.push_back(sl);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceDeals, testing::ValuesIn(all_slices()), slice_name);

// The reports of the finished analyser, through the code ddsolve runs.
class ExpectedReports : public testing::TestWithParam<const char*> {};

TEST_P(ExpectedReports, FirstTricksCountAndLineAreThoseExpected) {
    int checked = 0;
    for (const reference_case& rc : read_reference(GetParam())) {
        SCOPED_TRACE(rc.text);
        case_deal deal = parse_case(rc.text);
        set_up_case(deal);
        position_snapshot before = take_snapshot();
        report result = analyse(deal, deal.goals_of());
        ASSERT_TRUE(position_unchanged(before));
        char text[512];
        format_report(result, text, sizeof text);
        EXPECT_EQ(std::string(text), rc.expected);
        checked++;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ExpectedReports, testing::Values("lines_zero.txt", "lines_goals.txt"),
                         [](const testing::TestParamInfo<const char*>& param_info) {
                             std::string file = param_info.param;
                             return file.substr(0, file.find('.'));
                         });

}  // namespace
