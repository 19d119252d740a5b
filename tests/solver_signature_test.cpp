// The node signature is pinned: a change that moves it changes the search,
// and says the new figure in its commit message. Its counts and table
// entries are checked against the reference too, so a figure reached by
// wrong answers fails as well.
#include <gtest/gtest.h>

#include <string>

#include "search_support.h"
#include "solver_signature.h"

namespace {

constexpr std::uint64_t pinned_nodes = 6042233;

TEST(SolverSignature, NodesAreThePinnedFigure) {
    node_signature_result r = node_signature(std::string(DD_REFERENCE_DIR) + "/dd_full.txt");
    ASSERT_EQ(r.counts.size(), static_cast<std::size_t>(signature_counts));
    std::vector<reference_case> cases = read_reference("dd_full.txt");
    for (int k = 0; k < signature_counts; k++) {
        const reference_case& rc = cases[static_cast<std::size_t>(k)];
        EXPECT_EQ(r.counts[static_cast<std::size_t>(k)], field_value(rc.expected, "north")) << rc.text;
        if (k >= signature_tables) continue;
        // The deal's own leader and strain in its table.
        solver::position p = engine_position(parse_case(rc.text));
        int declarer = (p.trick_leader + 3) & 3;
        int mine = r.tables[static_cast<std::size_t>(k)].tricks[p.trumps][declarer];
        EXPECT_EQ((declarer & 1) == 0 ? mine : 13 - mine, field_value(rc.expected, "north")) << rc.text;
    }
    EXPECT_EQ(r.nodes, pinned_nodes);
}

}  // namespace
