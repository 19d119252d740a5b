// What the table is keyed by at a trick start: the lengths, the leader and
// strain, the owners of the cards held; and the deciding cards of a search
// as places of the owner pair (an entry's mask) and back.
#pragma once

#include "solver/engine_state.h"

namespace solver::SOLVER_ISA {

// Once the last trump is gone a position plays as at no trumps, and shares
// its entries: every position an entry matches has the same lengths, so no
// trumps either.
inline unsigned table_key(const engine_state& st, int leader, u64 cards_left) {
    int strain = (cards_left & st.trump_suit) == 0 ? no_trumps : st.trumps;
    return static_cast<unsigned>(leader | strain << 2);
}

// The deciding cards of an entry where the cards still held are cards_left:
// per suit, the lowest of the places the entry fixes.
inline u64 cards_of_mask(const u64 mask[2], u64 cards_left) {
    u64 cards = 0;
    for (int s = 0; s < 4; s++) {
        int k = count(owner_field(mask, s)) / 2;
        if (k == 0) continue;
        u64 held = cards_left & suit_mask(s);
        cards |= nth_lowest(held, count(held) - k);
    }
    return cards;
}

// The places from the top of each suit down to its lowest deciding card.
inline void mask_of_cards(const engine_state& st, u64 cards, u64 mask[2]) {
    mask[0] = mask[1] = 0;
    for (int s = 0; s < 4; s++) {
        u64 d = cards & suit_mask(s);
        if (d == 0) continue;
        int k = count(st.remaining & suit_mask(s) & ~(bit(lowest(d)) - 1));
        std::uint32_t field = ~0u << (32 - 2 * k);
        mask[owner_half(s)] |= at_owner_field(field, s);
    }
}

}  // namespace solver::SOLVER_ISA
