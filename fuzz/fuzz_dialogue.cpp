// The whole set-up dialogue driven by a fuzzed key stream, each deal of at
// most four cards per hand analysed as the program would. Whatever the keys,
// a finished set-up holds a valid, full deal with a leader, trumps and goals
// in range; the search leaves the deal as it found it, and its count is the
// exact one (found here by brute force on deals of up to three cards)
// whenever both goals are met.
//
// An input holding a NUL byte gives the deal file's text before it and the
// keys after it; any other input is keys only, with a saved three-card deal.
#include <algorithm>
#include <cstring>
#include <string>

#include "console/input_buffers.h"
#include "dealfile/deal_file.h"
#include "dialogue/dialogue.h"
#include "fuzz_support.h"
#include "program/cycle.h"
#include "program/processing.h"

namespace {

const char saved_deal[] =
    "3 1 2 17 0 0 0 0 0 0 0 0 0 0 3 18 33 0 0 0 0 0 0 0 0 0 0 4 49 50 0 0 0 0 0 0 0 0 0 0 "
    "19 34 51 0 0 0 0 0 0 0 0 0 0 ";

constexpr int largest_analysed = 4;
constexpr int largest_brute_forced = 3;

void lay_deal_file(const char* text, std::size_t length) {
    std::FILE* file = std::fopen(deal_file_name, "wb");
    if (file == nullptr) fuzz::fail("cannot write the deal file");
    std::fwrite(text, 1, length, file);
    std::fclose(file);
}

int winner_of(const int* trick, int first_player) {
    int best = 0;
    for (int j = 1; j < 4; j++) {
        int a = trick[best], b = trick[j];
        bool b_trumps = trumps >= 0 && (b & 240) == trumps;
        bool a_trumps = trumps >= 0 && (a & 240) == trumps;
        if ((b_trumps && !a_trumps) || ((b & 240) == (a & 240) && b < a)) best = j;
    }
    return (first_player + best) & 3;
}

// North-South's tricks with best play, card by card: held[p] is what player
// p still holds (0 for a card played), trick the cards of the trick so far.
int exact_tricks(int held[4][13], int count, int trick[4], int on_lead, int j, int tricks_left) {
    if (tricks_left == 0) return 0;
    int player = (on_lead + j) & 3;
    bool maximise = (player & 1) == 0;
    bool can_follow = false;
    if (j > 0) {
        for (int k = 0; k < count; k++) {
            can_follow |= held[player][k] != 0 && (held[player][k] & 240) == (trick[0] & 240);
        }
    }
    int best = maximise ? -1 : 99;
    for (int k = 0; k < count; k++) {
        int x = held[player][k];
        if (x == 0 || (can_follow && (x & 240) != (trick[0] & 240))) continue;
        trick[j] = x;
        held[player][k] = 0;
        int ns;
        if (j < 3) {
            ns = exact_tricks(held, count, trick, on_lead, j + 1, tricks_left);
        } else {
            int winner = winner_of(trick, on_lead);
            int next[4];
            ns = ((winner & 1) == 0 ? 1 : 0) + exact_tricks(held, count, next, winner, 0, tricks_left - 1);
        }
        held[player][k] = x;
        best = maximise ? std::max(best, ns) : std::min(best, ns);
    }
    return best;
}

void check_set_up() {
    fuzz::require(fuzz::is_valid_deal(n_cards_per_hand, hands), "the set-up ends with an invalid deal");
    fuzz::require(n_tricks == n_cards_per_hand, "the tricks differ from the cards per hand");
    fuzz::require(leader >= 0 && leader <= 3, "a leader out of range");
    fuzz::require(trumps == -1 || trumps == 0 || trumps == 16 || trumps == 32 || trumps == 48, "trumps out of range");
    fuzz::require(n_easy_tricks_ns >= 0 && n_easy_tricks_ns <= n_tricks, "a goal of North-South out of range");
    fuzz::require(n_easy_tricks_ew >= 0 && n_easy_tricks_ew <= n_tricks, "a goal of East-West out of range");
    for (int k = 0; k < 52; k++) {
        if (hands[k] != 0) fuzz::require(location[hands[k]] == &hands[k], "a card's location is not its slot");
    }
}

struct deal_state {
    signed char hands_copy[52];
    int dist_copy[100];
    int present_copy[64];
    int owner_copy[64];
};

deal_state snapshot() {
    deal_state state;
    std::memcpy(state.hands_copy, hands, sizeof hands);
    std::memcpy(state.dist_copy, dist, sizeof dist);
    std::memcpy(state.present_copy, cards_present, sizeof cards_present);
    std::memcpy(state.owner_copy, owner, sizeof owner);
    return state;
}

void require_same_state(const deal_state& a, const deal_state& b) {
    auto same = [](const auto& x, const auto& y, const char* what) {
        for (std::size_t i = 0; i < sizeof x / sizeof x[0]; i++) {
            if (x[i] != y[i]) {
                std::fprintf(stderr, "%s[%zu]: %d before, %d after\n", what, i, static_cast<int>(x[i]),
                             static_cast<int>(y[i]));
                fuzz::fail("the analysis left the position changed");
            }
        }
    };
    same(a.hands_copy, b.hands_copy, "hands");
    same(a.dist_copy, b.dist_copy, "dist");
    same(a.present_copy, b.present_copy, "cards_present");
    same(a.owner_copy, b.owner_copy, "owner");
}

void analyse() {
    int exact = -1;
    if (n_cards_per_hand <= largest_brute_forced) {
        int held[4][13];
        for (int p = 0; p < 4; p++)
            for (int k = 0; k < 13; k++) held[p][k] = hands[13 * p + k];
        int trick[4];
        exact = exact_tricks(held, n_cards_per_hand, trick, leader, 0, n_tricks);
    }
    const deal_state before = snapshot();
    report result = processing();
    require_same_state(before, snapshot());
    int north = result.tricks_north;
    fuzz::require(north >= 0 && north <= n_tricks, "a trick count out of range");
    fuzz::require(result.line_length % 4 == 0 && result.line_length <= 4 * n_tricks, "a line of play out of range");
    if (exact < 0) return;
    bool goals_met = exact >= n_easy_tricks_ns && n_tricks - exact >= n_easy_tricks_ew;
    if (goals_met) {
        fuzz::require(north == exact, "the count is not the exact one though both goals are met");
    } else {
        fuzz::require(north < n_easy_tricks_ns || n_tricks - north < n_easy_tricks_ew,
                      "a goal that falls is not shown to fall");
    }
}

}  // namespace

static int run_dialogue(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    if (nul != nullptr) {
        lay_deal_file(reinterpret_cast<const char*>(data), static_cast<std::size_t>(nul - data));
        size -= static_cast<std::size_t>(nul + 1 - data);
        data = nul + 1;
    } else {
        lay_deal_file(saved_deal, sizeof saved_deal - 1);
    }
    fuzz::use_as_keys(data, size);
    error_msg = 0;
    n_cards_per_hand = 0;
    try {
        for (;;) {
            initialize();
            receive_input();
            check_set_up();
            if (n_cards_per_hand <= largest_analysed) analyse();
            // "Again?" without its half-second pause.
            console_write("\r\n\nAgain? \a ");
            getinput(input);
            int key = upcase(static_cast<char>(input[0]));
            if (key != 'Y' && key != 13) break;
        }
    } catch (const fuzz::keys_ran_out&) {
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_scratch_directory();
    run_dialogue(data, size);
    fuzz::leave_scratch_directory();
    return 0;
}
