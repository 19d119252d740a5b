#include "dealfile/deal_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "deal/deal.h"
#include "dialogue/dialogue.h"

const char deal_file_damaged_msg[] = "Deal file D_D_HAND.DAT is damaged";

namespace {

bool is_card_code(int x) { return x >= 1 && x <= 61 && suit_letter[x] != '*'; }

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// Reads the next number as "%d " would: blanks, an optional sign, digits.
bool next_number(const char*& at, const char* end, int* value) {
    while (at < end && is_blank(*at)) at++;
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    if (at == end || *at < '0' || *at > '9') return false;
    long long number = 0;
    while (at < end && *at >= '0' && *at <= '9') {
        number = number * 10 + (*at++ - '0');
        if (number > INT_MAX) return false;
    }
    *value = static_cast<int>(negative ? -number : number);
    return true;
}

bool hand_is_well_formed(int count, const int* slots) {
    for (int k = 0; k < 13; k++) {
        if (k < count) {
            if (slots[k] == 0 || (k > 0 && slots[k] <= slots[k - 1])) return false;
        } else if (slots[k] != 0) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void end_with_message(const char* text) {
    stdout_write(text);
    delay_ms(5000);
    console_exit(0);
}

[[noreturn]] void write_failed(const char* temp_name, int fd) {
    if (fd >= 0) close(fd);
    if (temp_name != nullptr) unlink(temp_name);
    clear_window();
    end_with_message("\a\a\nError opening data file for writing\nExiting program\n");
}

bool write_all(int fd, const char* text, int length) {
    while (length > 0) {
        ssize_t written = write(fd, text, static_cast<size_t>(length));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text += written;
        length -= static_cast<int>(written);
    }
    return true;
}

void sync_current_directory() {
    int dir = open(".", O_RDONLY | O_DIRECTORY);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
}

}  // namespace

int format_deal_text(int count, const signed char* slots, char* text) {
    int length = std::snprintf(text, deal_text_capacity, "%d ", count);
    for (int k = 0; k < 52; k++) {
        length += std::snprintf(text + length, static_cast<size_t>(deal_text_capacity - length), "%d ",
                                static_cast<int>(slots[k]));
    }
    return length;
}

bool parse_deal_text(const char* text, std::size_t length, int* count, signed char* slots) {
    const char* at = text;
    const char* end = text + length;
    int numbers[deal_file_numbers];
    for (int& number : numbers) {
        if (!next_number(at, end, &number)) return false;
    }
    int n = numbers[0];
    if (n < 1 || n > 13) return false;
    bool seen[64] = {};
    for (int k = 0; k < 52; k++) {
        int x = numbers[1 + k];
        if (x == 0) continue;
        if (!is_card_code(x) || seen[x]) return false;
        seen[x] = true;
    }
    for (int p = 0; p < 4; p++) {
        if (!hand_is_well_formed(n, numbers + 1 + 13 * p)) return false;
    }
    *count = n;
    for (int k = 0; k < 52; k++) slots[k] = static_cast<signed char>(numbers[1 + k]);
    return true;
}

void write_file() {
    char text[deal_text_capacity];
    int length = format_deal_text(n_cards_per_hand, hands, text);

    char temp_name[] = "D_D_HAND.DAT.XXXXXX";
    int fd = mkstemp(temp_name);
    if (fd < 0) write_failed(nullptr, -1);
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0 || !write_all(fd, text, length) || fsync(fd) != 0) {
        write_failed(temp_name, fd);
    }
    if (close(fd) != 0) write_failed(temp_name, -1);
    if (rename(temp_name, deal_file_name) != 0) write_failed(temp_name, -1);
    sync_current_directory();
}

void read_file() {
    std::FILE* file = std::fopen(deal_file_name, "rb");
    if (file == nullptr) end_with_message("\a\a\nError opening D_D_HAND.DAT for reading\nExiting program\n");

    // A valid deal is far shorter than this; a longer prefix can only hold
    // more blanks or a tail that is ignored anyway.
    static char text[1 << 16];
    std::size_t length = std::fread(text, 1, sizeof text, file);
    std::fclose(file);

    int count = 0;
    signed char slots[52];
    if (parse_deal_text(text, length, &count, slots)) {
        n_cards_per_hand = count;
        for (int k = 0; k < 52; k++) hands[k] = slots[k];
        return;
    }
    for (int k = 0; k < 52; k++) hands[k] = 0;
    n_cards_per_hand = 0;
    print_error_msg(deal_file_damaged_msg);
}
