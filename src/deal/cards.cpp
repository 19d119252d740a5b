/*
 * Constant tables that turn a card code into its symbol, suit letter or suit membership by plain
 * indexing, with no range check. The header must come first: its extern declarations give these
 * const arrays external linkage.
 */
#include "deal/cards.h"

// Code 0 stands alone, so each row below starts at an ace: code 18, 16 + 2, is the king of hearts.
const char sy[65] = {' ',
    'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2', ' ', ' ', ' ',
    'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2', ' ', ' ', ' ',
    'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2', ' ', ' ', ' ',
    'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2', ' ', ' ', ' '};

const char suit_letter[65] = {'*',
    'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', '*', '*', '*',
    'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', '*', '*', '*',
    'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', '*', '*', '*',
    'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', '*', '*', '*'};

// These rows start at code 0, 16, 32 or 48 instead, hence the leading 0.
#define SUIT_ROW_ON  0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0
#define SUIT_ROW_OFF 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
const int sps[65] = {SUIT_ROW_ON, SUIT_ROW_OFF, SUIT_ROW_OFF, SUIT_ROW_OFF, 0};
const int hts[65] = {SUIT_ROW_OFF, SUIT_ROW_ON, SUIT_ROW_OFF, SUIT_ROW_OFF, 0};
const int dis[65] = {SUIT_ROW_OFF, SUIT_ROW_OFF, SUIT_ROW_ON, SUIT_ROW_OFF, 0};
const int cls[65] = {SUIT_ROW_OFF, SUIT_ROW_OFF, SUIT_ROW_OFF, SUIT_ROW_ON, 0};
#undef SUIT_ROW_ON
#undef SUIT_ROW_OFF

const int mult13[14] = {0, 13, 26, 39, 52, 65, 78, 91, 104, 117, 130, 143, 156, 169};
