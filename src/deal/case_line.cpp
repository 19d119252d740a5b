/*
 * Parses a case line in stages: the line is split into fields, the leader, trumps and goals are
 * checked, then the four hands are read in player order against one shared table of used cards.
 * The first check that fails sets the reason and ends the work. A skipped line leaves the reason
 * untouched.
 */
#include "deal/case_line.h"

#include <cstring>

// A letter's position plus 1 is its rank index, so the order matters.
static const char ranks[] = "AKQJT98765432";

static bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// Splits the text before any '|' into at most max_fields blank-separated
// fields, each copied into its own buffer; returns how many there were, or -1
// when a field is longer than any valid one.
static int split_fields(const char* text, char fields[][32], int max_fields) {
    int n = 0;
    const char* p = text;
    while (*p != '\0' && *p != '|') {
        if (is_blank(*p)) {
            p++;
            continue;
        }
        int len = 0;
        while (*p != '\0' && *p != '|' && !is_blank(*p)) {
            // Leaves room for the terminating null in the 32-byte buffer; a full hand takes only
            // 16 characters, 13 ranks and 3 dots.
            if (len == 31) return -1;
            // Surplus fields are counted but not stored, so the caller can still refuse the line
            // by its count.
            if (n < max_fields) fields[n][len] = *p;
            len++;
            p++;
        }
        if (n < max_fields) fields[n][len] = '\0';
        n++;
    }
    return n;
}

static bool read_goal(const char* field, int* goal) {
    int len = static_cast<int>(std::strlen(field));
    // Two digits at most keep the number small; the limit set by the hand size is checked once the
    // hands are read.
    if (len == 0 || len > 2) return false;
    *goal = 0;
    for (int i = 0; i < len; i++) {
        if (field[i] < '0' || field[i] > '9') return false;
        *goal = *goal * 10 + (field[i] - '0');
    }
    return true;
}

// One hand into its 13 slots; cards already taken by an earlier hand are
// marked in used.
static const char* read_hand(const char* field, signed char* slots, bool* used, int* count) {
    bool in_hand[64] = {};
    int suit = 0;
    for (const char* p = field; *p != '\0'; p++) {
        if (*p == '.') {
            if (++suit > 3) return "a hand has more than four suits";
            continue;
        }
        const char* rank = std::strchr(ranks, *p);
        if (rank == nullptr) return "bad card letter";
        // For example, K after one dot gives 16 * 1 + 1 + 1 = 18.
        int x = 16 * suit + static_cast<int>(rank - ranks) + 1;
        if (in_hand[x] || used[x]) return "a card twice";
        in_hand[x] = used[x] = true;
    }
    // Empty suits still need their dots: a hand with only the spade ace is "A...".
    if (suit != 3) return "a hand needs four suits";
    *count = 0;
    // Going through the codes in order sorts the hand however it was typed, which the suit starts
    // in dist_start rely on.
    for (int x = 1; x < 64; x++) {
        if (!in_hand[x]) continue;
        // Cards past the 13th are counted but not stored, so they cannot spill into the next
        // player's slots and the caller sees the excess.
        if (*count < 13) slots[*count] = static_cast<signed char>(x);
        (*count)++;
    }
    return nullptr;
}

static case_read read_into(const char* text, case_deal* deal, const char** reason) {
    while (is_blank(*text)) text++;
    if (*text == '#') return case_read::skip;
    char fields[9][32];
    int n_fields = split_fields(text, fields, 9);
    if (n_fields == 0) return case_read::skip;
    *reason = nullptr;
    if (n_fields == -1) *reason = "field too long";
    else if (n_fields != 8) *reason = "expected 8 fields";
    else if (std::strlen(fields[0]) != 1 || std::strchr("NESW", fields[0][0]) == nullptr) *reason = "bad leader";
    else if (std::strlen(fields[1]) != 1 || std::strchr("SHDCN", fields[1][0]) == nullptr) *reason = "bad trumps";
    else if (!read_goal(fields[2], &deal->goal_ns) || !read_goal(fields[3], &deal->goal_ew)) *reason = "bad goal";
    if (*reason != nullptr) return case_read::bad;

    deal->leader = static_cast<int>(std::strchr("NESW", fields[0][0]) - "NESW");
    int suit_index = static_cast<int>(std::strchr("SHDCN", fields[1][0]) - "SHDCN");
    // H is index 1 and gives 16; N is index 4 and gives -1.
    deal->trumps = suit_index == 4 ? -1 : 16 * suit_index;
    bool used[64] = {};
    std::memset(deal->hands, 0, sizeof deal->hands);
    for (int p = 0; p < 4; p++) {
        int count = 0;
        *reason = read_hand(fields[4 + p], &deal->hands[13 * p], used, &count);
        if (*reason == nullptr && count > 13) *reason = "a hand holds more than 13 cards";
        // The first hand sets the length that the other three must match.
        if (*reason == nullptr && p > 0 && count != deal->n_cards) *reason = "hands of different lengths";
        if (*reason != nullptr) return case_read::bad;
        deal->n_cards = count;
    }
    // Four hands of "..." pass the checks above with a count of 0.
    if (deal->n_cards == 0) *reason = "no cards";
    else if (deal->goal_ns > deal->n_cards || deal->goal_ew > deal->n_cards) *reason = "goal out of range";
    return *reason == nullptr ? case_read::ok : case_read::bad;
}

// Read into a deal of its own, so that a refused line leaves the caller's
// deal as it was.
case_read read_case_line(const char* text, case_deal* deal, const char** reason) {
    case_deal read{};
    case_read result = read_into(text, &read, reason);
    if (result == case_read::ok) *deal = read;
    return result;
}
