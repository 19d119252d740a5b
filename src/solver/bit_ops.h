// The bit operations whose instructions differ between the search's
// variants: compiled in each, SOLVER_ISA naming the variant being built
// (SOLVER_BIT_INSTRUCTIONS set in the one with popcount and BMI2).
#pragma once

#include <cstdint>

#include "solver/engine_types.h"

#ifndef SOLVER_ISA
#error "SOLVER_ISA names the processor variant being built"
#endif

namespace solver::SOLVER_ISA::detail {

inline int highest(u64 cards) { return 63 - __builtin_clzll(cards); }
inline int lowest(u64 cards) { return __builtin_ctzll(cards); }
// Without the popcount instruction (a variant not built for it) the compiler
// calls a library routine; the bit-parallel sum inline is several times
// faster than that.
inline int count(u64 cards) {
#if defined(SOLVER_BIT_INSTRUCTIONS)
    return __builtin_popcountll(cards);
#else
    cards -= (cards >> 1) & 0x5555555555555555ull;
    cards = (cards & 0x3333333333333333ull) + ((cards >> 2) & 0x3333333333333333ull);
    cards = (cards + (cards >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((cards * 0x0101010101010101ull) >> 56);
#endif
}
// The bit of the (i + 1)-th lowest card of cards.
inline u64 nth_lowest(u64 cards, int i) {
#if defined(SOLVER_BIT_INSTRUCTIONS)
    return __builtin_ia32_pdep_di(u64{1} << i, cards);
#else
    for (; i > 0; i--) cards &= cards - 1;
    return cards & (~cards + 1);
#endif
}

}  // namespace solver::SOLVER_ISA::detail
