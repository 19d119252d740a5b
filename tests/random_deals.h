// Random deals from a seed, the same on every machine: the tests and the
// benchmarks draw their deal sets from it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "deal/case_line.h"
#include "deal/seeded_random.h"

struct deal_stream : seeded_random {
    // n cards per hand from a shuffled pack, any leader and strain; goals 0 0
    // or each drawn from 0 to n.
    case_deal deal(int n, bool random_goals) {
        int pack[52];
        for (int i = 0; i < 52; i++) pack[i] = 16 * (i / 13) + i % 13 + 1;
        for (int i = 51; i > 0; i--) std::swap(pack[i], pack[below(i + 1)]);
        case_deal out{};
        out.n_cards = n;
        for (int p = 0; p < 4; p++) {
            std::sort(pack + n * p, pack + n * p + n);
            for (int k = 0; k < n; k++) out.hands[13 * p + k] = static_cast<signed char>(pack[n * p + k]);
        }
        static const int strains[5] = {-1, 0, 16, 32, 48};
        out.leader = below(4);
        out.trumps = strains[below(5)];
        out.goal_ns = random_goals ? below(n + 1) : 0;
        out.goal_ew = random_goals ? below(n + 1) : 0;
        return out;
    }
};
