// The cut-offs settle positions as a full search does: positions built for
// each of them, and random positions dealt from few suits (voids, long
// trumps, ruffs), checked against plain minimax and against the engine with
// the cut-offs off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_deals.h"
#include "solver_support.h"

namespace {

// A hand as "S.H.D.C", each suit its ranks, e.g. "KQ2.A..".
void add_hand(solver::position& p, int player, const std::string& text) {
    // Text before the first dot is suit 0 and each dot moves on by one, so the dots must stand
    // even for voids: "KQ.32.." is K Q of spades, 3 2 of hearts and no minor.
    int suit = 0;
    for (char c : text) {
        if (c == '.') {
            suit++;
            continue;
        }
        // The index in the rank string plus 2 is the rank: '2' is found at 0 and gives 2, 'A' at
        // 12 and gives 14. That rank is also the bit's number in the holding.
        int rank = static_cast<int>(std::string("23456789TJQKA").find(c)) + 2;
        p.holding[player][suit] = static_cast<std::uint16_t>(p.holding[player][suit] | 1u << rank);
    }
}

// A hand-made position. The hands leave out the cards already played to the current trick, so with
// one card played the leader's text is a card shorter than the others.
struct built_case {
    const char* what;
    const char* hands[4];  // North East South West
    int trumps;
    int leader;
    std::vector<int> played;  // cards of the current trick, from the leader
};

// The position starts zeroed, so North-South have no tricks yet and the totals compared are those
// of the remaining play alone.
solver::position position_of(const built_case& bc) {
    solver::position p{};
    for (int player = 0; player < 4; player++) add_hand(p, player, bc.hands[player]);
    p.trumps = bc.trumps;
    p.trick_leader = bc.leader;
    p.n_played = static_cast<int>(bc.played.size());
    for (int k = 0; k < p.n_played; k++) p.played[k] = bc.played[k];
    return p;
}

// Suit numbers in the order of the hand texts; they are also the upper part of a card code, code
// >> 4.
constexpr int S = 0, H = 1, D = 2, C = 3, NT = solver::no_trumps;

const built_case built_cases[] = {
    {"K Q of trumps make a trick against the ace", {"KQ.32..", "A3.54..", "..AK2.2", "..QJ3.3"}, S, 1, {}},
    {"K x of trumps under A Q make none", {"K4.32..", "AQ.54..", "..AK2.2", "..QJ3.3"}, S, 0, {}},
    {"trumps the other side cannot draw are sure losers", {"5432...", "K.KQJ..", "..AKQ2.", "A...432"}, S, 0, {}},
    {"second hand's top card then its cashed winners", {"2.A2.Q.", ".K3.J.", "A.QJ.K.", "3.54.A."}, NT, 1,
     {solver::make_card(S, 5)}},
    {"fourth hand's top card over the third", {"AK.2..", "2.3..", "Q4.4..", "J5.A.."}, NT, 1, {solver::make_card(S, 3)}},
    {"a ruff by the second hand after the lead", {"K...2", ".5.32.", "Q4...3", "J5.4.."}, H, 0, {solver::make_card(S, 14)}},
    {"a ruff the third hand cannot overruff", {".AK.32", "4.Q.5", "2..AKQ.", "3.J4.6"}, D, 1, {solver::make_card(C, 4)}},
    {"the leader's partner wins with the top card", {"3.A.2", "54.K.3", "AK.Q.4", "QJ.J.5"}, NT, 0,
     {solver::make_card(S, 2)}},
    {"a side suit open to a ruff cashes nothing", {"AKQ.2..", ".3.54.2", "J3.4..3", "54.5..4"}, H, 0, {}},
    {"partner's ruff takes the lead to its winners", {".2..432", ".AK..AK", "2..AKQ.", ".QJ..QJ"}, S, 0, {}},
};

class SolverCutOffs : public testing::TestWithParam<built_case> {};

// First checks that the built position is a possible one, since a mistyped hand would make the
// comparison meaningless, then compares the engine's count and its value for each card with
// minimax.
TEST_P(SolverCutOffs, CountAndCardValuesEqualMinimax) {
    solver::position p = position_of(GetParam());
    // Each card in one place only, and those who played to the trick hold a
    // card fewer.
    std::uint64_t seen = 0;
    for (int player = 0; player < 4; player++)
        for (int s = 0; s < 4; s++) {
            // Sixteen bits a suit make a card's bit number equal its code: the 5 of hearts is bit
            // 16 + 5 = 21. The played cards below can therefore be tested by code directly.
            std::uint64_t cards = std::uint64_t{p.holding[player][s]} << (16 * s);
            ASSERT_EQ(seen & cards, 0u) << "hand " << player;
            seen |= cards;
        }
    for (int k = 0; k < p.n_played; k++) {
        ASSERT_EQ(seen >> p.played[k] & 1, 0u) << "played card " << k;
        seen |= std::uint64_t{1} << p.played[k];
    }
    int held[4] = {};
    for (int player = 0; player < 4; player++)
        for (int s = 0; s < 4; s++) held[player] += __builtin_popcount(p.holding[player][s]);
    for (int k = 0; k < 4; k++) {
        int player = (p.trick_leader + k) & 3;
        // Hand plus card played must come to the same size for all four: with only the leader's
        // card down, a leader holding 3 counts 3 + 1, and the others must hold 4.
        ASSERT_EQ(held[player] + (k < p.n_played ? 1 : 0), held[p.trick_leader] + (p.n_played > 0 ? 1 : 0))
            << "hand " << player;
    }
    int expected = brute_force_ns(p);
    solver::engine engine(std::size_t{1} << 20);
    EXPECT_EQ(engine.ns_tricks(p), expected);
    int cards[13];
    int totals[13];
    int n = engine.card_values(p, cards, totals);
    // When the card completes the trick, play_card has already credited it, so both totals include
    // that trick.
    for (int i = 0; i < n; i++) EXPECT_EQ(totals[i], brute_force_ns(play_card(p, cards[i]))) << card_text(cards[i]);
}

INSTANTIATE_TEST_SUITE_P(Built, SolverCutOffs, testing::ValuesIn(built_cases),
                         [](const testing::TestParamInfo<built_case>& param_info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces and apostrophes of the description are dropped; what remains
                             // must differ from case to case.
                             std::string name;
                             for (const char* c = param_info.param.what; *c != 0; c++)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// n cards per hand dealt from the first suits of a shuffled order, most of
// them from one or two, any strain and leader, cut anywhere in the trick.
solver::position few_suits_position(deal_stream& stream, int n) {
    int order[4] = {0, 1, 2, 3};
    for (int i = 3; i > 0; i--) std::swap(order[i], order[stream.below(i + 1)]);
    int n_suits = 1 + stream.below(3);
    int pack[52];
    int size = 0;
    for (int k = 0; k < 4; k++)
        for (int r = 2; r <= 14; r++) pack[size++] = solver::make_card(order[k], r);
    // The pack lies suit by suit, so shuffling only its first cards limits the suits. At least 4 *
    // n are needed: with one suit and n = 4, 13 is too few and 16 are taken, the whole suit and
    // the 2, 3 and 4 of the next.
    int first = 13 * n_suits > 4 * n ? 13 * n_suits : 4 * n;
    for (int i = first - 1; i > 0; i--) std::swap(pack[i], pack[stream.below(i + 1)]);
    solver::position p{};
    for (int player = 0; player < 4; player++)
        for (int k = 0; k < n; k++) {
            int c = pack[player * n + k];
            p.holding[player][c >> 4] = static_cast<std::uint16_t>(p.holding[player][c >> 4] | 1u << (c & 15));
        }
    // Drawn without regard to the suits dealt, so the trump suit may be one that nobody holds.
    p.trumps = stream.below(5);
    p.trick_leader = stream.below(4);
    // At most three cards are played, so the trick stays open and no hand of two or more runs out.
    for (int k = stream.below(4); k > 0; k--) {
        int legal[13];
        int n_legal = legal_cards(p, legal);
        p = play_card(p, legal[stream.below(n_legal)]);
    }
    return p;
}

// Two to four cards a hand, 16 in all at most, keep plain minimax affordable. The engine is
// shared, so later positions also meet a table filled by earlier ones.
TEST(SolverCutOffs, FewSuitsAgreeWithMinimax) {
    deal_stream stream{5150};
    solver::engine engine(std::size_t{16} << 20);
    for (int i = 0; i < 400; i++) {
        solver::position p = few_suits_position(stream, 2 + stream.below(3));
        EXPECT_EQ(engine.ns_tricks(p), brute_force_ns(p)) << "position " << i;
    }
}

// Four to eight cards a hand, where minimax would take too long, so the reference is a second
// engine with its own table and the cut-offs switched off before its first count.
TEST(SolverCutOffs, FewSuitsAgreeWithTheSearchWithoutThem) {
    deal_stream stream{5151};
    solver::engine engine(std::size_t{16} << 20);
    solver::engine plain(std::size_t{16} << 20);
    plain.options().quick_tricks = false;
    for (int i = 0; i < 1500; i++) {
        solver::position p = few_suits_position(stream, 4 + stream.below(5));
        EXPECT_EQ(engine.ns_tricks(p), plain.ns_tricks(p)) << "position " << i;
    }
}

}  // namespace
