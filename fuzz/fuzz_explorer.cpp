// The explorer's keys on a fuzzed key stream, over two short games (the
// first with a Play section), every screen drawn: whatever the keys, the
// line stays legal, the position is the one its cards lead to, the values
// list exactly the legal cards with one best result among them, the cursor
// is on one of them, and only Esc ends the session.
//
// The first byte picks the number of cards per hand (1 to 5) of a random
// deal for the second game; the rest are the keys.
#include <algorithm>
#include <cstring>
#include <vector>

#include "deal/seeded_random.h"
#include "explorer/explorer_screen.h"
#include "explorer/explorer_sources.h"
#include "explorer/played_line.h"
#include "fuzz_support.h"

namespace {

const char games[] =
    "[Board \"1\"]\n"
    "[Deal \"N:AK.A.. Q.K.A. J...AK .Q.K.Q\"]\n"
    "[Declarer \"S\"]\n"
    "[Contract \"2NT\"]\n"
    "[Play \"W\"]\n"
    "HQ HA HK CK\n"
    "DK SA SQ SJ\n"
    "*\n";

explorer_game random_game(int n, std::uint64_t seed) {
    seeded_random random{seed};
    int pack[52];
    for (int i = 0; i < 52; i++) pack[i] = 16 * (i / 13) + i % 13 + 1;
    for (int i = 51; i > 0; i--) std::swap(pack[i], pack[random.below(i + 1)]);
    explorer_game game;
    game.title = "Random";
    game.deal.n_cards = n;
    for (int p = 0; p < 4; p++) {
        std::sort(pack + n * p, pack + n * p + n);
        for (int k = 0; k < n; k++) game.deal.hands[13 * p + k] = static_cast<signed char>(pack[n * p + k]);
    }
    game.declarer = random.below(4);
    game.strain = random.below(5);
    return game;
}

void check(explorer_session& session) {
    exploration& state = session.state();
    fuzz::require(state.at() >= 0 && state.at() <= static_cast<int>(state.line().size()), "the line's point outside it");
    fuzz::require(static_cast<int>(state.line().size()) <= 4 * state.n_tricks(), "a line longer than the deal");
    solver::position p = state.start();
    for (int i = 0; i < state.at(); i++) {
        fuzz::require(is_legal_card(p, state.line()[i]), "an illegal card in the line");
        p = solver::after_card(p, state.line()[i]);
    }
    fuzz::require(std::memcmp(p.holding, state.now().holding, sizeof p.holding) == 0 &&
                      p.n_played == state.now().n_played && p.trick_leader == state.now().trick_leader,
                  "the position is not the line's");
    const std::vector<card_value>& values = state.values();
    int legal = 0;
    for (int suit = 0; suit < 4; suit++)
        for (int rank = 2; rank <= 14; rank++) legal += is_legal_card(p, solver::make_card(suit, rank));
    fuzz::require(static_cast<int>(values.size()) == (state.finished() ? 0 : legal), "the values miss legal cards");
    int best = 0;
    for (const card_value& v : values) {
        fuzz::require(is_legal_card(p, v.card), "a value for an illegal card");
        fuzz::require(v.tricks >= 0 && v.tricks <= state.n_tricks(), "a value out of range");
        best += v.best;
    }
    fuzz::require(values.empty() || best > 0, "no best card");
    int selected = session.selected();
    fuzz::require(values.empty() ? selected == -1 : selected >= 0 && selected < static_cast<int>(values.size()),
                  "the cursor on no legal card");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static solver::engine engine(std::size_t{8} << 20);
    if (size == 0) return 0;
    std::vector<explorer_game> list = games_from_pbn(games, nullptr);
    list.push_back(random_game(1 + data[0] % 5, data[0]));
    explorer_session session(list, 0, &engine);
    fuzz::use_as_keys(data + 1, size - 1);
    try {
        for (;;) {
            draw_explorer(session);
            check(session);
            int key = read_key();
            int second = key == 0 ? read_key() : 0;
            bool was_help = session.help_shown();
            bool go_on = session.on_key(key, second);
            fuzz::require(go_on || (key == 27 && !was_help), "a key other than Esc ended it");
            if (!go_on) break;
        }
    } catch (const fuzz::keys_ran_out&) {
    }
    return 0;
}
