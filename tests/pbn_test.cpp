// The PBN reader on its own: tags, the Declarer and Contract values, and
// the games of a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "deal/pbn.h"

namespace {

TEST(Pbn, ATagLineIsItsNameAndItsValue) {
    std::string name, value;
    ASSERT_TRUE(read_pbn_tag("  [Event \"a \\\"quoted\\\" \\\\ name\"]  ", &name, &value));
    EXPECT_EQ(name, "Event");
    EXPECT_EQ(value, "a \"quoted\" \\ name");
    // Each text lacks something a tag needs: in turn the value, the name, the closing bracket, the
    // closing quote, the opening bracket, then all but the opening bracket, and finally
    // everything.
    for (const char* bad : {"[Event]", "[\"x\"]", "[Event \"x\"", "[Event \"x]", "Event \"x\"]", "[", ""})
        EXPECT_FALSE(read_pbn_tag(bad, &name, &value)) << bad;
}

// Players count from North as 0 clockwise to West as 3; strains run spades 0, hearts 1, diamonds
// 2, clubs 3, no trumps 4. A -1 means no value was obtained, and the flags tell a value that could
// not be read from one that names nothing, such as an empty declarer or Pass.
struct tags_case {
    const char* declarer;
    const char* contract;
    int expected_declarer;
    int expected_strain;
    bool bad_declarer;
    bool bad_contract;
};

TEST(Pbn, DeclarerAndContractGiveThePlayerAndTheStrain) {
    // Letter case does not matter, a leading ^ is accepted, and a contract may end in X or XX.
    // Levels 0 and 8, a triple X and a lone N for no trumps are refused. In the rows with only one
    // bad value the other is still read: S with 8H keeps declarer 2.
    const tags_case cases[] = {
        {"N", "1S", 0, 0, false, false},   {"e", "2h", 1, 1, false, false},  {"^S", "3DX", 2, 2, false, false},
        {"W", "4CXX", 3, 3, false, false}, {"N", "7NT", 0, 4, false, false}, {"", "Pass", -1, -1, false, false},
        {"X", "0S", -1, -1, true, true},   {"NE", "4SXXX", -1, -1, true, true}, {"S", "8H", 2, -1, false, true},
        {"S", "4N", 2, -1, false, true},
    };
    for (const tags_case& c : cases) {
        SCOPED_TRACE(std::string(c.declarer) + " " + c.contract);
        // The deal itself is valid in every row, so a bad declarer or contract must show in its
        // own flag while the item's error stays null.
        std::string text = std::string("[Deal \"N:A... K... Q... J...\"]\n[Declarer \"") + c.declarer +
                           "\"]\n[Contract \"" + c.contract + "\"]\n";
        std::vector<pbn_item> items = read_pbn(text);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].error, nullptr);
        EXPECT_EQ(items[0].declarer, c.expected_declarer);
        EXPECT_EQ(items[0].strain, c.expected_strain);
        EXPECT_EQ(items[0].bad_declarer, c.bad_declarer);
        EXPECT_EQ(items[0].bad_contract, c.bad_contract);
    }
}

// The hands go to their players clockwise from the one named first.
TEST(Pbn, TheFirstHandNamedAndTheOthersClockwise) {
    std::vector<pbn_item> items = read_pbn("[Deal \"E:2... 3... 4... 5...\"]\n");
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].error, nullptr);
    // Indexed by player from North, while the text starts at East. East takes the Two (13), South
    // the Three (12), West the Four (11), and North, last in the text, the Five (10).
    EXPECT_EQ(items[0].deal.n_cards, 1);
    // Spades: the Two is code 13, the Five 10; East, South, West, North.
    const int expected[4] = {10, 13, 12, 11};
    // Each player owns 13 consecutive places in hands, however few cards are dealt, so 13 * p is
    // that player's first card.
    for (int p = 0; p < 4; p++) EXPECT_EQ(items[0].deal.hands[13 * p], expected[p]) << p;
    EXPECT_EQ(items[0].declarer, -1);
    EXPECT_EQ(items[0].strain, -1);
}

TEST(Pbn, SeveralTagsOnOneLine) {
    // A second Deal tag starts a new game even without a blank line between. The unquoted S makes
    // the last tag malformed: it yields an item of its own, placed before the game it stands in,
    // and that game is still read, with no declarer.
    std::vector<pbn_item> items = read_pbn("[Deal \"N:A... K... Q... J...\"] [Declarer \"S\"][Contract \"2H\"] ; note\n"
                                           "[Deal \"N:A... K... Q... J...\"] [Declarer S]\n");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].error, nullptr);
    EXPECT_EQ(items[0].declarer, 2);
    EXPECT_EQ(items[0].strain, 1);
    EXPECT_STREQ(items[1].error, "bad PBN tag");
    EXPECT_EQ(items[1].line, 2);
    EXPECT_EQ(items[2].error, nullptr);
    EXPECT_EQ(items[2].declarer, -1);
}

// Lines that are no PBN outside a game, and games without a Deal tag.
TEST(Pbn, OtherLinesAndGamesWithoutADeal) {
    std::vector<pbn_item> items =
        read_pbn("N N 0 0 A... K... Q... J...\n\n[Event \"no deal\"]\n1S Pass\n\n% a directive\n; a comment\n"
                 "[Deal \"N:A... K... Q... J...\"]\nS2 S3\n");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[0].error, "not PBN");
    EXPECT_EQ(items[0].line, 1);
    EXPECT_EQ(items[1].error, nullptr);
    EXPECT_EQ(items[1].line, 8);
}

struct commentary_case {
    const char* text;
    std::vector<int> game_lines;  // lines of the games read, all without error
    int first_declarer;           // of the first game
};

// Commentary is passed over wherever it lies, after tags and between them
// too, up to its closing brace and no further; a ';' inside it starts no
// comment.
TEST(Pbn, CommentaryEndsAtItsClosingBrace) {
    const commentary_case cases[] = {
        {"[Deal \"N:A... K... Q... J...\"]\n{ a note; with a semicolon }\n\n[Deal \"N:2... 3... 4... 5...\"]\n",
         {1, 4}, -1},
        {"{ before; any game }\n[Deal \"N:A... K... Q... J...\"]\n", {2}, -1},
        {"{ open; still open\n[Deal \"N:2... 3... 4... 5...\"]\nclosed }\n[Deal \"N:A... K... Q... J...\"]\n", {4}, -1},
        {"[Deal \"N:A... K... Q... J...\"]\n1S Pass ; a comment {\n\n[Deal \"N:2... 3... 4... 5...\"]\n", {1, 4}, -1},
        {"[Deal \"N:A... K... Q... J...\"] { a note\n\nthat goes on }\n[Deal \"N:2... 3... 4... 5...\"]\n", {1, 4}, -1},
        {"[Deal \"N:A... K... Q... J...\"] { a note } [Declarer \"S\"] {}[Contract \"1S\"] ; {\n", {1}, 2},
        {"[Deal \"N:A... K... Q... J...\"]\n[Event \"x\"] { open\n[Declarer \"S\"] }\n", {1}, -1},
    };
    for (const commentary_case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<pbn_item> items = read_pbn(c.text);
        std::vector<int> lines;
        for (const pbn_item& item : items) {
            EXPECT_EQ(item.error, nullptr) << item.line;
            lines.push_back(item.line);
        }
        EXPECT_EQ(lines, c.game_lines);
        // With no items the comparison above has already failed, and indexing an empty vector
        // would be undefined.
        if (!items.empty()) {
            EXPECT_EQ(items[0].declarer, c.first_declarer);
        }
    }
}

// Texts of PBN pieces and stray bytes from a fixed seed: every item comes in
// line order from a line of the text, and every deal read is a valid deal.
TEST(Pbn, AnyTextGivesItemsInLineOrderAndOnlyValidDeals) {
    // Fragments make broken tags likely, while the two complete deals let valid games turn up too.
    // The zero byte is built by length and character because a literal "\0" would convert to an
    // empty string.
    const std::string pieces[] = {"[Deal \"", "N:", "w:", "AKQ.", "..", ".", " ", "\"]", "\n", "\n", "{", "}", ";",
                                  "%", "[Declarer \"", "[Contract \"", "#", "4H", "NT", "X", "\\", "\"", "[", "]",
                                  "\r", std::string(1, '\0'), "A... K... Q... J...", "2.3.4.5", "t9",
                                  "[Deal \"N:A... K... Q... J...\"]", "[Deal \"e:ak.2.. qj.3.. t9.4.. 87.5..\"]"};
    std::uint64_t state = 12345;
    auto next = [&state] {
        // The multiplication wraps at 64 bits, which is well defined for unsigned values. The low
        // bits of such a generator repeat after short periods, so only the top 31 are handed out.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33);
    };
    int deals_read = 0;
    for (int round = 0; round < 20000; round++) {
        std::string text;
        // The length is drawn once, from 0 to 47 pieces, so empty texts occur as well.
        for (int i = static_cast<int>(next() % 48); i > 0; i--) {
            // About one piece in five is a single byte of any value, including zero and bytes
            // outside ASCII.
            if (next() % 5 == 0) text.push_back(static_cast<char>(next()));
            else text += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        }
        const int n_lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        int last_line = 0;
        for (const pbn_item& item : read_pbn(text)) {
            // Equal lines are allowed, since one line can give several items.
            ASSERT_GE(item.line, last_line) << text;
            ASSERT_LE(item.line, n_lines) << text;
            last_line = item.line;
            // For an error item only the line is checked; the fields of the deal are examined only
            // when it was read.
            if (item.error != nullptr) continue;
            deals_read++;
            ASSERT_GE(item.declarer, -1);
            ASSERT_LE(item.declarer, 3);
            ASSERT_GE(item.strain, -1);
            ASSERT_LE(item.strain, 4);
            const deal_setup& deal = item.deal;
            ASSERT_GE(deal.n_cards, 1) << text;
            ASSERT_LE(deal.n_cards, 13) << text;
            // Shared by all four hands, so a card dealt to two players is caught as well as one
            // repeated within a hand.
            bool seen[64] = {};
            for (int p = 0; p < 4; p++)
                for (int k = 0; k < 13; k++) {
                    int x = deal.hands[13 * p + k];
                    // Places past the hand's last card must hold 0, which is no card's code.
                    if (k >= deal.n_cards) {
                        ASSERT_EQ(x, 0) << text;
                        continue;
                    }
                    // A code is 16 times the suit plus a rank place from 1 to 13, so 14, 15 and 16
                    // are no cards. This must come before the lookup, as it also keeps x inside
                    // the 64 entries of seen.
                    ASSERT_TRUE(x >= 1 && x < 64 && x % 16 >= 1 && x % 16 <= 13) << text;
                    ASSERT_FALSE(seen[x]) << text;
                    seen[x] = true;
                    // Codes rise strictly within a hand. As the Two is 13 and the Five 10, this
                    // puts the higher cards of a suit first.
                    if (k > 0) {
                        ASSERT_LT(deal.hands[13 * p + k - 1], x) << text;
                    }
                }
        }
    }
    // Without this the test would pass even if the reader refused every text.
    EXPECT_GT(deals_read, 0);
}

}  // namespace
