// The deal file "D_D_HAND.DAT": the count of cards per hand and the 52 hand
// slots as 53 decimal numbers, each followed by one blank, no line end.
#pragma once

#include <cstddef>

constexpr const char* deal_file_name = "D_D_HAND.DAT";
constexpr int deal_file_numbers = 53;
// Longest text of a deal: 53 numbers of at most 4 characters and a blank each.
constexpr int deal_text_capacity = deal_file_numbers * 5 + 1;

// Saves n_cards_per_hand and hands. The previous file is replaced only once
// the new one is safely on disk; on any failure the program ends with a
// message, and the previous deal stays whole.
void write_file();

// Loads n_cards_per_hand and hands. A missing file ends the program with a
// message. A damaged file is refused as a whole: hands empty, the count 0 and
// a note on the message line.
void read_file();

// The file's text for this count and these slots; returns its length.
int format_deal_text(int count, const signed char* slots, char* text);

// Checks a file's text and, when it holds a valid deal, gives its count and
// slots. A valid deal: at least 53 numbers separated by white space, a count
// of 1 to 13, every slot 0 or a card code, no card twice, and each hand
// holding exactly count cards in ascending order in its first slots.
bool parse_deal_text(const char* text, std::size_t length, int* count, signed char* slots);

// The message shown when the file is refused.
extern const char deal_file_damaged_msg[];
