// The PBN reader on its own: tags, the Declarer and Contract values, and
// the games of a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "deal/cards.h"
#include "deal/pbn.h"

namespace {

// A backslash in a value makes the quote or backslash after it an ordinary character, and blanks
// or tabs may stand around the brackets, the name and the value.
TEST(Pbn, ATagLineIsItsNameAndItsValue) {
    std::string name, value;
    ASSERT_TRUE(read_pbn_tag("  [Event \"a \\\"quoted\\\" \\\\ name\"]  ", &name, &value));
    EXPECT_EQ(name, "Event");
    EXPECT_EQ(value, "a \"quoted\" \\ name");
    ASSERT_TRUE(read_pbn_tag("[ Board\t\"2\" ]", &name, &value));
    EXPECT_EQ(name, "Board");
    EXPECT_EQ(value, "2");
    // One piece is missing each time: the value, the name, the closing bracket, the closing quote,
    // the opening bracket, and then everything but the bracket, or all of it.
    for (const char* bad : {"[Event]", "[\"x\"]", "[Event \"x\"", "[Event \"x]", "Event \"x\"]", "[", ""})
        EXPECT_FALSE(read_pbn_tag(bad, &name, &value)) << bad;
}

// One pair of tag values and its reading. The numbers are -1 when there is no player or strain to
// give; the two pbn_value fields then tell why: empty, unknown, passed out or bad.
struct tags_case {
    const char* declarer;
    const char* contract;
    int expected_declarer;
    int expected_strain;
    pbn_value declarer_is;
    pbn_value contract_is;
};

// Real files write no trumps as N as well as NT, a contract without a level
// for an end position, and "?" for a value not known.
TEST(Pbn, DeclarerAndContractGiveThePlayerAndTheStrain) {
    const pbn_value given = pbn_value::given, bad = pbn_value::bad;
    // A '^' before the player is passed over, but alone it is bad. Levels run from 1 to 7, so "0S"
    // and "8H" are bad, and so are three X or an X without a strain. In the last two rows a good
    // declarer stands beside a bad contract: each tag is judged by itself.
    const tags_case cases[] = {
        {"N", "1S", 0, 0, given, given},
        {"e", "2h", 1, 1, given, given},
        {"^S", "3DX", 2, 2, given, given},
        {"W", "4CXX", 3, 3, given, given},
        {"N", "7NT", 0, 4, given, given},
        {"S", "3N", 2, 4, given, given},
        {"S", "6NX", 2, 4, given, given},
        {"E", "H", 1, 1, given, given},
        {"E", "nt", 1, 4, given, given},
        {"", "Pass", -1, -1, pbn_value::empty, pbn_value::passed_out},
        {"?", "?", -1, -1, pbn_value::unknown, pbn_value::unknown},
        {" ", "", -1, -1, pbn_value::empty, pbn_value::empty},
        {"X", "0S", -1, -1, bad, bad},
        {"NE", "4SXXX", -1, -1, bad, bad},
        {"^", "8H", -1, -1, bad, bad},
        {"S", "4Z", 2, -1, given, bad},
        {"S", "X", 2, -1, given, bad},
    };
    for (const tags_case& c : cases) {
        SCOPED_TRACE(std::string(c.declarer) + " " + c.contract);
        std::string text = std::string("[Deal \"N:A... K... Q... J...\"]\n[Declarer \"") + c.declarer +
                           "\"]\n[Contract \"" + c.contract + "\"]\n";
        std::vector<pbn_item> items = read_pbn(text);
        ASSERT_EQ(items.size(), 1u);
        // A bad Declarer or Contract value does not spoil the game; its deal is still read without
        // error.
        EXPECT_EQ(items[0].error, nullptr);
        EXPECT_EQ(items[0].declarer, c.expected_declarer);
        EXPECT_EQ(items[0].strain, c.expected_strain);
        EXPECT_EQ(items[0].declarer_is, c.declarer_is);
        EXPECT_EQ(items[0].contract_is, c.contract_is);
    }
    // A tag that is not there is absent, which is told apart from a tag with an empty value.
    std::vector<pbn_item> untagged = read_pbn("[Deal \"N:A... K... Q... J...\"]\n");
    ASSERT_EQ(untagged.size(), 1u);
    EXPECT_EQ(untagged[0].declarer_is, pbn_value::absent);
    EXPECT_EQ(untagged[0].contract_is, pbn_value::absent);
}

// The hands go to their players clockwise from the one named first.
TEST(Pbn, TheFirstHandNamedAndTheOthersClockwise) {
    std::vector<pbn_item> items = read_pbn("[Deal \"E:2... 3... 4... 5...\"]\n");
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].error, nullptr);
    EXPECT_EQ(items[0].deal.n_cards, 1);
    // Spades: the Two is code 13, the Five 10; East, South, West, North.
    const int expected[4] = {10, 13, 12, 11};
    // Player p's cards start at slot 13 * p whatever the length of the hands, with North as player
    // 0. East, named first, has the Two, so slot 13 holds code 13; North, the last hand in the
    // tag, has the Five, code 10 in slot 0.
    for (int p = 0; p < 4; p++) EXPECT_EQ(items[0].deal.hands[13 * p], expected[p]) << p;
    EXPECT_EQ(items[0].declarer, -1);
    EXPECT_EQ(items[0].strain, -1);
}

TEST(Pbn, SeveralTagsOnOneLine) {
    // The second line's Declarer value has no quotes. That tag becomes an error item of its own,
    // placed before the game of the same line, and the game goes on without a declarer.
    std::vector<pbn_item> items = read_pbn("[Deal \"N:A... K... Q... J...\"] [Declarer \"S\"][Contract \"2H\"] ; note\n"
                                           "[Deal \"N:A... K... Q... J...\"] [Declarer S]\n");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].error, nullptr);
    EXPECT_EQ(items[0].declarer, 2);
    EXPECT_EQ(items[0].strain, 1);
    EXPECT_STREQ(items[1].error, "bad_pbn_tag");
    EXPECT_EQ(items[1].line, 2);
    EXPECT_EQ(items[2].error, nullptr);
    EXPECT_EQ(items[2].declarer, -1);
}

// Each item as "<line>:<reason>", or "<line>:<first hand of the deal>" for
// a game read, in the order given.
std::string items_of(const std::vector<pbn_item>& items) {
    std::string text;
    for (const pbn_item& item : items) {
        if (!text.empty()) text += ' ';
        text += std::to_string(item.line) + ':';
        if (item.error != nullptr) {
            text += item.error;
            continue;
        }
        // The first n_cards slots are North's hand, whichever player the tag names first. Each
        // card adds its suit letter and its rank, so North's A and 10 of spades give "SAST".
        for (int k = 0; k < item.deal.n_cards; k++) text += {suit_letter[item.deal.hands[k]], sy[item.deal.hands[k]]};
    }
    return text;
}

// One text and what items_of must make of the items read from it.
struct games_case {
    const char* name;
    const char* text;
    const char* items;
};

// Every block of tags is one game with one item, its deal or its error; the
// lines of a text that has shown a tag are never handed back as no PBN.
TEST(Pbn, EveryGameGivesOneItem) {
    const games_case cases[] = {
        {"other_lines_and_a_game_without_deal",
         "N N 0 0 A... K... Q... J...\n\n[Event \"no deal\"]\n1S Pass\n\n% a directive\n; a comment\n"
         "[Deal \"N:A... K... Q... J...\"]\nS2 S3\n",
         "1:not_pbn 3:no_deal_tag 8:SA"},
        {"tag_names_are_case_sensitive",
         "[deal \"N:A... K... Q... J...\"]\n\n[DEAL \"N:A... K... Q... J...\"]\n\n[Dael \"N:A... K... Q... J...\"]\n"
         "[Declarer \"S\"]\n\n[Deal \"N:K... A... Q... J...\"]\n",
         "1:no_deal_tag 3:no_deal_tag 5:no_deal_tag 8:SK"},
        {"blank_lines_inside_a_play_section",
         "[Deal \"N:A... K... Q... J...\"]\n[Play \"E\"]\nSK SQ SJ SA\n\nS2 S3 S4 S5\n\nN N 0 0 A... K... Q... J...\n"
         "[Deal \"N:K... A... Q... J...\"]\n",
         "1:SA 8:SK"},
        {"a_second_deal_or_board_starts_a_game",
         "[Board \"1\"]\n[Deal \"N:A... K... Q... J...\"]\n[Board \"2\"]\n[Deal \"N:K... A... Q... J...\"]\n"
         "[Deal \"N:Q... A... K... J...\"]\n",
         "2:SA 4:SK 5:SQ"},
        {"a_repeated_tag_counts_the_first_time",
         "[Deal \"N:A... K... Q... J...\"]\n[Event \"a\"]\n[Event \"b\"]\n[Board \"1\"]\n",
         "1:SA"},
        {"blanks_inside_the_brackets", "[ Deal \"N:A... K... Q... J...\" ]\n[\tBoard \"3\"\t]\n", "1:SA"},
        {"a_tag_over_two_lines",
         "[Deal \"N:A... K...\n Q... J...\"]\n\n[Deal\n\"N:K... A... Q... J...\"]\n\n[Deal \"N:Q... A... K... J...\"\n]\n",
         "1:SA 4:SK 7:SQ"},
        {"a_tag_left_open_then_other_tags_after_it",
         "[Board \"1\"] [Deal \"N:A... K...\nQ... J...\"] [Declarer \"S\"] [Contract\n\"3N\"]\n",
         "1:SA"},
        {"a_tag_not_closed_on_the_next_line",
         "[Deal \"N:A... K... Q... J...\"\n[Deal \"N:K... A... Q... J...\"]\n\n[Event \"open\n\n[Deal \"N:Q... K... A... J...\"]\n",
         "1:bad_pbn_tag 2:SK 4:bad_pbn_tag 6:SQ"},
        {"a_tag_open_at_the_end", "[Deal \"N:A... K... Q... J...\"]\n[Event \"x", "1:SA 2:bad_pbn_tag"},
        {"a_line_closing_a_commentary_is_no_blank_line",
         "[Deal \"N:A... K... Q... J...\"]\n{ a note\nover two lines }\n[Declarer \"S\"]\n", "1:SA"},
        {"one_hand_not_given",
         "[Deal \"E:- AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432.\"]\n", "1:DADKDQDJDTD9D8D7D6D5D4D3D2"},
        {"two_hands_not_given", "[Deal \"N:A... - Q... -\"]\n", "1:hands_missing"},
        {"a_hand_not_given_in_a_short_deal", "[Deal \"N:A... K... - J...\"]\n", "1:missing_hand_needs_full_deal"},
        {"the_ten_written_10", "[Deal \"N:A10... KJ... Q9... 87...\"]\n", "1:SAST"},
        {"a_card_twice", "[Deal \"N:A... K... A... J...\"]\n", "1:card_twice"},
    };
    for (const games_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(items_of(read_pbn(c.text)), c.items);
    }
}

// The hand not given is the rest of the pack, in the hands' own order.
TEST(Pbn, AHandNotGivenHoldsTheCardsTheOthersDoNot) {
    std::vector<pbn_item> items =
        read_pbn("[Deal \"N:AKQJT98765432... .AKQJT98765432.. - ...AKQJT98765432\"]\n");
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].error, nullptr);
    EXPECT_EQ(items[0].deal.n_cards, 13);
    // South is the hand not given. A card's code is 16 times its suit plus its rank, 1 for the Ace
    // to 13 for the Two, so the missing diamonds are 33 to 45, Ace first.
    for (int k = 0; k < 13; k++) EXPECT_EQ(items[0].deal.hands[26 + k], 33 + k) << k;
}

TEST(Pbn, ACardTwiceNamesTheCard) {
    std::vector<pbn_item> items = read_pbn("[Deal \"N:A.2.. K.3.. Q.4.. J.3..\"]\n");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items[0].error, "card_twice");
    // East and West both hold the Three of hearts: suit 1, rank 12, so code 28.
    EXPECT_EQ(items[0].card, 16 + 12);
}

// A game keeps its tags, each name once as it first came, "#" taken from the
// game before.
TEST(Pbn, AGameKeepsItsTags) {
    std::vector<pbn_item> items = read_pbn(
        "[Event \"club\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Deal \"N:A... K... Q... J...\"]\n[Dealer \"E\"]\n\n"
        "[Event \"#\"]\n[Board \"2\"]\n[Vulnerable \"#\"]\n[Deal \"N:K... A... Q... J...\"]\n");
    ASSERT_EQ(items.size(), 2u);
    std::string first;
    // Written as name=value@line, so the one comparison below covers the order, the values and the
    // lines, and shows that the second Dealer tag was dropped.
    for (const pbn_tag& tag : items[0].tags) first += tag.name + "=" + tag.value + "@" + std::to_string(tag.line) + " ";
    EXPECT_EQ(first, "Event=club@1 Board=1@2 Dealer=N@3 Deal=N:A... K... Q... J...@4 ");
    ASSERT_NE(items[1].tag("Event"), nullptr);
    EXPECT_EQ(*items[1].tag("Event"), "club");
    ASSERT_NE(items[1].tag("Vulnerable"), nullptr);
    // The first game has no Vulnerable tag, so there is nothing to take over and the "#" stays as
    // written. Dealer, which the second game does not write at all, is not taken over either.
    EXPECT_EQ(*items[1].tag("Vulnerable"), "#");
    EXPECT_EQ(items[1].tag("Dealer"), nullptr);
}

TEST(Pbn, AGameOfTooManyTagsIsAnError) {
    std::string text = "[Deal \"N:A... K... Q... J...\"]\n";
    // With the Deal tag this makes one tag more than the limit, and the game's deal gives way to
    // the error.
    for (int k = 0; k < pbn_most_tags; k++) text += "[Tag" + std::to_string(k) + " \"x\"]\n";
    EXPECT_EQ(items_of(read_pbn(text)), "1:too_many_tags");
    // Cuts off the last tag line. The game then has exactly pbn_most_tags tags, the Deal among
    // them, which is still allowed.
    text.resize(text.rfind("[Tag"));
    EXPECT_EQ(items_of(read_pbn(text)), "1:SA");
}

// The errors inside a game wait for it up to a bound, where it ends.
TEST(Pbn, AGameEndsAtItsMostErrors) {
    std::string text = "[Deal \"N:A... K... Q... J...\"]\n";
    // Ten errors more than a game holds back, so the game is over well before the Declarer tag
    // comes.
    for (int k = 0; k < pbn_most_held_errors + 10; k++) text += "[x]\n";
    text += "[Declarer \"S\"]\n";
    std::vector<pbn_item> items = read_pbn(text);
    // The deal, the pbn_most_held_errors + 10 bad tags, and one more item for the Declarer line.
    ASSERT_EQ(items.size(), static_cast<size_t>(pbn_most_held_errors + 12));
    EXPECT_EQ(items[0].error, nullptr);
    // The Declarer tag came after the game had ended, so it cannot belong to it; it opens a block
    // of its own, which has no deal and is the last item.
    EXPECT_EQ(items[0].declarer_is, pbn_value::absent);
    for (int k = 1; k <= pbn_most_held_errors + 10; k++) {
        EXPECT_STREQ(items[k].error, "bad_pbn_tag");
        EXPECT_EQ(items[k].line, k + 1);
    }
    EXPECT_STREQ(items.back().error, "no_deal_tag");
    EXPECT_EQ(items.back().line, pbn_most_held_errors + 12);
}

// A commentary never closed takes the rest of the text; its line is known.
TEST(Pbn, AnUnclosedCommentaryIsNamed) {
    // Fed line by line, since the line of an open commentary is asked of the reader itself. finish
    // tells it that the text is over, and take then hands out the items.
    pbn_reader reader;
    const char* lines[] = {"[Deal \"N:A... K... Q... J...\"]", "", "{ a note } [Board \"2\"]", "{ never closed",
                           "[Deal \"N:K... A... Q... J...\"]"};
    for (int k = 0; k < 5; k++) reader.feed(lines[k], k + 1);
    reader.finish();
    std::vector<pbn_item> items;
    reader.take(&items);
    EXPECT_EQ(items_of(items), "1:SA 3:no_deal_tag");
    EXPECT_EQ(reader.unclosed_commentary(), 4);
    pbn_reader closed;
    closed.feed("{ a note", 1);
    closed.feed("closed }", 2);
    closed.finish();
    // Line numbers start at 1, so 0 can mean that no commentary was left open.
    EXPECT_EQ(closed.unclosed_commentary(), 0);
}

// A line refused by the caller comes in its place among the games, and leaves
// the game around it whole.
TEST(Pbn, ARefusedLineComesInLineOrder) {
    pbn_reader reader;
    std::vector<pbn_item> items;
    reader.feed("[Board \"1\"]", 1);
    reader.refuse(2, "line_too_long");
    reader.feed("[Deal \"N:A... K... Q... J...\"]", 3);
    reader.feed("[Event \"open", 4);
    reader.refuse(5, "nul_byte");
    reader.feed("", 6);
    reader.refuse(7, "line_too_long");
    reader.take(&items);
    EXPECT_EQ(items_of(items), "2:line_too_long 3:SA 4:bad_pbn_tag 5:nul_byte 7:line_too_long");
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
        // Keeps a reader that gave no items from being indexed; the comparison of lines has
        // reported that already.
        if (!items.empty()) {
            EXPECT_EQ(items[0].declarer, c.first_declarer);
        }
    }
}

// Texts of PBN pieces and stray bytes from a fixed seed: every item comes in
// line order from a line of the text, and every deal read is a valid deal.
TEST(Pbn, AnyTextGivesItemsInLineOrderAndOnlyValidDeals) {
    // Whole deals are among the pieces so that some texts do give a valid game, and the line end
    // is there twice to come up more often. The zero byte needs a string of given length, as a
    // literal would end before it.
    const std::string pieces[] = {"[Deal \"", "N:", "w:", "AKQ.", "..", ".", " ", "\"]", "\n", "\n", "{", "}", ";",
                                  "%", "[Declarer \"", "[Contract \"", "#", "4H", "NT", "X", "\\", "\"", "[", "]",
                                  "\r", std::string(1, '\0'), "A... K... Q... J...", "2.3.4.5", "t9",
                                  "[Deal \"N:A... K... Q... J...\"]", "[Deal \"e:ak.2.. qj.3.. t9.4.. 87.5..\"]"};
    std::uint64_t state = 12345;
    // A linear congruential generator, wrapping modulo 2^64. Its low bits repeat after short
    // periods, so the upper 31 are used. With the fixed seed a failing text comes up again in the
    // next run.
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33);
    };
    int deals_read = 0;
    for (int round = 0; round < 20000; round++) {
        std::string text;
        // Up to 47 parts, and about one in five is a single byte of any value instead of a piece.
        for (int i = static_cast<int>(next() % 48); i > 0; i--) {
            if (next() % 5 == 0) text.push_back(static_cast<char>(next()));
            else text += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        }
        // What follows the last line end counts as a line too, so this is the highest line number
        // an item may carry.
        const int n_lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        int last_line = 0;
        for (const pbn_item& item : read_pbn(text)) {
            // Equal lines are allowed, since one line can give an error and a game.
            ASSERT_GE(item.line, last_line) << text;
            ASSERT_LE(item.line, n_lines) << text;
            last_line = item.line;
            if (item.error != nullptr) continue;
            deals_read++;
            ASSERT_GE(item.declarer, -1);
            ASSERT_LE(item.declarer, 3);
            ASSERT_GE(item.strain, -1);
            ASSERT_LE(item.strain, 4);
            const deal_setup& deal = item.deal;
            ASSERT_GE(deal.n_cards, 1) << text;
            ASSERT_LE(deal.n_cards, 13) << text;
            bool seen[64] = {};
            for (int p = 0; p < 4; p++)
                for (int k = 0; k < 13; k++) {
                    int x = deal.hands[13 * p + k];
                    if (k >= deal.n_cards) {
                        // Slots past the end of a short hand must be 0, which is no card's code.
                        ASSERT_EQ(x, 0) << text;
                        continue;
                    }
                    // The suit is x / 16, from 0 to 3, and the rank x % 16, from 1 to 13; codes
                    // such as 14, 15 or 16 stand for no card.
                    ASSERT_TRUE(x >= 1 && x < 64 && x % 16 >= 1 && x % 16 <= 13) << text;
                    // seen is shared by the four hands, so a card held by two players fails as
                    // well as one twice in a hand.
                    ASSERT_FALSE(seen[x]) << text;
                    seen[x] = true;
                    if (k > 0) {
                        // Each hand is in rising order of code: suit by suit, the highest card
                        // first.
                        ASSERT_LT(deal.hands[13 * p + k - 1], x) << text;
                    }
                }
        }
    }
    // Without a single deal read, the checks on deals above would have passed without testing
    // anything.
    EXPECT_GT(deals_read, 0);
}

}  // namespace
