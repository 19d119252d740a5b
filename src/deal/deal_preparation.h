// Turning hands and n_cards_per_hand into the state the search needs.
#pragma once

#include "deal/deal.h"

// Empties the deal: every hand slot 0, no card present, count 0.
void deal_reset();

// Derivation, first step: the trick and card counts.
void deal_derive_counts();

// Derivation, the rest: suit lengths, dist, dist_start, holders and sides.
void deal_derive_holdings();

// Both derivation steps in order (for callers that show nothing between them).
void deal_derive();

// Where each dealt card sits in hands; run last, once the deal is final.
void deal_locate_cards();

// The whole preparation for a deal given at once, as the set-up dialogue
// leaves it: the owners cleared, the deal laid into hands, derived and
// located, the leader and the trumps set. The goals are not touched.
void prepare_deal(const deal_setup& deal);
