// The public library over the engine and the deal readers: translates
// between the public types and the engine's, so that no internal header
// reaches a user of the library.
#include "ddsolve/ddsolve.h"

#include "deal/board.h"
#include "deal/hand_text.h"
#include "deal/par.h"
#include "deal/pbn.h"
#include "solver/solver.h"

namespace ddsolve {

namespace {

// The place of a letter is the suit's number, which strain, card codes and holdings all share, so
// the order must not change.
constexpr char suit_letters[] = "SHDC";
// The two fillers make the index equal to the rank, 2 to 14. parse_card searches from the third
// character, so a '?' is never read as a rank.
constexpr char rank_symbols[] = "??23456789TJQKA";
constexpr char player_letters[] = "NESW";

char upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Only the letter sought is raised to upper case, so the list itself must be in upper case.
// Returns -1 when the letter is not in it.
int index_of(char letter, const char* letters) {
    for (int i = 0; letters[i] != '\0'; i++)
        if (letters[i] == upper(letter)) return i;
    return -1;
}

// Bit r of a suit's holding stands for rank r. A void leaves nothing between its dots, so ace and
// king of spades alone (0x6000, 0, 0, 0) give "AK...".
std::string hand_text(const std::uint16_t holding[4]) {
    std::string text;
    for (int suit = 0; suit < 4; suit++) {
        if (suit > 0) text.push_back('.');
        for (int rank = 14; rank >= 2; rank--)
            if (holding[suit] & (1u << rank)) text.push_back(rank_symbols[rank]);
    }
    return text;
}

int code_of(card c) { return ::solver::make_card(static_cast<int>(c.suit), c.rank); }
// An engine code is suit * 16 + rank with the ace as 14: code 30 is suit 1, rank 14, the ace of
// hearts. The reader's codes count ranks differently, see deal_access.
card card_of(int code) { return {static_cast<strain>(code >> 4), code & 15}; }

}  // namespace

// A deal read by the readers, as the engine keeps holdings.
struct deal_access {
    static deal of(const deal_setup& setup) {
        deal result;
        for (int p = 0; p < 4; p++)
            for (int k = 0; k < setup.n_cards; k++) {
                // Each player's cards start at a multiple of 13, even when the hands hold fewer
                // cards.
                int x = setup.hands[13 * p + k];  // suit * 16 + rank index, Ace 1
                std::uint16_t& suit = result.holding_[p][x >> 4];
                // Turns the reader's rank index round: ace 1 becomes bit 14, king 2 bit 13, and a
                // two, index 13, bit 2.
                suit = static_cast<std::uint16_t>(suit | (1u << (15 - (x & 15))));
            }
        result.cards_per_hand_ = setup.n_cards;
        return result;
    }
};

error::~error() = default;

const char* version() { return DD_VERSION; }

// Takes exactly two characters, suit first, in either case; a ten is T. For "hq" the suit is 1,
// and Q is found at index 10, which gives rank 12.
card parse_card(std::string_view text) {
    int suit = text.size() == 2 ? index_of(text[0], suit_letters) : -1;
    int rank = text.size() == 2 ? index_of(text[1], rank_symbols + 2) : -1;
    if (suit < 0 || rank < 0) throw error("bad_card");
    return {static_cast<strain>(suit), rank + 2};
}

std::string to_string(card c) {
    if (static_cast<int>(c.suit) > 3 || c.rank < 2 || c.rank > 14) return "??";
    return {suit_letters[static_cast<int>(c.suit)], rank_symbols[c.rank]};
}

// The mask keeps the index inside the four letters whatever value was cast to player.
char to_char(player p) { return player_letters[static_cast<int>(p) & 3]; }

player parse_player(std::string_view text) {
    int p = text.size() == 1 ? index_of(text[0], player_letters) : -1;
    if (p < 0) throw error("bad_player");
    return static_cast<player>(p);
}

// No trumps has to be tested first: its number is 4, which the mask would turn into 0, the letter
// of spades.
std::string to_string(strain s) { return s == strain::no_trumps ? "NT" : std::string(1, suit_letters[static_cast<int>(s) & 3]); }

strain parse_strain(std::string_view text) {
    if (text.size() == 2 && upper(text[0]) == 'N' && upper(text[1]) == 'T') return strain::no_trumps;
    int s = text.size() == 1 ? index_of(text[0], "SHDCN") : -1;
    if (s < 0) throw error("bad_strain");
    return static_cast<strain>(s);
}

namespace {

// A reader's reason as ddsolve writes it, with the card at fault where it names one.
std::string reason_text(const char* reason, int card) {
    return card == 0 ? std::string(reason) : std::string(reason) + " card=" + card_text(card);
}

}  // namespace

deal deal::from_pbn(std::string_view text) {
    deal_setup setup{};
    int card = 0;
    // A null reason means the deal was read; otherwise card holds the card at fault, or stays 0.
    if (const char* reason = read_pbn_deal(text, &setup, &card)) throw error(reason_text(reason, card));
    return deal_access::of(setup);
}

deal deal::from_hands(std::string_view north, std::string_view east, std::string_view south, std::string_view west) {
    // Read as one Deal value, so that the reasons are the PBN reader's; a hand
    // that would not stay one word of it is refused by the hand reader itself.
    std::string value = "N:";
    for (std::string_view hand : {north, east, south, west}) {
        // The hands are joined by blanks, so a blank inside one would split it and an empty one
        // would vanish, giving the later hands to the wrong players.
        if (hand.empty() || hand.find_first_of(" \t\r\n") != std::string_view::npos) {
            signed char slots[13];
            bool used[64] = {};
            int count = 0;
            // The slots, flags and count are only scratch space here; just the reason is used.
            throw error(read_hand_text(hand, slots, used, &count));
        }
        value += std::string(hand) + ' ';
    }
    return from_pbn(value);
}

std::vector<deal> read_pbn_deals(std::string_view text) {
    std::vector<deal> deals;
    for (const pbn_item& item : read_pbn(text)) {
        // The first bad item ends the whole reading, and the deals gathered before it are dropped
        // with the exception.
        if (item.error != nullptr) throw error(reason_text(item.error, item.card) + " input_line=" + std::to_string(item.line));
        deals.push_back(deal_access::of(item.deal));
    }
    return deals;
}

// Writes the hands from North clockwise, whichever player the text once read began with.
std::string deal::pbn() const {
    std::string text = "N:";
    for (int p = 0; p < 4; p++) {
        if (p > 0) text.push_back(' ');
        text += hand_text(holding_[p]);
    }
    return text;
}

std::string deal::hand(player p) const { return hand_text(holding_[static_cast<int>(p) & 3]); }

vulnerability parse_vulnerability(std::string_view text) {
    ::vulnerability vul{};
    if (!vulnerability_of_text(text, &vul)) throw error("bad_vulnerability");
    // The cast relies on the public and the internal enumeration giving the same numbers to the
    // same vulnerabilities.
    return static_cast<vulnerability>(vul);
}

namespace {

::par_contract internal(const par_contract& c) {
    ::par_contract out{};
    out.level = c.level;
    out.strain = static_cast<int>(c.denomination);
    out.doubled = c.doubled;
    out.side = c.declarers == "NS" || c.declarers == "N" || c.declarers == "S" ? 0 : 1;
    // One letter names a single declarer, two letters mean that either partner may declare, kept
    // as -1. So "S" becomes side 0, declarer 2, and "EW" side 1, declarer -1.
    out.declarer = c.declarers.size() == 1 ? static_cast<int>(parse_player(c.declarers)) : -1;
    out.result = c.result;
    return out;
}

}  // namespace

std::string to_string(const par_contract& c) { return par_contract_text(internal(c), ':'); }

par_result par(const tricks_table& t, player dealer, vulnerability vul) {
    ::par_result found = find_par(t.tricks, static_cast<int>(dealer), static_cast<::vulnerability>(vul));
    par_result result{found.score, {}};
    for (const ::par_contract& c : found.contracts) {
        // The reverse of internal(): a declarer of -1 is written as the pair of its side.
        std::string declarers = c.declarer >= 0 ? std::string(1, to_char(static_cast<player>(c.declarer)))
                                                : std::string(c.side == 0 ? "NS" : "EW");
        result.contracts.push_back({c.level, static_cast<strain>(c.strain), c.doubled, declarers, c.result});
    }
    return result;
}

namespace {

::solver::position engine_position(const std::uint16_t holding[4][4], int trumps, int trick_leader, int n_played,
                                   const int played[3], int ns_tricks_won) {
    ::solver::position p{};
    for (int player = 0; player < 4; player++)
        for (int suit = 0; suit < 4; suit++) p.holding[player][suit] = holding[player][suit];
    p.trumps = trumps;
    p.trick_leader = trick_leader;
    p.n_played = n_played;
    // All three slots are copied; n_played tells how many of them count.
    for (int i = 0; i < 3; i++) p.played[i] = played[i];
    p.ns_tricks_won = ns_tricks_won;
    return p;
}

}  // namespace

// Copies the holdings, so playing cards from the position leaves the deal as it was.
position::position(const deal& dealt, player first, strain trumps)
    : trumps_(static_cast<int>(trumps)), trick_leader_(static_cast<int>(first) & 3) {
    for (int p = 0; p < 4; p++)
        for (int s = 0; s < 4; s++) holding_[p][s] = dealt.holding_[p][s];
}

// Players are numbered clockwise from North, so with West (3) leading and two cards played, 5 & 3
// gives 1, East.
player position::to_move() const { return static_cast<player>((trick_leader_ + n_played_) & 3); }

// Counts the leader's cards, because the leader is the first to be one short in an open trick.
// That trick is added back: five cards left after leading make six tricks, the current one
// included.
int position::tricks_left() const {
    int cards = 0;
    for (int s = 0; s < 4; s++) cards += __builtin_popcount(holding_[trick_leader_][s]);
    return cards + (n_played_ > 0 ? 1 : 0);
}

// Lists suits from spades to clubs and each from the highest card down. When nothing is left to
// play the list is empty.
std::vector<card> position::legal_cards() const {
    const std::uint16_t* held = holding_[static_cast<int>(to_move())];
    int led = n_played_ > 0 ? played_[0] >> 4 : -1;
    std::vector<card> cards;
    for (int suit = 0; suit < 4; suit++) {
        // Only a player who still holds the suit led is bound to it; one who is void may play from
        // every suit.
        if (led >= 0 && held[led] != 0 && suit != led) continue;
        for (int rank = 14; rank >= 2; rank--)
            if (held[suit] & (1u << rank)) cards.push_back({static_cast<strain>(suit), rank});
    }
    return cards;
}

// Every check comes before the first change, so a refused card leaves the position untouched.
void position::play(card c) {
    const std::uint16_t* held = holding_[static_cast<int>(to_move())];
    int suit = static_cast<int>(c.suit);
    // Must stay ahead of the checks below, which use the suit as an index and the rank as a shift.
    if (suit > 3 || c.rank < 2 || c.rank > 14) throw error("bad_card");
    if (tricks_left() == 0) throw error("no_cards_left");
    if (!(held[suit] & (1u << c.rank))) throw error("card_not_held");
    // The same rule as in legal_cards, so the two must change together.
    if (n_played_ > 0 && suit != played_[0] >> 4 && held[played_[0] >> 4] != 0) throw error("must_follow_suit");
    ::solver::position next = ::solver::after_card(
        engine_position(holding_, trumps_, trick_leader_, n_played_, played_, ns_tricks_won_), code_of(c));
    // From here on, held shows the holdings after the card, since it points into holding_.
    for (int p = 0; p < 4; p++)
        for (int s = 0; s < 4; s++) holding_[p][s] = next.holding[p][s];
    trick_leader_ = next.trick_leader;
    n_played_ = next.n_played;
    for (int i = 0; i < 3; i++) played_[i] = next.played[i];
    ns_tricks_won_ = next.ns_tricks_won;
}

std::vector<card> position::current_trick() const {
    std::vector<card> cards;
    // The cards come in the order played, the leader's first.
    for (int i = 0; i < n_played_; i++) cards.push_back(card_of(played_[i]));
    return cards;
}

std::string position::hand(player p) const { return hand_text(holding_[static_cast<int>(p) & 3]); }

struct solver::impl {
    explicit impl(std::size_t table_bytes) : engine(table_bytes) {}
    ::solver::engine engine;
    // Kept from table to table: its threads wait between them, and its
    // engines' pages are already the process's.
    std::unique_ptr<::solver::table_team> team;
    int team_threads = 0;

    ::solver::table_team& team_of(int threads) {
        // A team is built for one number of threads, so a different number needs a new one.
        if (team == nullptr || team_threads != threads) {
            // Lets the old team go before the new one is made, so that the two are not in memory
            // together. If making the new one throws, team stays null and the next call builds
            // again.
            team.reset();
            team = std::make_unique<::solver::table_team>(threads, ::solver::table_bytes_for_threads(threads));
            team_threads = threads;
        }
        return *team;
    }

    ::solver::position of(const position& p) {
        return engine_position(p.holding_, p.trumps_, p.trick_leader_, p.n_played_, p.played_, p.ns_tricks_won_);
    }
};

solver::solver(std::size_t table_bytes) : impl_(std::make_unique<impl>(table_bytes)) {}
// Defined here, after impl, because destroying the pointer needs the complete type; the same holds
// for the move assignment.
solver::~solver() = default;
// A solver moved from has no impl left and must be assigned to again before it solves anything.
solver::solver(solver&&) noexcept = default;
solver& solver::operator=(solver&&) noexcept = default;

int solver::tricks(const position& p) {
    // With no cards left the tricks already won are the answer, and the engine is not asked.
    if (p.tricks_left() == 0) return p.ns_tricks_won();
    return impl_->engine.ns_tricks(impl_->of(p));
}

bool solver::at_least(const position& p, int t) {
    if (p.tricks_left() == 0) return p.ns_tricks_won() >= t;
    return impl_->engine.ns_at_least(impl_->of(p), t);
}

std::vector<card_value> solver::card_values(const position& p) {
    if (p.tricks_left() == 0) return {};
    // Thirteen places are enough, as the player to move holds at most thirteen cards. The two
    // arrays run in parallel: totals[i] belongs to cards[i].
    int cards[13];
    int totals[13];
    int n = impl_->engine.card_values(impl_->of(p), cards, totals);
    std::vector<card_value> values;
    for (int i = 0; i < n; i++) values.push_back({card_of(cards[i]), totals[i]});
    return values;
}

tricks_table solver::table(const deal& d, int threads) {
    ::solver::position start = impl_->of(position(d, player::north, strain::no_trumps));
    // Zero asks for the default number of threads. One, or a negative number, then stays on this
    // solver's own engine; more go to the team, which is handed that engine too.
    if (threads == 0) threads = ::solver::table_threads();
    ::solver::deal_table t = threads <= 1 ? impl_->engine.table(start) : impl_->team_of(threads).table(impl_->engine, start);
    tricks_table result;
    for (int s = 0; s < 5; s++)
        for (int p = 0; p < 4; p++) result.tricks[s][p] = t.tricks[s][p];
    return result;
}

void solver::clear() {
    impl_->engine.clear();
    // The next table on several threads builds its team anew, even for the same number, because
    // team_of looks for a null team first.
    impl_->team.reset();
}

}  // namespace ddsolve
