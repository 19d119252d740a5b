/*
 * Drives the deal set-up dialogue, receive_input, from scripted keys and checks the screen,
 * cursor, bells, deal tables and deal file it leaves. A test hands start_script the keys for each
 * question in order, then runs the dialogue: true means it returned after the last goal, false
 * that it was still asking for a key when the script ran dry, which is how a screen is caught
 * mid-dialogue. The tables and console are globals, and start_script resets them, so what carries
 * over from one deal to the next can only be tested inside a single script. The deal file outlives
 * start_script but not the test, whose directory is removed afterwards.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "dialogue/dialogue.h"
#include "dialogue_support.h"

using namespace dialogue_test;

namespace {

// A one-card deal, for the questions after the layout: North S A, East S K,
// South S Q, West S J; the layout confirmed, not saved.
const std::string one_card_keys = "n1\rAKQJyn";

// The deal file's text: the count and the 52 slots, each followed by a blank.
std::string deal_file_text(int count, const int* slots) {
    // The blank after the last slot counts too, as saved files are compared with this text byte
    // for byte. The small deal with count 3 begins "3 1 2 17 0 ".
    std::string text = std::to_string(count) + " ";
    for (int k = 0; k < 52; k++) text += std::to_string(slots[k]) + " ";
    return text;
}

// Slots run 13 to a player in the order North, East, South, West, with 0 for an unused one.
// Copying them into a vector lets one comparison cover the whole deal.
std::vector<int> all_slots() { return std::vector<int>(hands, hands + 52); }


}  // namespace

class DealSetup : public scratch_directory_test {};

TEST_F(DealSetup, ATypedDealIsShownForConfirmation) {
    start_script(small_deal_keys);
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    screen expected = small_deal_layout(1);
    expected.put(1, 22, layout_help).put(1, 23, layout_question);
    EXPECT_EQ(console_screen_text(), expected.text());
    // The question's 22 characters fill columns 1 to 22 and a blank follows, so the cursor waits
    // at column 24.
    EXPECT_EQ(console_screen_column(), 24);
    EXPECT_EQ(console_screen_row(), 23);
    EXPECT_EQ(console_bell_count(), 1);
    EXPECT_EQ(all_slots(), std::vector<int>(small_deal, small_deal + 52));
}

// The small deal's layout after South, Hearts and goals 2 and 1.
static screen small_deal_goals_screen() {
    // put overwrites cells, so the order of the calls would matter if texts overlapped. The layout
    // question is left out because the lead and trump line has taken over row 23 by this stage.
    screen expected = small_deal_layout(1);
    expected.put(1, 22, layout_help)
        .put(1, 23, "Who is on lead? South What suit is Trump? Hearts")
        .put(1, 24, "What is the realistic goal for N-S ? 2")
        .put(41, 24, "What is the realistic goal for E-W ? 1");
    return expected;
}

TEST_F(DealSetup, ATypedDealRunsToTheGoalsAndIsPreparedForTheSearch) {
    // After the cards, "y" accepts the layout and "n" declines saving; then come the lead, the
    // trump suit and the two goals, each goal ended by Enter.
    start_script(small_deal_keys + "yn" + "s" + "h" + "2\r" + "1\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(console_screen_text(), small_deal_goals_screen().text());
    // One bell each for the layout, lead and trump questions and one for each goal prompt.
    EXPECT_EQ(console_bell_count(), 5);
    EXPECT_EQ(leader, 2);
    // Trumps are held as the number just below the suit's ace: the ace of hearts is card 17, so
    // hearts give 16.
    EXPECT_EQ(trumps, 16);
    EXPECT_EQ(n_easy_tricks_ns, 2);
    EXPECT_EQ(n_easy_tricks_ew, 1);
    EXPECT_EQ(n_tricks, 3);
    EXPECT_EQ(n_total_cards, 12);
    // location is the inverse of hands: a card's entry must point back at the very slot that holds
    // it. Empty slots hold 0, which is no card, and are passed over.
    for (int k = 0; k < 52; k++) {
        if (hands[k] != 0) {
            EXPECT_EQ(location[hands[k]], &hands[k]) << "slot " << k;
        }
    }
    EXPECT_FALSE(std::filesystem::exists("D_D_HAND.DAT"));
}

TEST_F(DealSetup, EnterAnswersYesAndChoosesWestAndNoTrumps) {
    const std::string file = deal_file_text(3, small_deal);
    write_text_file("D_D_HAND.DAT", file);
    // Five bare Enters answer, in order, the source, layout, save, lead and trump questions; the
    // goals follow. The third one means the file is written again, which the last check relies on.
    start_script(std::string("\r") + "\r" + "\r" + "\r" + "\r" + "0\r" + "3\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    // Loaded, the deal looks as typed, with the note below the source question.
    screen expected = small_deal_layout(2);
    expected.put(1, 1, "Use the data from the last run? Yes")
        .put(1, 22, layout_help)
        .put(1, 23, "Who is on lead? West What suit is Trump? No Trumps")
        .put(1, 24, "What is the realistic goal for N-S ? 0")
        .put(41, 24, "What is the realistic goal for E-W ? 3");
    EXPECT_EQ(console_screen_text(), expected.text());
    EXPECT_EQ(leader, 3);
    EXPECT_EQ(trumps, -1);
    EXPECT_EQ(n_easy_tricks_ns, 0);
    EXPECT_EQ(n_easy_tricks_ew, 3);
    EXPECT_EQ(all_slots(), std::vector<int>(small_deal, small_deal + 52));
    EXPECT_EQ(read_text_file("D_D_HAND.DAT"), file);  // saved again, unchanged
}

TEST_F(DealSetup, SavingWritesTheTypedDeal) {
    // The second "y" accepts saving. The saved count is 3, the cards per hand, not the 12 cards in
    // the deal.
    start_script(small_deal_keys + "yy" + "n" + "c" + "0\r" + "0\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(read_text_file("D_D_HAND.DAT"), deal_file_text(3, small_deal));
}

TEST_F(DealSetup, TheSaveQuestionReplacesTheLayoutQuestion) {
    start_script(small_deal_keys + "y");
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(console_row(22), padded(layout_help));
    EXPECT_EQ(console_row(23), padded("Save Data?"));
}

// The escape sequence has to count as a single key other than Y or Enter. The three runs put it to
// the source, layout and save questions in turn, each time adding the keys needed to get there.
TEST_F(DealSetup, ACursorKeyAnswersNoToEachYesNoQuestion) {
    const std::string up = "\x1b[A";
    start_script(up);
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    screen count_prompt;
    count_prompt.put(1, 1, "Use the data from the last run? No")
        .put(1, 2, "Enter the number of cards per hand, from 1 to 13:");
    EXPECT_EQ(console_screen_text(), count_prompt.text());

    start_script(small_deal_keys + up);
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    screen source;
    source.put(1, 1, source_question);
    EXPECT_EQ(console_screen_text(), source.text());

    // After the declined save, "nn" is North on lead and then no trumps: the same letter answers
    // two different questions.
    start_script(small_deal_keys + "y" + up + "nn0\r0\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(console_row(23), padded("Who is on lead? North What suit is Trump? No Trumps"));
    EXPECT_FALSE(std::filesystem::exists("D_D_HAND.DAT"));
}

struct count_line_case {
    const char* name;
    const char* line;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const count_line_case& test_case, std::ostream* os) { *os << test_case.name; }

class RefusedCount : public DealSetup, public ::testing::WithParamInterface<count_line_case> {};

TEST_P(RefusedCount, ClearsTheScreenAndAsksTheSourceQuestionAgain) {
    // The leading "n" declines the deal file, which brings up the count prompt. The empty case
    // therefore sends just Enter as its line.
    start_script(std::string("n") + GetParam().line + "\r");
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    screen expected;
    expected.put(1, 1, source_question).put(1, 25, "Number out of acceptable range, try again");
    EXPECT_EQ(console_screen_text(), expected.text());
    // The 31-character question and one blank put the cursor at column 33 of row 1, so the message
    // on row 25 must not leave the cursor behind it.
    EXPECT_EQ(console_screen_column(), 33);
    EXPECT_EQ(console_screen_row(), 1);
    EXPECT_EQ(console_bell_count(), 1);
    EXPECT_EQ(n_cards_per_hand, 0);
}

// 4294967299 is 2^32 + 3, which would pass as 3 if cut down to 32 bits. The long run of zeros ends
// in 7, so its value alone would be acceptable; it must be refused all the same.
INSTANTIATE_TEST_SUITE_P(
    DealSetup, RefusedCount,
    ::testing::Values(count_line_case{"zero", "0"}, count_line_case{"fourteen", "14"},
                      count_line_case{"minus_one", "-1"}, count_line_case{"letters", "abc"},
                      count_line_case{"letters_before_digits", "x7"}, count_line_case{"empty", ""},
                      count_line_case{"wraps_to_three", "4294967299"},
                      count_line_case{"longer_than_the_buffer", "00000000000000000000000000000000000000000000000000"
                                                                "00000000000000000000000000000000000000000000000000"
                                                                "00000000000000000000000000000000000000000000000000"
                                                                "0000000000000000000000000000000000000000000000007"}),
    [](const ::testing::TestParamInfo<count_line_case>& param_info) { return param_info.param.name; });

TEST_F(DealSetup, AcceptedCountsGoOnToNorthsSpades) {
    struct accepted {
        const char* line;
        int count;
    };
    // "  7 cards" shows that leading blanks and text after the number are tolerated, whereas the
    // refused "x7" has a letter in front. 1 and 13 are the ends of the accepted range.
    for (const accepted& t : {accepted{"1", 1}, accepted{"13", 13}, accepted{"  7 cards", 7}}) {
        start_script(std::string("n") + t.line + "\r");
        EXPECT_FALSE(run_until_keys_run_out(receive_input));
        EXPECT_EQ(n_cards_per_hand, t.count) << t.line;
        screen expected;
        expected.put(1, 2, "Input the North Spades in decending sequence: AKQJT98765432 or")
            .put(1, 3, "       <Enter> for next suit or <Esc> to clear and exit");
        EXPECT_EQ(console_screen_text(), expected.text()) << t.line;
    }
}

TEST_F(DealSetup, AGoalOutOfRangeIsAskedAgainInPlace) {
    // Three tricks: 4 and -1 are refused, 3 and 0 taken; each new answer is
    // echoed over the refused one.
    start_script(small_deal_keys + "yn" + "e" + "d" + "4\r" + "3\r" + "-1\r" + "0\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(console_row(23), padded("Who is on lead? East What suit is Trump? Diamonds"));
    // The E-W prompt starts at column 41, so its answer starts at column 78. "-1" fills columns 78
    // and 79, and the later "0" replaces just the minus sign, which gives "01" on the row while
    // the goal taken is 0.
    EXPECT_EQ(console_row(24),
              padded("What is the realistic goal for N-S ? 3  What is the realistic goal for E-W ? 01"));
    // The message stays on row 25 after an acceptable answer has been given.
    EXPECT_EQ(console_row(25), padded("Number out of acceptable range, try again"));
    // Layout, lead and trump questions, four goal prompts, two messages.
    EXPECT_EQ(console_bell_count(), 9);
    EXPECT_EQ(n_easy_tricks_ns, 3);
    EXPECT_EQ(n_easy_tricks_ew, 0);
}

TEST_F(DealSetup, ARejectedLayoutDiscardsTheDealCompletely) {
    start_script(small_deal_keys + "n");
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    screen expected;
    expected.put(1, 1, source_question);
    EXPECT_EQ(console_screen_text(), expected.text());

    // Both deals go in one script because start_script would itself empty the tables between them.
    // "x" rejects the first layout, and one_card_keys then starts with the "n" for the source
    // question. The king and queen of spades change hands between the deals, so a leftover owner
    // would show.
    start_script(small_deal_keys + "x" + one_card_keys + "n" + "s" + "1\r" + "0\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    std::vector<int> one_card(52, 0);
    one_card[0] = 1;
    one_card[13] = 2;
    one_card[26] = 3;
    one_card[39] = 4;
    EXPECT_EQ(all_slots(), one_card);
    EXPECT_EQ(n_tricks, 1);
    // Cards 1 to 4 give the holder's number, 0 for North to 3 for West: the queen, card 3, gives 2
    // for South. Every other index, including 0 and the gaps between suits, gives 4 for a card not
    // in the deal.
    for (int x = 0; x < 64; x++) EXPECT_EQ(cards_present[x], x >= 1 && x <= 4 ? x - 1 : 4) << "card " << x;
    EXPECT_EQ(s[0] + h[0] + d[0] + c[0], 1);
}

TEST_F(DealSetup, AHandLeftWithEscIsShownEmptyAndTheLayoutIsRefused) {
    // West leaves with Esc; the next key answers the layout question.
    const std::string keys = std::string("n2\r") + "AK" + "QJ" + "T9" + "\x1b";
    start_script(keys);
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    // layout_screen takes the blocks as North, West, East, South, not in dealing order, so West's
    // empty hand is the second one. The completion note is expected even though West has no cards.
    screen expected = layout_screen(1, {"2-0-0-0", "AK", "", "", ""}, {"0-0-0-0", "", "", "", ""},
                                    {"2-0-0-0", "QJ", "", "", ""}, {"2-0-0-0", "T9", "", "", ""});
    expected.put(1, 22, layout_help).put(1, 23, layout_question);
    EXPECT_EQ(console_screen_text(), expected.text());

    // The short hand is detected after the layout has been accepted, not while the cards are
    // typed. The two bells are the layout question's and the message's.
    start_script(keys + "y");
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    expected = screen();
    expected.put(1, 1, source_question).put(1, 25, "A hand has too few cards, Try again");
    EXPECT_EQ(console_screen_text(), expected.text());
    EXPECT_EQ(console_bell_count(), 2);
    EXPECT_EQ(all_slots(), std::vector<int>(52, 0));
}

struct lead_case {
    const char* name;
    const char* key;
    int leader;
    const char* shown;
};
void PrintTo(const lead_case& test_case, std::ostream* os) { *os << test_case.name; }

class LeadQuestion : public DealSetup, public ::testing::WithParamInterface<lead_case> {};

// No key is refused here: anything but N, E or S, in either case, makes West the leader. The "n"
// after the key under test answers the trump question.
TEST_P(LeadQuestion, EveryKeyGivesALeader) {
    const lead_case& t = GetParam();
    start_script(one_card_keys + t.key + "n" + "0\r0\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(leader, t.leader);
    EXPECT_EQ(console_row(23), padded(std::string("Who is on lead? ") + t.shown + " What suit is Trump? No Trumps"));
}

// The leader's number follows the order of the hands in the slots: 0 North, 1 East, 2 South, 3
// West.
INSTANTIATE_TEST_SUITE_P(DealSetup, LeadQuestion,
                         ::testing::Values(lead_case{"north", "n", 0, "North"}, lead_case{"east", "E", 1, "East"},
                                           lead_case{"south", "s", 2, "South"}, lead_case{"west", "w", 3, "West"},
                                           lead_case{"other_key", "x", 3, "West"},
                                           lead_case{"enter", "\r", 3, "West"},
                                           lead_case{"cursor_key", "\x1b[B", 3, "West"}),
                         [](const ::testing::TestParamInfo<lead_case>& param_info) { return param_info.param.name; });

struct trump_case {
    const char* name;
    const char* keys;
    int trumps;
    const char* shown;
};
void PrintTo(const trump_case& test_case, std::ostream* os) { *os << test_case.name; }

class TrumpQuestion : public DealSetup, public ::testing::WithParamInterface<trump_case> {};

// Unlike the lead question, this one has no catch-all answer: other keys are passed over without a
// message, hence the blank row 25, until a suit key, N, blank or Enter arrives.
TEST_P(TrumpQuestion, OnlyTheTrumpKeysAnswer) {
    const trump_case& t = GetParam();
    start_script(one_card_keys + "n" + t.keys + "0\r0\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(trumps, t.trumps);
    EXPECT_EQ(console_row(23), padded(std::string("Who is on lead? North What suit is Trump? ") + t.shown));
    EXPECT_EQ(console_row(25), padded(""));
}

// Suits step by 16 from 0 for spades to 48 for clubs, so -1 for no trumps cannot be mistaken for
// spades. In the last case the letters, the digit and both escape sequences are skipped, and the
// closing "h" is the answer.
INSTANTIATE_TEST_SUITE_P(
    DealSetup, TrumpQuestion,
    ::testing::Values(trump_case{"spades", "s", 0, "Spades"}, trump_case{"hearts", "H", 16, "Hearts"},
                      trump_case{"diamonds", "d", 32, "Diamonds"}, trump_case{"clubs", "C", 48, "Clubs"},
                      trump_case{"n", "n", -1, "No Trumps"}, trump_case{"blank", " ", -1, "No Trumps"},
                      trump_case{"enter", "\r", -1, "No Trumps"},
                      trump_case{"other_keys_ignored", "xy7\x1b[A\x1b[15~h", 16, "Hearts"}),
    [](const ::testing::TestParamInfo<trump_case>& param_info) { return param_info.param.name; });

TEST_F(DealSetup, ARefusedDealFileLeavesNoCardsForTheKeyboardEntry) {
    // A count of 0 with the ace of spades in North's first slot.
    int slots[52] = {1};
    // The zero count makes the file unacceptable, while the ace in slot 0 is a card that a partly
    // loaded deal could leave behind as already dealt.
    write_text_file("D_D_HAND.DAT", deal_file_text(0, slots));
    start_script("y");
    EXPECT_FALSE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(console_row(1), padded("Use the data from the last run? Yes"));
    // After a refused file the question comes back on row 2 under the answered one, whereas a
    // refused count clears the screen and asks on row 1.
    EXPECT_EQ(console_row(2), padded("Use the data from the last run?"));
    EXPECT_EQ(console_row(25), padded(deal_file_damaged_msg));

    // The ace is free for North at the keyboard.
    start_script("y" + one_card_keys + "n" + "s" + "1\r" + "0\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(hands[0], 1);
    EXPECT_EQ(hands[39], 4);
}

// The dialogue ends the program when the deal file fails; the screen it leaves
// goes to standard error, where the death test can see it.
void print_screen_at_exit() {
    // Handlers run on exit but not when a signal kills the process. The death test calls this
    // inside its own statement, so the handler belongs to the child process.
    std::atexit([] {
        std::fprintf(stderr, "bells=%d\n%s", console_bell_count(), console_screen_text().c_str());
    });
}

// The save's failure does not lose the deal: after the message (its two
// bells) the set-up screen is back and the dialogue goes on, as after a save.
TEST_F(DealSetup, ADealFileThatCannotBeWrittenKeepsTheDealAndTheDialogueGoesOn) {
    // A directory in the deal file's place takes no deal.
    std::filesystem::create_directory("D_D_HAND.DAT");
    // The flag is cleared before the run so that the check below proves this save set it, and
    // again at the end so that later tests in the process do not inherit it.
    deal_save_failed = false;
    start_script(small_deal_keys + "yy" + "s" + "h" + "2\r" + "1\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    EXPECT_EQ(console_screen_text(), small_deal_goals_screen().text());
    EXPECT_EQ(console_bell_count(), 5 + 2);
    EXPECT_EQ(all_slots(), std::vector<int>(small_deal, small_deal + 52));
    EXPECT_EQ(leader, 2);
    EXPECT_EQ(trumps, 16);
    EXPECT_TRUE(deal_save_failed);
    EXPECT_TRUE(std::filesystem::is_directory("D_D_HAND.DAT"));
    deal_save_failed = false;
}

TEST_F(DealSetup, ADealFileThatIsNoFileEndsTheProgramWithStatusOneWithoutWaitingForIt) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so the dialogue must turn it down without waiting.
    ASSERT_EQ(mkfifo("D_D_HAND.DAT", 0644), 0);
    // The alarm kills a child that hangs, and status 3 marks a dialogue that returned; neither can
    // pass for the expected status 1. The pattern is a regular expression, so the question mark is
    // escaped, and the closing "\n+" takes in the blank rows at the foot of the screen.
    EXPECT_EXIT(
        {
            start_script("y");
            print_screen_at_exit();
            alarm(20);
            receive_input();
            std::exit(3);
        },
        ::testing::ExitedWithCode(1),
        "^bells=2\nUse the data from the last run\\? Yes\n\nError opening D_D_HAND.DAT for reading\nExiting program\n+$");
}

TEST_F(DealSetup, ADiscardedLayoutLeavesNoOwnerForTheNextDeal) {
    write_text_file("D_D_HAND.DAT", deal_file_text(3, small_deal));
    // "y" loads the file and "n" rejects its layout, so the owners set by the loaded deal must be
    // gone before the one-card deal is typed.
    start_script("yn" + one_card_keys + "n" + "s" + "1\r" + "0\r");
    ASSERT_TRUE(run_until_keys_run_out(receive_input));
    // The king moves from North to East and the queen from East to South, so neither value can be
    // left from the loaded deal.
    EXPECT_EQ(owner[2], 1);
    EXPECT_EQ(owner[3], 2);
    // Cards 1 to 4 are dealt again and the zeros are empty slots, so x > 4 leaves the loaded
    // deal's other cards. Card 18, for instance, was East's, whose number is 1, and must be back
    // to 0.
    for (int x : small_deal) {
        if (x > 4) {
            EXPECT_EQ(owner[x], 0) << x;
            EXPECT_EQ(side_owner[x], 0) << x;
        }
    }
}
