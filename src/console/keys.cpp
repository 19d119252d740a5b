// Keys in the PC convention, decoded from the bytes of a terminal, a pipe or
// a test's script; line input; the number and case helpers of the dialogue.
#include <climits>

#include "console/console.h"
#include "console/console_internal.h"
#include "console/input_buffers.h"

constinit console_backend console_mode = console_backend::memory;

signed char input[80];
char inbuf[130];

namespace {

constexpr int ext_other = 1;
constexpr int ctrl_l = 12;

constinit const char* script_at = "";
using end_of_input_handler = void (*)();
constinit end_of_input_handler end_handler = nullptr;
constinit int end_of_input_status = 1;
constinit int pushed_back = console_timeout;  // a byte read ahead after a lone Esc
constinit int pending_second = -1;            // second code of an extended key
constinit bool after_cr = false;              // a LF right after a CR is the same Enter

int next_byte(int wait_ms) {
    if (pushed_back >= 0) {
        int byte = pushed_back;
        pushed_back = console_timeout;
        return byte;
    }
    return console_next_byte(wait_ms);
}

// The final letter of CSI and SS3 forms: cursor keys and F1-F4.
int letter_code(int letter) {
    switch (letter) {
    case 'A': return 72;
    case 'B': return 80;
    case 'C': return 77;
    case 'D': return 75;
    case 'H': return 71;
    case 'F': return 79;
    case 'P': return 59;
    case 'Q': return 60;
    case 'R': return 61;
    case 'S': return 62;
    default: return ext_other;
    }
}

// "ESC [ n ~" forms, by n.
int tilde_code(int n) {
    switch (n) {
    case 1: case 7: return 71;
    case 2: return 82;
    case 3: return 83;
    case 4: case 8: return 79;
    case 5: return 73;
    case 6: return 81;
    case 11: case 12: case 13: case 14: case 15: return 59 + n - 11;
    case 17: case 18: case 19: case 20: case 21: return 64 + n - 17;
    case 23: return 133;
    case 24: return 134;
    default: return ext_other;
    }
}

// After "ESC [": parameters, intermediates, one final byte. Only the first
// parameter matters; modifiers (";5") are read and dropped.
int csi_code(int wait_ms) {
    int first = 0;
    bool in_first = true;
    for (int count = 0; count < 32; count++) {
        int byte = next_byte(wait_ms);
        if (byte < 0) return ext_other;
        if (count == 0 && byte == '[') {  // Linux console F1-F5: ESC [ [ A..E
            byte = next_byte(wait_ms);
            return byte >= 'A' && byte <= 'E' ? 59 + byte - 'A' : ext_other;
        }
        if (byte >= '0' && byte <= '9') {
            if (in_first && first < 1000) first = first * 10 + byte - '0';
        } else if (byte == ';' || byte == ':') {
            in_first = false;
        } else if (byte >= 0x40 && byte <= 0x7e) {
            return byte == '~' ? tilde_code(first) : letter_code(byte);
        } else if (byte < 0x20 || byte > 0x3f) {
            return ext_other;  // not a sequence after all
        }
    }
    return ext_other;
}

// After "ESC O": an optional modifier digit, then the final letter.
int ss3_code(int wait_ms) {
    int byte = next_byte(wait_ms);
    while (byte >= '0' && byte <= '9') byte = next_byte(wait_ms);
    return byte < 0 ? ext_other : letter_code(byte);
}

int extended(int second) {
    pending_second = second;
    return 0;
}

}  // namespace

int script_next_byte() {
    if (*script_at == '\0') return console_end_of_input;
    return static_cast<unsigned char>(*script_at++);
}

void console_use_script(const char* keys) {
    console_reset_model();
    console_mode = console_backend::script;
    script_at = keys;
    pushed_back = console_timeout;
    pending_second = -1;
    after_cr = false;
}

void console_on_end_of_input(void (*handler)()) { end_handler = handler; }

void console_set_end_of_input_status(int status) { end_of_input_status = status; }

void console_input_ended() {
    if (end_handler != nullptr) end_handler();
    console_exit(end_of_input_status);
}

int read_key() {
    if (pending_second >= 0) {
        int second = pending_second;
        pending_second = -1;
        return second;
    }
    console_flush();
    for (;;) {
        int byte = next_byte(-1);
        if (byte < 0) console_input_ended();
        bool lf_of_crlf = after_cr && byte == '\n';
        after_cr = byte == '\r';
        if (lf_of_crlf) continue;
        if (byte == ctrl_l && console_keys_from_terminal()) {
            console_redraw();
            continue;
        }
        if (byte == '\r' || byte == '\n') return 13;
        if (byte == 127 || byte == 8) return 8;
        if (byte != 27) return byte;
        int wait_ms = console_escape_wait_ms();
        int next = next_byte(wait_ms);
        if (next == '[') return extended(csi_code(wait_ms));
        if (next == 'O') return extended(ss3_code(wait_ms));
        if (next >= 0) pushed_back = next;
        return 27;
    }
}

void discard_typeahead() {
    if (!console_keys_from_terminal()) return;
    console_drop_typed_keys();
    pushed_back = console_timeout;
    pending_second = -1;
}

void read_line(char* buffer, int size) {
    if (size < 1) return;
    int length = 0;
    for (;;) {
        int key = read_key();
        if (key == 13) break;
        if (key == 0) {
            read_key();  // an extended key has no place in a line
        } else if (key == 8) {
            if (length > 0) {
                length--;
                console_erase_back();
            }
        } else if (key >= ' ' && key < 127 && length < size - 1) {
            buffer[length++] = static_cast<char>(key);
            console_put(static_cast<char>(key));
        }
    }
    buffer[length] = '\0';
}

bool scan_first_int(const char* text, int* value) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) text++;
    bool negative = *text == '-';
    if (*text == '+' || *text == '-') text++;
    if (*text < '0' || *text > '9') return false;
    long long number = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        if (number <= INT_MAX) number = number * 10 + (*text - '0');
    }
    if (negative) number = -number;
    *value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
    return true;
}

char upcase(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }
