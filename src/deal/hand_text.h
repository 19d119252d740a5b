// One hand in dot notation, Spades.Hearts.Diamonds.Clubs with ranks
// AKQJT98765432 high to low (lower case too), an empty suit left empty: the
// form both the case lines and the PBN Deal tag use.
#pragma once

#include <string_view>

// Reads the hand into slots (ascending codes, at most 13 written); used marks
// the cards already given to an earlier hand and gets this hand's cards.
// count is the number of cards in the text, which may exceed 13. Returns a
// short reason when the text is no hand, else nullptr.
const char* read_hand_text(std::string_view text, signed char* slots, bool used[64], int* count);
