/*
 * Turns one hand of dotted text into card codes, 16 * suit + rank, by marking each card in a table
 * and then reading the table in order. card_text goes the other way for a single card.
 */
#include "deal/hand_text.h"

#include <cstring>

#include "deal/cards.h"

// The rank index of a symbol (1 Ace to 13 Two), or 0 for no rank.
static int rank_index(char symbol) {
    static const char ranks[] = "AKQJT98765432";
    if (symbol >= 'a' && symbol <= 'z') symbol = static_cast<char>(symbol - 'a' + 'A');
    if (symbol == '\0') return 0;
    const char* at = std::strchr(ranks, symbol);
    return at == nullptr ? 0 : static_cast<int>(at - ranks) + 1;
}

const char* read_hand_text(std::string_view text, signed char* slots, bool used[64], int* count, int* card) {
    bool in_hand[64] = {};
    int suit = 0;
    for (size_t at = 0; at < text.size(); at++) {
        char symbol = text[at];
        if (symbol == '.') {
            if (++suit > 3) return "hand_has_more_than_four_suits";
            continue;
        }
        // Hand-written files spell the Ten "10".
        if (symbol == '1' && at + 1 < text.size() && text[at + 1] == '0') {
            symbol = 'T';
            at++;
        }
        int rank = rank_index(symbol);
        if (rank == 0) return "bad_card_letter";
        // The queen of hearts is 16 * 1 + 3 = 19.
        int x = 16 * suit + rank;
        if (in_hand[x] || used[x]) {
            if (card != nullptr) *card = x;
            return "card_twice";
        }
        in_hand[x] = used[x] = true;
    }
    if (suit != 3) return "hand_needs_four_suits";
    *count = 0;
    // Walking the codes upward sorts the slots whatever order the ranks were typed in; count runs
    // on past 13 so that the caller can refuse the hand.
    for (int x = 1; x < 64; x++) {
        if (!in_hand[x]) continue;
        if (*count < 13) slots[*count] = static_cast<signed char>(x);
        (*count)++;
    }
    return nullptr;
}

std::string card_text(int card) { return {suit_letter[card], sy[card]}; }
