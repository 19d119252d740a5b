// The signature of the search: how many levels it calls over fixed sets of
// reference deals with the table off. Any change to what the search tries,
// in what order, or where it stops shows here at once, even one that leaves
// every report the same; a change made on purpose records the new figures.
#include <gtest/gtest.h>

#include "scoped_setting.h"
#include "search/analyse.h"
#include "search/exact_line.h"
#include "search/search.h"
#include "search/transposition_table.h"
#include "search_support.h"

namespace {

struct signature_set {
    const char* file;
    int max_cards;  // the deals of at most this many cards per hand
    bool exact_entry;
    unsigned long long calls;
};

TEST(SearchSignature, LevelCallsOverTheReferenceDealsWithoutTheTable) {
    const signature_set sets[] = {
        {"dd_small.txt", 7, true, 68560457},
        {"dd_goals.txt", 7, true, 14875115},
        {"dd_goals.txt", 7, false, 15394767},
        {"lines_goals.txt", 7, true, 10364000},
        {"lines_zero.txt", 7, true, 25397823},
    };
    scoped_setting<bool> full_search(full_search_forced, true);
    scoped_setting<bool> no_table(use_transposition_table, false);
    for (const signature_set& set : sets) {
        scoped_setting<bool> entry(exact_b_family_entry, set.exact_entry);
        unsigned long long total = 0;
        int deals = 0;
        for (const reference_case& rc : read_reference(set.file)) {
            case_deal deal = parse_case(rc.text);
            if (deal.n_cards > set.max_cards) continue;
            search_calls = 0;
            analyse(deal, deal.goals_of());
            total += search_calls;
            deals++;
        }
        EXPECT_GT(deals, 0) << set.file;
        EXPECT_EQ(total, set.calls) << set.file << " up to " << set.max_cards << " cards per hand, "
                                    << (set.exact_entry ? "exact" : "bare") << " b-family entry";
    }
}

}  // namespace
