// One hand in dot notation, Spades.Hearts.Diamonds.Clubs with ranks
// AKQJT98765432 high to low (lower case too, and 10 for the Ten), an empty
// suit left empty: the form both the case lines and the PBN Deal tag use.
//
// The readers of deals as text give their faults as reasons of one word
// (letters, digits and '_'), so that a script can take them as a value.
#pragma once

#include <string>
#include <string_view>

// Reads the hand into slots (ascending codes, at most 13 written); used marks
// the cards already given to an earlier hand and gets this hand's cards.
// count is the number of cards in the text, which may exceed 13. Returns a
// reason when the text is no hand, else nullptr; *card (when asked) gets the
// card at fault for "card_twice".
const char* read_hand_text(std::string_view text, signed char* slots, bool used[64], int* count,
                           int* card = nullptr);

// A card code as the reports write it: suit letter and rank, e.g. "SA".
std::string card_text(int card);
