/*
 * Shows one message at a time on the bottom row and leaves the cursor where the dialogue had it.
 * Both functions keep error_msg in step with what the row shows.
 */
#include "console/console.h"
#include "dialogue/dialogue.h"

const char err_msg2[45] = "No Cards requested";
const char err_msg3[45] = "Too Many Cards";
const char err_msg4[45] = "Invalid selection, Try again";
const char err_msg5[45] = "Card already used elsewhere, Try again";
const char err_msg6[45] = "Entry out of sequence, Try again";
const char err_msg7[45] = "Too few cards, Start entering hand again";
const char err_msg8[45] = "Number out of acceptable range, try again";

int error_msg;

namespace {
// Wide enough to cover the longest message.
const char message_blank[] = "                                             ";
// 45 blanks and the closing null.
static_assert(sizeof message_blank == 46);
}

void clear_error_msg() {
    int x = cursor_column();
    int y = cursor_row();
    move_cursor(1, 25);
    console_write(message_blank);
    move_cursor(x, y);
    error_msg = 0;
}

int print_error_msg(const char* msg) {
    int x = cursor_column();
    int y = cursor_row();
    // A shorter message would otherwise leave the tail of a longer one standing behind it.
    if (error_msg != 0) clear_error_msg();
    move_cursor(1, 25);
    console_printf("\a%s", msg);
    move_cursor(x, y);
    error_msg = 1;
    return 0;
}
