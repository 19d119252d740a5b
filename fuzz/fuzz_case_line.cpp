// The case-line reader of ddsolve: a line is skipped, refused with a reason
// and no trace, or read into a valid deal that, written back as a line, reads
// the same.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "deal/case_line.h"

namespace {

// Feeds the fuzzed bytes as one C string to read_case_line, with a deal filled beforehand, and
// branches on the result. Skip and bad must leave that deal equal to its earlier copy; ok goes on
// to range checks and a round trip. There as_line writes the deal out, a second read fills another
// deal, and same compares the two.
std::string as_line(const case_deal& deal) {
    static const char ranks[] = "AKQJT98765432";
    std::string line;
    line += "NESW"[deal.leader];
    line += ' ';
    line += deal.trumps < 0 ? 'N' : "SHDC"[deal.trumps / 16];
    line += ' ' + std::to_string(deal.goal_ns) + ' ' + std::to_string(deal.goal_ew);
    for (int p = 0; p < 4; p++) {
        line += ' ';
        for (int suit = 0; suit < 4; suit++) {
            if (suit > 0) line += '.';
            for (int k = 0; k < deal.n_cards; k++) {
                int x = deal.hands[13 * p + k];
                // A card less one splits into suit and rank: 18 gives 17, so suit 1 and rank index
                // 1, the king of hearts.
                if ((x - 1) / 16 == suit) line += ranks[(x - 1) % 16];
            }
        }
    }
    return line;
}

// Compares the whole hands array, so a change in a slot past n_cards counts too.
bool same(const case_deal& a, const case_deal& b) {
    return a.leader == b.leader && a.trumps == b.trumps && a.goal_ns == b.goal_ns && a.goal_ew == b.goal_ew &&
           a.n_cards == b.n_cards && std::memcmp(a.hands, b.hands, sizeof a.hands) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    case_deal deal;
    // The known fill makes a stray write by a skipping or refusing read show up.
    std::memset(&deal, 0x5a, sizeof deal);
    const case_deal before = deal;
    const char* reason = nullptr;
    // A NUL byte in the input ends the line here.
    case_read result = read_case_line(text.c_str(), &deal, &reason);
    switch (result) {
    case case_read::skip:
        fuzz::require(same(deal, before), "a skipped line changed the deal");
        return 0;
    case case_read::bad:
        fuzz::require(reason != nullptr && reason[0] != '\0', "a refused line without a reason");
        fuzz::require(same(deal, before), "a refused line changed the deal");
        return 0;
    case case_read::ok: break;
    }
    // These checks must precede as_line, which indexes its strings by leader, trumps and card.
    fuzz::require(deal.leader >= 0 && deal.leader <= 3, "a leader out of range");
    fuzz::require(deal.trumps == -1 || deal.trumps == 0 || deal.trumps == 16 || deal.trumps == 32 ||
                      deal.trumps == 48,
                  "trumps out of range");
    fuzz::require(fuzz::is_valid_deal(deal.n_cards, deal.hands), "an accepted line gives an invalid deal");
    fuzz::require(deal.goal_ns >= 0 && deal.goal_ns <= deal.n_cards && deal.goal_ew >= 0 &&
                      deal.goal_ew <= deal.n_cards,
                  "a goal out of range");
    case_deal again;
    const char* again_reason = nullptr;
    fuzz::require(read_case_line(as_line(deal).c_str(), &again, &again_reason) == case_read::ok,
                  "the deal written back as a line is refused");
    fuzz::require(same(deal, again), "the deal written back as a line reads otherwise");
    return 0;
}
