#include "console/console.h"
#include "console/input_buffers.h"
#include "deal/deal.h"
#include "deal/deal_preparation.h"
#include "dealfile/deal_file.h"
#include "dialogue/dialogue.h"

const char deal_file_damaged_msg[] = "Deal file D_D_HAND.DAT is damaged";

bool deal_save_failed = false;

namespace {

// The search needs every hand full; a hand left with Esc is refused.
const char short_hand_msg[] = "A hand has too few cards, Try again";

// left and top place the block's window on the screen; player selects the suit lengths and the
// hand to print.
struct layout_block {
    int player;
    int left;
    int top;
    const char* heading;
};

// North, West, East, South: the order in which the blocks are drawn.
const layout_block layout_blocks[4] = {
    {0, 46, 1, "    North\r\n"},
    {3, 32, 7, "    West\r\n"},
    {1, 61, 7, "    East\r\n"},
    {2, 46, 13, "    South\r\n"},
};

// The key is also left in the shared input buffer, which the next call overwrites.
signed char read_upper_key() {
    getinput(input);
    input[0] = static_cast<signed char>(upcase(static_cast<char>(input[0])));
    return input[0];
}

// Enter (13) counts as yes, and every other key as no.
bool read_yes() {
    signed char key = read_upper_key();
    return key == 'Y' || key == 13;
}

// The first integer of a typed line, or `none` when the line has none or it
// lies outside low..high.
int read_number(int low, int high, int none) {
    // Callers pick a none outside low..high so that it cannot be mistaken for an answer: 0 for a
    // count of 1 to 13, -1 for a goal that may be 0.
    read_line(inbuf, sizeof inbuf);
    int value = 0;
    if (!scan_first_int(inbuf, &value) || value < low || value > high) return none;
    return value;
}

void show_for_a_while(const char* text) {
    stdout_write(text);
    delay_ms(5000);
}

// The deal of the last run; a damaged file leaves the count at 0, so the
// source question comes again with a note.
void load_deal() {
    switch (read_file()) {
    case deal_file_status::ok: return;
    case deal_file_status::damaged: print_error_msg(deal_file_damaged_msg); return;
    default:
        show_for_a_while("\a\a\nError opening D_D_HAND.DAT for reading\nExiting program\n");
        console_exit(1);
    }
}

// Relies on the suit lengths, so deal_derive_holdings must have run. With 13 cards per hand,
// lengths 4-4-3-1 add up to 12 and fail.
bool hands_full() {
    for (int p = 0; p < 4; p++) {
        if (s[p] + h[p] + d[p] + c[p] != n_cards_per_hand) return false;
    }
    return true;
}

void show_layout() {
    for (const layout_block& block : layout_blocks) {
        int p = block.player;
        set_window(block.left, block.top, 80, 25);
        console_write(block.heading);
        console_printf("    %d-%d-%d-%d\r\n", s[p], h[p], d[p], c[p]);
        print_hand(hands + mult13[p], n_cards_per_hand, 4);
    }
    // Back to the full screen, since the questions that follow place the cursor by screen row,
    // such as 22 and 24.
    set_window(1, 1, 80, 25);
}

const char entered_note[] = "All Hands have been \r\nentered properly\r\n";
const char layout_explanation[] = "Enter < Y > or < Enter > for yes,any other key > for no\r\n";

// A failed save keeps the deal: after the message the set-up screen comes
// back, and the conversation goes on with the lead question on row 23.
void save_deal() {
    if (write_file() == deal_file_status::ok) return;
    deal_save_failed = true;
    clear_window();
    show_for_a_while("\a\a\nError opening data file for writing\n");
    clear_window();
    console_write(entered_note);
    show_layout();
    move_cursor(1, 22);
    console_write(layout_explanation);
}

void enter_hands_by_keyboard() {
    for (int player = 0; player < 4; player++) {
        clear_window();
        input_hand(hands, player, n_cards_per_hand);
    }
    clear_window();
}

// Asks a goal at the given column of row 24 until it lies within 0..n_tricks;
// the goal holds -1 while the question is open.
void ask_goal(int* goal, int column, const char* prompt) {
    *goal = -1;
    while (*goal == -1) {
        move_cursor(column, 24);
        console_write(prompt);
        *goal = read_number(0, n_tricks, -1);
        if (*goal == -1) print_error_msg(err_msg8);
    }
}

}  // namespace

void receive_input() {
    int finished = 0;
    bool short_hand_refused = false;
    while (finished == 0) {
        deal_reset();
        clear_window();
        if (short_hand_refused) print_error_msg(short_hand_msg);
        while (n_cards_per_hand == 0) {
            console_write("Use the data from the last run? ");
            if (read_yes()) {
                console_write("Yes\r\n");
                load_deal();
                continue;
            }
            console_write("No\r\n");
            console_write("Enter the number of cards per hand, from 1 to 13: ");
            n_cards_per_hand = read_number(1, 13, 0);
            if (n_cards_per_hand == 0) {
                clear_window();
                print_error_msg(err_msg8);
            } else {
                enter_hands_by_keyboard();
            }
        }
        deal_derive_counts();
        console_write(entered_note);
        deal_derive_holdings();
        show_layout();

        move_cursor(1, 22);
        console_write(layout_explanation);
        console_write("Is the layout correct?\a ");
        short_hand_refused = false;
        if (read_yes()) {
            if (!hands_full()) {
                short_hand_refused = true;
                continue;
            }
            console_write("Yes");
            finished = 1;
            delete_line();
        }
    }

    console_write("\rSave Data? ");
    if (read_yes()) {
        console_write("Yes");
        save_deal();
    }

    leader = 3;
    delete_line();
    console_write("\rWho is on lead?\a ");
    switch (read_upper_key()) {
        case 'N': console_write("North"); leader = 0; break;
        case 'E': console_write("East"); leader = 1; break;
        case 'S': console_write("South"); leader = 2; break;
        default: console_write("West"); break;
    }

    console_write(" What suit is Trump? \a");
    finished = 0;
    while (finished == 0) {
        finished = 1;
        switch (read_upper_key()) {
            case 'S': console_write("Spades"); trumps = 0; break;
            case 'H': console_write("Hearts"); trumps = 16; break;
            case 'D': console_write("Diamonds"); trumps = 32; break;
            case 'C': console_write("Clubs"); trumps = 48; break;
            case 'N':
            case ' ':
            case 13: console_write("No Trumps"); trumps = -1; break;
            default: finished = 0; break;
        }
    }

    ask_goal(&n_easy_tricks_ns, 1, "What is the realistic goal for N-S ? \a");
    ask_goal(&n_easy_tricks_ew, 41, "What is the realistic goal for E-W ? \a");

    deal_locate_cards();
}
