/*
 * Checks how a hand is typed in, from the number behind a single key up to complete runs of
 * input_hand. The entry tests follow one course: start_script supplies the keys, cards that other
 * players hold are set next, and input_hand runs inside run_until_keys_run_out. That call gives
 * true when the entry came to its own end and false when it still wanted a key after the script
 * was used up. The slots, the screen rows and the bell count are compared last.
 */
#include <array>

#include "dialogue/dialogue.h"
#include "dialogue_support.h"

using namespace dialogue_test;

namespace {

// Compared with the screen character for character, so a change to the wording of the prompt has
// to be made here as well.
std::string prompt_line(const char* player, const char* suit) {
    return std::string("Input the ") + player + " " + suit + " in decending sequence: AKQJT98765432 or";
}
const char prompt_second_line[] = "       <Enter> for next suit or <Esc> to clear and exit";


std::vector<int> slots_of(int player) {
    std::vector<int> slots;
    // A player's slots begin at 13 * player: South, player 2, has 26 to 38.
    for (int k = 13 * player; k < 13 * player + 13; k++) slots.push_back(hands[k]);
    return slots;
}

// A hand's 13 slots: these cards first, then empty slots.
std::vector<int> hand_slots(std::vector<int> cards) {
    // Zero marks an empty slot, so {1, 2} becomes 1, 2 and eleven zeros.
    cards.resize(13, 0);
    return cards;
}

}  // namespace

// The card a key names is the one the layout shows with that letter, in the
// suit being entered; and a suit's cards typed from the Ace down come in the
// ascending order the entry asks for.
TEST(CardVal, TheCardOfAKeyIsShownAsThatKeyInTheSuitEntered) {
    const char ranks[] = "AKQJT98765432";
    for (int suit = 0; suit < 4; suit++) {
        // Lower than any card number, so the ace passes the ascending check too.
        int previous = 0;
        for (int r = 0; r < 13; r++) {
            // Ranks count from 1 for the ace to 13 for the two, and each suit lies 16 above the
            // one before, so the king of hearts is 16 + 2 = 18.
            int x = card_val(ranks[r], suit);
            ASSERT_GT(x, 0) << ranks[r] << " in suit " << suit;
            EXPECT_EQ(sy[x], ranks[r]);
            EXPECT_EQ(suit_letter[x], "SHDC"[suit]);
            EXPECT_GT(x, previous) << ranks[r] << " in suit " << suit;
            previous = x;
        }
    }
    // The small k gives 0 as well: letters must be put in upper case before the lookup.
    for (signed char key : {'1', '0', 'k', 'X', ' ', '\r', '\x1b', '\0'}) {
        EXPECT_EQ(card_val(key, 2), 0) << static_cast<int>(key);
    }
}

TEST(UsedCardCheck, FindsACardInAnySlotOfTheFourHands) {
    signed char slots[52] = {};
    // The first and the last slot, so that a search stopping one short at either end fails.
    slots[0] = 5;
    slots[51] = 61;
    EXPECT_EQ(used_card_check(slots, 5), 1);
    EXPECT_EQ(used_card_check(slots, 61), 1);
    EXPECT_EQ(used_card_check(slots, 6), 0);
}

// A script whose last key is refused. The keys before it are accepted, so north_cards and echo
// hold what those keys left behind.
struct rejected_key_case {
    const char* name;
    const char* keys;
    int east_card;  // a card East holds before North's entry, 0 for none
    const char* message;
    std::vector<int> north_cards;  // what North holds afterwards
    const char* echo;
};
// GoogleTest finds this by overload and prints the case's name on failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const rejected_key_case& test_case, std::ostream* os) { *os << test_case.name; }

class RejectedKey : public ::testing::TestWithParam<rejected_key_case> {};

TEST_P(RejectedKey, ShowsItsMessageAndLeavesTheHandAsItWas) {
    const rejected_key_case& t = GetParam();
    start_script(t.keys);
    hands[13] = static_cast<signed char>(t.east_card);
    // False is the right result: after a refusal the entry goes on waiting for another key.
    EXPECT_FALSE(run_until_keys_run_out([] { input_hand(hands, 0, 5); }));
    EXPECT_EQ(console_row(25), padded(t.message));
    // A cursor key sends three bytes but must ring once, as one refused key.
    EXPECT_EQ(console_bell_count(), 1);
    EXPECT_EQ(slots_of(0), hand_slots(t.north_cards));
    EXPECT_EQ(hands[13], t.east_card);
    EXPECT_EQ(console_row(4), padded(t.echo));
    // The next key would be echoed right behind the accepted cards.
    EXPECT_EQ(console_screen_row(), 4);
    EXPECT_EQ(console_screen_column(), 1 + static_cast<int>(std::string(t.echo).size()));
}

// In used_comes_before_sequence North types 9 (card 6), then A (card 1), which East holds. The ace
// is both taken and out of order, and the message shows that the check for a used card comes
// first. In lower_then_higher the king is free, but its 2 is below 6, so the order is what fails.
INSTANTIATE_TEST_SUITE_P(
    HandEntry, RejectedKey,
    ::testing::Values(
        rejected_key_case{"letter", "X", 0, "Invalid selection, Try again", {}, ""},
        rejected_key_case{"digit_one", "1", 0, "Invalid selection, Try again", {}, ""},
        rejected_key_case{"digit_zero", "A0", 0, "Invalid selection, Try again", {1}, "A"},
        rejected_key_case{"cursor_key", "\x1b[A", 0, "Invalid selection, Try again", {}, ""},
        rejected_key_case{"function_key", "K\x1bOP", 0, "Invalid selection, Try again", {2}, "K"},
        rejected_key_case{"held_by_east", "A", 1, "Card already used elsewhere, Try again", {}, ""},
        rejected_key_case{"held_by_this_hand", "AA", 0, "Card already used elsewhere, Try again", {1}, "A"},
        rejected_key_case{"used_comes_before_sequence", "9A", 1, "Card already used elsewhere, Try again", {6}, "9"},
        rejected_key_case{"lower_then_higher", "9K", 0, "Entry out of sequence, Try again", {6}, "9"}),
    [](const ::testing::TestParamInfo<rejected_key_case>& param_info) { return param_info.param.name; });

TEST(HandEntry, AnAcceptedCardBlanksTheMessage) {
    // X puts up the message and A, once accepted, takes it down and resets error_msg.
    start_script("XA");
    EXPECT_FALSE(run_until_keys_run_out([] { input_hand(hands, 0, 5); }));
    EXPECT_EQ(console_row(25), padded(""));
    EXPECT_EQ(error_msg, 0);
    EXPECT_EQ(slots_of(0), hand_slots({1}));
}

TEST(HandEntry, LowerCaseRanksAreEchoedInUpperCase) {
    start_script("akt");
    int result = 0;
    // Three cards were asked for, so the T ends the entry without an Enter.
    EXPECT_TRUE(run_until_keys_run_out([&] { result = input_hand(hands, 2, 3); }));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(slots_of(2), hand_slots({1, 2, 5}));
    EXPECT_EQ(console_row(4), padded("AKT"));
}

TEST(HandEntry, EnterPassesAVoidSuitAndEachSuitHasItsPrompt) {
    start_script("\rKQ");
    int result = 0;
    EXPECT_TRUE(run_until_keys_run_out([&] { result = input_hand(hands, 3, 2); }));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(slots_of(3), hand_slots({18, 19}));
    screen expected;
    // Each suit takes three rows, two for the prompt and one for the cards: spades 2 to 4, hearts
    // 5 to 7.
    expected.put(1, 2, prompt_line("West", "Spades"))
        .put(1, 3, prompt_second_line)
        .put(1, 5, prompt_line("West", "Hearts"))
        .put(1, 6, prompt_second_line)
        .put(1, 7, "KQ");
    EXPECT_EQ(console_screen_text(), expected.text());
    EXPECT_EQ(console_bell_count(), 0);
}

TEST(HandEntry, WithOneCardTheFirstAcceptedCardEndsTheEntry) {
    start_script("7");
    int result = 0;
    EXPECT_TRUE(run_until_keys_run_out([&] { result = input_hand(hands, 1, 1); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(slots_of(1), hand_slots({8}));
    screen expected;
    expected.put(1, 2, prompt_line("East", "Spades")).put(1, 3, prompt_second_line).put(1, 4, "7");
    EXPECT_EQ(console_screen_text(), expected.text());
}

TEST(HandEntry, FourEntersWithTooFewCardsStartTheHandAgain) {
    // The fourth Enter passes clubs with one card of two held, which empties the hand and goes
    // back to spades.
    start_script("A\r\r\r\r");
    hands[30] = 40;
    EXPECT_FALSE(run_until_keys_run_out([] { input_hand(hands, 0, 2); }));
    EXPECT_EQ(slots_of(0), hand_slots({}));
    EXPECT_EQ(hands[30], 40);
    // The screen was cleared and the spade prompt blanked the message again.
    screen expected;
    expected.put(1, 2, prompt_line("North", "Spades")).put(1, 3, prompt_second_line);
    EXPECT_EQ(console_screen_text(), expected.text());
    EXPECT_EQ(console_bell_count(), 1);

    // The ace may be entered again, and the entry order starts afresh.
    start_script("A\r\r\r\rAK");
    int result = 0;
    EXPECT_TRUE(run_until_keys_run_out([&] { result = input_hand(hands, 0, 2); }));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(slots_of(0), hand_slots({1, 2}));
}

TEST(HandEntry, EscEmptiesOnlyThisHand) {
    // Esc comes in the second suit, so the spade ace already stored has to go as well as the heart
    // king.
    start_script("A\rK\x1b");
    hands[13] = 3;
    hands[39] = 49;
    int result = -1;
    EXPECT_TRUE(run_until_keys_run_out([&] { result = input_hand(hands, 0, 5); }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(slots_of(0), hand_slots({}));
    EXPECT_EQ(hands[13], 3);
    EXPECT_EQ(hands[39], 49);
}

TEST(HandEntry, NoCardsRequestedReadsNoKey) {
    start_script("");
    int result = -1;
    EXPECT_TRUE(run_until_keys_run_out([&] { result = input_hand(hands, 0, 0); }));
    EXPECT_EQ(result, 0);
    screen expected;
    expected.put(1, 25, "No Cards requested");
    EXPECT_EQ(console_screen_text(), expected.text());
    EXPECT_EQ(console_bell_count(), 1);
}

TEST(HandEntry, ANegativeCountStopsAtTheGuardAndEmptiesTheHand) {
    start_script("");
    // Filled beforehand so that the zeros expected below prove the slots were cleared.
    for (int k = 26; k < 39; k++) hands[k] = 7;
    int result = -1;
    EXPECT_TRUE(run_until_keys_run_out([&] { result = input_hand(hands, 2, -1); }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(slots_of(2), hand_slots({}));
    EXPECT_EQ(console_row(25), padded("Too Many Cards"));
}
