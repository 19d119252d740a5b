/*
 * Scores a contract for the declarer's side alone: contract_score first separates failure from
 * success, then builds a made contract from its trick points, the bonuses they earn and any tricks
 * over.
 */
#include "deal/contract_score.h"

static int trick_points(int level, int strain) {
    if (strain == no_trumps_strain) return 40 + 30 * (level - 1);
    return (strain <= 1 ? 30 : 20) * level;
}

// The penalty of a doubled contract down by under tricks.
static int doubled_penalty(int under, bool vulnerable) {
    if (vulnerable) return 200 + 300 * (under - 1);
    int penalty = 0;
    // Down four gives 100 + 200 + 200 + 300 = 800.
    for (int i = 1; i <= under; i++) penalty += i == 1 ? 100 : i <= 3 ? 200 : 300;
    return penalty;
}

int contract_score(int level, int strain, bool doubled, bool vulnerable, int tricks) {
    int needed = level + 6;
    if (tricks < needed) {
        int under = needed - tricks;
        return doubled ? -doubled_penalty(under, vulnerable) : -(vulnerable ? 100 : 50) * under;
    }
    int factor = doubled ? 2 : 1;
    int contracted = factor * trick_points(level, strain);
    int score = contracted;
    // The doubled points decide, so 2S doubled counts 120 and earns the larger bonus that plain 2S
    // at 60 misses.
    score += contracted >= 100 ? (vulnerable ? 500 : 300) : 50;
    if (level == 6) score += vulnerable ? 750 : 500;
    if (level == 7) score += vulnerable ? 1500 : 1000;
    if (doubled) score += 50;
    int over = tricks - needed;
    int over_value = doubled ? (vulnerable ? 200 : 100) : strain == no_trumps_strain || strain <= 1 ? 30 : 20;
    return score + over * over_value;
}
