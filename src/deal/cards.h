// Card codes and the constant tables indexed by them.
//
// A card is 16 * suit index + rank index: suits Spades 0, Hearts 1, Diamonds
// 2, Clubs 3; ranks Ace 1 down to Two 13. Its suit code is code & 240 (0, 16,
// 32, 48); within a suit the lower code is the higher card. 0 is no card, 64
// no suit. Players are 0 North, 1 East, 2 South, 3 West; the next one is
// (p + 1) & 3 and the side p & 1.
#pragma once

// Indexed by card code (0 to 64) unless noted.
extern const char sy[65];           // rank symbol, blank for codes that are no card
extern const char suit_letter[65];  // suit letter, '*' for codes that are no card
extern const int sps[65];           // 1 for a spade code
extern const int hts[65];           // 1 for a heart code
extern const int dis[65];           // 1 for a diamond code
extern const int cls[65];           // 1 for a club code
extern const int mult13[14];        // 13 * i: first slot of player i's hand
