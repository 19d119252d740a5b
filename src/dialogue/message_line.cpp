#include "console/console.h"
#include "dialogue/dialogue.h"
#include "program/globals.h"

namespace {
// Wide enough to cover the longest message.
const char message_blank[] = "                                             ";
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
    if (error_msg != 0) clear_error_msg();
    move_cursor(1, 25);
    console_printf("\a%s", msg);
    move_cursor(x, y);
    error_msg = 1;
    return 0;
}
