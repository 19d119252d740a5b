#include "console/console.h"
#include "dialogue/dialogue.h"
#include "deal/cards.h"

void print_hand(const signed char* h, int j, int mode) {
    static const char* const labels[4] = {" S: ", " H: ", " D: ", " C: "};
    // Each suit's row takes the slots met while their codes stay below its bound.
    static const int bounds[4] = {17, 33, 49, 65};
    int i = 0;
    for (int suit = 0; suit < 4; suit++) {
        if (mode != 1) console_write(suit == 0 ? "  " : "\r\n  ");
        console_write(labels[suit]);
        while (i < j && h[i] < bounds[suit]) {
            if (sy[h[i]] != ' ') console_printf("%c", sy[h[i]]);
            i++;
        }
    }
    console_write("\r\n");
}
