// The line input and its number scan: a line never overruns its buffer,
// holds only printable characters, stands on the screen exactly as kept, and
// its first integer is the one strtol finds, clamped to int.
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "fuzz_support.h"

namespace {

// The first integer as the C library reads it, clamped to int.
bool reference_scan(const char* text, int* value) {
    const char* at = text;
    while (*at == ' ' || (*at >= '\t' && *at <= '\r')) at++;
    if (*at == '+' || *at == '-') at++;
    if (*at < '0' || *at > '9') return false;
    errno = 0;
    long long number = std::strtoll(text, nullptr, 10);
    *value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
    return true;
}

void check_scan(const char* text) {
    int value = 12345, expected = 0;
    bool found = scan_first_int(text, &value);
    bool expected_found = reference_scan(text, &expected);
    fuzz::require(found == expected_found, "the scan finds a number where the C library does not, or the reverse");
    if (found) fuzz::require(value == expected, "the scan reads another number");
    if (!found) fuzz::require(value == 12345, "a text without a number changed the value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the buffer's size, 1 to 130 as the dialogue's.
    int buffer_size = data[0] % 130 + 1;
    fuzz::use_as_keys(data + 1, size - 1);
    // Exactly the size asked for, so that a write beyond it is caught.
    std::unique_ptr<char[]> line(new char[static_cast<std::size_t>(buffer_size)]);
    move_cursor(1, 1);
    bool ended = true;
    try {
        read_line(line.get(), buffer_size);
    } catch (const fuzz::keys_ran_out&) {
        ended = false;
    }
    if (ended) {
        std::size_t length = strnlen(line.get(), static_cast<std::size_t>(buffer_size));
        fuzz::require(length < static_cast<std::size_t>(buffer_size), "the line is not terminated in its buffer");
        for (std::size_t i = 0; i < length; i++) {
            fuzz::require(line[i] >= ' ' && line[i] < 127, "the line keeps a character that is not printable");
        }
        std::string shown = console_row(1) + console_row(2);
        fuzz::require(shown.compare(0, length, line.get()) == 0, "the screen shows another line");
        fuzz::require(shown.find_first_not_of(' ', length) == std::string::npos, "the screen shows more than the line");
        check_scan(line.get());
    }

    std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);
    check_scan(raw.c_str());
    return 0;
}
