// The deal file "D_D_HAND.DAT": the count of cards per hand and the 52 hand
// slots as 53 decimal numbers, each followed by one blank, no line end.
// Loading and saving report what happened; the caller decides what the user
// sees and whether the program goes on.
#pragma once

#include <cstddef>

constexpr const char* deal_file_name = "D_D_HAND.DAT";
constexpr int deal_file_numbers = 53;
// Longest text of a deal: 53 numbers of at most 4 characters and a blank each.
constexpr int deal_text_capacity = deal_file_numbers * 5 + 1;

enum class deal_file_status {
    ok,
    unreadable,    // missing, or cannot be opened for reading
    damaged,       // read, but holds no valid deal
    not_regular,   // a FIFO, a device or a directory: never opened to read or write
    write_failed,  // cannot be created, opened, written or put in place
};

// Saves n_cards_per_hand and hands. Follows a symbolic link to its target.
// A file that may be replaced is written beside it and renamed over it, with
// its permission bits kept; when the directory takes no new file (or the
// file has another owner or another name), the file is written in place. On
// failure the previous file is left as it was; on success the temporaries
// that killed saves left beside it go.
deal_file_status write_file();

// Loads n_cards_per_hand and hands. A damaged file is refused as a whole:
// hands empty and the count 0. Any other failure leaves both untouched.
deal_file_status read_file();

// The file's text for this count and these slots; returns its length.
int format_deal_text(int count, const signed char* slots, char* text);

// Checks a file's text and, when it holds a valid deal, gives its count and
// slots; otherwise leaves both untouched. A valid deal: at least 53 numbers
// separated by white space, a count of 1 to 13, every slot 0 or a card code,
// no card twice, and each hand holding exactly count cards in ascending order
// in its first slots.
bool parse_deal_text(const char* text, std::size_t length, int* count, signed char* slots);
