// The reader of PBN Play sections on any bytes: games in the order of their
// Deal lines (two on one line when its Deal tags are two), each card token in upper case and free of blanks, commentary
// and annotations; and each game's section, put in playing order against a
// fixed deal, gives only legal cards or a reason.
#include <string>
#include <string_view>

#include "deal/pbn_play.h"
#include "explorer/played_line.h"
#include "explorer/explorer_sources.h"
#include "fuzz_support.h"
#include "search/exact_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<pbn_play_game> games = read_pbn_plays(text);
    int last_line = 0;
    for (const pbn_play_game& game : games) {
        // Two Deal tags on one line are two games of that line.
        fuzz::require(game.deal_line >= 1 && game.deal_line >= last_line, "games out of the order of their Deal lines");
        last_line = game.deal_line;
        fuzz::require(game.play_leader >= -1 && game.play_leader <= 3, "a play leader out of range");
        fuzz::require(game.has_play || game.play.empty(), "cards without a Play tag");
        for (const std::string& token : game.play) {
            fuzz::require(!token.empty(), "an empty card token");
            for (char ch : token) {
                fuzz::require(ch != ' ' && ch != '\t' && ch != '{' && ch != ';', "a blank or commentary in a token");
                fuzz::require(ch < 'a' || ch > 'z', "a token not in upper case");
            }
        }
    }
    // West on lead at no trumps.
    static const solver::position start = [] {
        explorer_game game;
        game_from_deal_text("N:AK.A.. Q.K.A. J...AK .Q.K.Q", &game);
        game.deal.leader = 3;
        game.deal.trumps = -1;
        return engine_position(game.deal);
    }();
    for (const pbn_play_game& game : games) {
        std::vector<int> cards;
        const char* reason = played_cards(start, game.play_leader, game.play, &cards);
        fuzz::require(reason == nullptr || std::string_view(reason).find(' ') == std::string_view::npos,
                      "a reason of more than one word");
        fuzz::require(cards.size() <= 12, "more cards than the deal holds");
        solver::position p = start;
        for (int card : cards) {
            fuzz::require(is_legal_card(p, card), "an illegal card let through");
            p = solver::after_card(p, card);
        }
    }
    return 0;
}
