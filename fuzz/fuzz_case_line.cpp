// The case-line reader of ddsolve: a line is skipped, refused with a reason
// of one word and no trace, or read into a valid deal that, written back as
// a line (no trumps as N or NT, the Ten as T or 10), reads the same. Read
// with the goals ignored, a line is refused only where it is refused for
// something else than its goals' size, and its goals are 0.
#include <cstring>
#include <string>
#include <string_view>

#include "deal/case_line.h"
#include "fuzz_support.h"

namespace {

// Writes the leader, the trumps, both goals and the four hands, parted by spaces, with a dot
// between suits, so a void leaves nothing between its dots. One card each of codes 1, 17, 33 and
// 49, with leader 3, trumps 16 and goals 1 and 0, gives "W H 1 0 A... .A.. ..A. ...A". The deal
// must already be valid: a code of 0 among the first n_cards would index ranks at -1.
std::string as_line(const case_deal& deal, bool long_forms) {
    static const char ranks[] = "AKQJT98765432";
    std::string line;
    line += "NESW"[deal.leader];
    line += ' ';
    line += deal.trumps < 0 ? (long_forms ? "NT" : "N") : std::string(1, "SHDC"[deal.trumps / 16]);
    line += ' ' + std::to_string(deal.goal_ns) + ' ' + std::to_string(deal.goal_ew);
    for (int p = 0; p < 4; p++) {
        line += ' ';
        for (int suit = 0; suit < 4; suit++) {
            if (suit > 0) line += '.';
            for (int k = 0; k < deal.n_cards; k++) {
                int x = deal.hands[13 * p + k];
                // A code is 16 * suit + rank index + 1, the Ace having index 0: 20 gives suit 1
                // and index 3, the Jack of hearts.
                if ((x - 1) / 16 != suit) continue;
                char rank = ranks[(x - 1) % 16];
                line += rank == 'T' && long_forms ? std::string("10") : std::string(1, rank);
            }
        }
    }
    return line;
}

// Compares field by field, so padding never counts, but takes hands whole: the order of the cards
// and the slots past n_cards must agree too.
bool same(const case_deal& a, const case_deal& b) {
    return a.leader == b.leader && a.trumps == b.trumps && a.goal_ns == b.goal_ns && a.goal_ew == b.goal_ew &&
           a.n_cards == b.n_cards && std::memcmp(a.hands, b.hands, sizeof a.hands) == 0;
}

bool is_word(const char* reason) {
    // Null is ruled out before anything reads the string.
    if (reason == nullptr || reason[0] == '\0' || std::strlen(reason) > 40) return false;
    for (const char* p = reason; *p != '\0'; p++)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    case_deal deal;
    // A known fill makes any write to the deal show up against the copy when the line is skipped
    // or refused.
    std::memset(&deal, 0x5a, sizeof deal);
    const case_deal before = deal;
    const char* reason = nullptr;
    int card = 0;
    case_read result = read_case_line(text, &deal, &reason, case_goals::checked, &card);

    case_deal ignoring;
    std::memset(&ignoring, 0x5a, sizeof ignoring);
    const char* ignoring_reason = nullptr;
    int ignoring_card = 0;
    case_read ignoring_result = read_case_line(text, &ignoring, &ignoring_reason, case_goals::ignored, &ignoring_card);
    // The two results may differ in one way only: refused for its goals when they are checked,
    // accepted when they are ignored.
    fuzz::require(result == ignoring_result || (result == case_read::bad && std::strcmp(reason, "goal_out_of_range") == 0 &&
                                                ignoring_result == case_read::ok),
                  "the goals ignored change more than a goal out of range");
    if (ignoring_result == case_read::ok) {
        fuzz::require(ignoring.goal_ns == 0 && ignoring.goal_ew == 0, "ignored goals that are not 0");
        if (result == case_read::ok) {
            // Clearing the goals in a copy leaves every other field to be compared, and keeps the
            // deal's own goals for the checks below.
            case_deal zero = deal;
            zero.goal_ns = zero.goal_ew = 0;
            fuzz::require(same(zero, ignoring), "the goals ignored change the deal");
        }
    }

    switch (result) {
    case case_read::skip:
        fuzz::require(same(deal, before), "a skipped line changed the deal");
        return 0;
    case case_read::bad:
        // This check comes first because strcmp below needs a reason that is not null.
        fuzz::require(is_word(reason), "a refused line without a reason of one word");
        fuzz::require(same(deal, before), "a refused line changed the deal");
        fuzz::require((card != 0) == (std::strcmp(reason, "card_twice") == 0), "a card at fault without a card twice");
        fuzz::require(card == 0 || fuzz::is_card_code(card), "a card at fault that is no card");
        return 0;
    case case_read::ok: break;
    }
    fuzz::require(card == 0, "an accepted line with a card at fault");
    fuzz::require(deal.leader >= 0 && deal.leader <= 3, "a leader out of range");
    fuzz::require(deal.trumps == -1 || deal.trumps == 0 || deal.trumps == 16 || deal.trumps == 32 ||
                      deal.trumps == 48,
                  "trumps out of range");
    fuzz::require(fuzz::is_valid_deal(deal.n_cards, deal.hands), "an accepted line gives an invalid deal");
    // Each goal is bounded on its own; their sum may exceed the number of cards.
    fuzz::require(deal.goal_ns >= 0 && deal.goal_ns <= deal.n_cards && deal.goal_ew >= 0 &&
                      deal.goal_ew <= deal.n_cards,
                  "a goal out of range");
    // Runs only after the range checks, since as_line indexes its tables with the leader, trumps
    // and cards.
    for (bool long_forms : {false, true}) {
        case_deal again;
        const char* again_reason = nullptr;
        fuzz::require(read_case_line(as_line(deal, long_forms), &again, &again_reason) == case_read::ok,
                      "the deal written back as a line is refused");
        fuzz::require(same(deal, again), "the deal written back as a line reads otherwise");
    }
    return 0;
}
