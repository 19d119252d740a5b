// The lines each PBN game spans, which ddsolve --pbn writes back as the
// game's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deal/pbn.h"

namespace {

// From the first tag to the last line before the blank line, or the next
// game's Board or Deal tag; commentary and sections included, comments
// outside left out.
TEST(PbnGameLines, AGameSpansItsLines) {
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
        "[Deal \"N:A... K... Q... J...\"]\n"      // 13
        "[Board \"4\"]\n"                         // 14
        "[Deal \"N:A... K... Q... J...\"]\n"      // 15
        "\n"                                      // 16
        "[Bad\n");                                // 17
    ASSERT_EQ(items.size(), 5u);
    const int spans[4][3] = {{4, 3, 9}, {11, 11, 12}, {13, 13, 14}, {15, 15, 15}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(items[k].line, spans[k][0]);
        EXPECT_EQ(items[k].first_line, spans[k][1]) << k;
        EXPECT_EQ(items[k].last_line, spans[k][2]) << k;
    }
    // A bad line is no game.
    EXPECT_NE(items[4].error, nullptr);
    EXPECT_EQ(items[4].last_line, 0);
}

}  // namespace
