/*
 * Takes a hand from the keyboard suit by suit and stores each accepted card as a code in the 13
 * slots that belong to hand_number. Each key passes through the shared buffer input, is
 * upper-cased, turned into a code and checked against the slots of all four hands. Refusals go to
 * the message line and the entry continues, while Esc empties the player's slots and gives 0.
 */
#include "console/console.h"
#include "console/input_buffers.h"
#include "deal/deal.h"
#include "dialogue/dialogue.h"

namespace {

const char* const player_names[4] = {"North", "East", "South", "West"};
const char* const suit_names[4] = {"Spades", "Hearts", "Diamonds", "Clubs"};

// Rank characters, highest first: the position plus one is the rank index.
const char rank_chars[] = "AKQJT98765432";

constexpr signed char key_enter = 13;
constexpr signed char key_esc = 27;

void clear_hand(signed char* array, int offset) {
    for (int k = offset; k < offset + 13; k++) array[k] = 0;
}

}  // namespace

// Ace of spades is 1 and two of clubs 3 * 16 + 13 = 61, which leaves 0 free to mean no such rank.
// Lower-case letters match nothing, so the caller upper-cases first.
signed char card_val(signed char inp, int suit) {
    for (int rank = 0; rank < 13; rank++) {
        if (rank_chars[rank] == inp) return static_cast<signed char>(suit * 16 + rank + 1);
    }
    return 0;
}

int used_card_check(const signed char* array, signed char card) {
    for (int k = 0; k < 52; k++) {
        if (array[k] == card) return 1;
    }
    return 0;
}

int input_hand(signed char* array, int hand_number, int count_max) {
    error_msg = 0;
    const int offset = hand_number * 13;
    int j = 0;
    int count = 0;
    signed char last_card = 0;
    signed char card = 0;

    if (count_max == 0) {
        print_error_msg(err_msg2);
        return 0;
    }
    while (j < 4) {
        // The suit before ended with Enter still in the buffer; without this reset the key loop
        // would be skipped and j would never advance.
        input[0] = 0;
        clear_error_msg();
        stdout_printf(
            "\nInput the %s %s in decending sequence: AKQJT98765432 or\n"
            "       <Enter> for next suit or <Esc> to clear and exit\n",
            player_names[hand_number], suit_names[j]);
        while (input[0] != key_enter) {
            if (count >= count_max) {
                print_error_msg(err_msg3);
                clear_hand(array, offset);
                return 0;
            }
            getinput(input);
            input[0] = static_cast<signed char>(upcase(static_cast<char>(input[0])));
            if (input[0] == key_esc) {
                clear_hand(array, offset);
                return 0;
            }
            if (input[0] == key_enter) {
                j++;
                continue;
            }
            card = card_val(input[0], j);
            if (card == 0) {
                print_error_msg(err_msg4);
            } else if (used_card_check(array, card) == 1) {
                print_error_msg(err_msg5);
            } else if (card <= last_card) {
                // Codes rise as ranks fall and from suit to suit, so one comparison covers the
                // whole hand: king then ace of spades is 2 then 1 and is refused.
                print_error_msg(err_msg6);
            } else {
                last_card = card;
                clear_error_msg();
                console_put(static_cast<char>(input[0]));
                array[offset + count] = card;
                count++;
                // The last card ends the entry without an Enter; this is the one return with a
                // count above 0.
                if (count == count_max) return count;
            }
        }
        if (j > 3 && count != count_max) {
            clear_hand(array, offset);
            clear_window();
            print_error_msg(err_msg7);
            // With the old last_card kept, the spades of the new attempt would be refused as out
            // of sequence.
            last_card = 0;
            card = 0;
            count = 0;
            j = 0;
        }
    }
    return 0;
}
