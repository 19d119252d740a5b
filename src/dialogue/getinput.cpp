/*
 * Turns read_key codes into one key; inp[1] stays untouched for an ordinary key.
 */
#include "console/console.h"
#include "dialogue/dialogue.h"

int getinput(signed char* inp) {
    inp[0] = static_cast<signed char>(read_key());
    if (inp[0] != 0) return 1;
    inp[1] = static_cast<signed char>(read_key());
    return 2;
}
