// Random full deals from a seed written as PBN, for the batch benchmarks.
#pragma once

#include <string>

#include "../tests/random_deals.h"

// The Deal tag's value of a full deal, North first: "N:AK7.QJT2..96 ...".
inline std::string pbn_deal_value(const case_deal& deal) {
    static const char ranks[] = " AKQJT98765432";
    std::string text = "N:";
    for (int p = 0; p < 4; p++) {
        if (p > 0) text += ' ';
        for (int suit = 0; suit < 4; suit++) {
            if (suit > 0) text += '.';
            for (int k = 0; k < deal.n_cards; k++)
                if (deal.hands[13 * p + k] / 16 == suit) text += ranks[deal.hands[13 * p + k] % 16];
        }
    }
    return text;
}
