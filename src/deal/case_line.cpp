#include "deal/case_line.h"

#include <algorithm>
#include <cstring>

#include "deal/hand_text.h"

static bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// Splits the text before any '|' into at most max_fields blank-separated
// fields; returns how many there were, or -1 when a field is longer than any
// valid one.
static int split_fields(std::string_view text, std::string_view fields[], int max_fields) {
    text = text.substr(0, text.find('|'));
    int n = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (is_blank(text[at])) {
            at++;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !is_blank(text[end])) end++;
        if (end - at > 31) return -1;
        if (n < max_fields) fields[n] = text.substr(at, end - at);
        n++;
        at = end;
    }
    return n;
}

// A goal is digits; its size is checked against the cards later (a value
// beyond any deal's is kept at 99).
static bool read_goal(std::string_view field, int* goal) {
    if (field.empty()) return false;
    *goal = 0;
    for (char digit : field) {
        if (digit < '0' || digit > '9') return false;
        *goal = std::min(99, *goal * 10 + (digit - '0'));
    }
    return true;
}

// The place of a letter in letters, either case; -1 for a field that is no
// single one of them.
static int letter_index(std::string_view field, const char* letters) {
    if (field.size() != 1) return -1;
    char letter = field[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const char* at = letter == '\0' ? nullptr : std::strchr(letters, letter);
    return at == nullptr ? -1 : static_cast<int>(at - letters);
}

// 0..3 for S H D C, 4 for no trumps (N or NT, as --trumps takes them), -1
// for anything else.
static int strain_index(std::string_view field) {
    if (field.size() == 2 && (field[0] == 'N' || field[0] == 'n') && (field[1] == 'T' || field[1] == 't')) return 4;
    return letter_index(field, "SHDCN");
}

static case_read read_into(std::string_view text, case_deal* deal, const char** reason, case_goals goals, int* card) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    if (!text.empty() && text.front() == '#') return case_read::skip;
    std::string_view fields[9];
    int n_fields = split_fields(text, fields, 9);
    if (n_fields == 0) return case_read::skip;
    *reason = nullptr;
    if (n_fields == -1) *reason = "field_too_long";
    else if (n_fields != 8) *reason = "expected_8_fields";
    else if (letter_index(fields[0], "NESW") < 0) *reason = "bad_leader";
    else if (strain_index(fields[1]) < 0) *reason = "bad_trumps";
    else if (!read_goal(fields[2], &deal->goal_ns) || !read_goal(fields[3], &deal->goal_ew)) *reason = "bad_goal";
    if (*reason != nullptr) return case_read::bad;

    deal->leader = letter_index(fields[0], "NESW");
    int suit_index = strain_index(fields[1]);
    deal->trumps = suit_index == 4 ? -1 : 16 * suit_index;
    bool used[64] = {};
    std::memset(deal->hands, 0, sizeof deal->hands);
    for (int p = 0; p < 4; p++) {
        int count = 0;
        *reason = read_hand_text(fields[4 + p], &deal->hands[13 * p], used, &count, card);
        if (*reason == nullptr && count > 13) *reason = "hand_holds_more_than_13_cards";
        if (*reason == nullptr && p > 0 && count != deal->n_cards) *reason = "hands_of_different_lengths";
        if (*reason != nullptr) return case_read::bad;
        deal->n_cards = count;
    }
    if (goals == case_goals::ignored) deal->goal_ns = deal->goal_ew = 0;
    if (deal->n_cards == 0) *reason = "no_cards";
    else if (deal->goal_ns > deal->n_cards || deal->goal_ew > deal->n_cards) *reason = "goal_out_of_range";
    return *reason == nullptr ? case_read::ok : case_read::bad;
}

// Read into a deal of its own, so that a refused line leaves the caller's
// deal as it was.
case_read read_case_line(std::string_view text, case_deal* deal, const char** reason, case_goals goals, int* card) {
    case_deal read{};
    case_read result = read_into(text, &read, reason, goals, card);
    if (result == case_read::ok) *deal = read;
    return result;
}
