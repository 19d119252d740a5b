// ddsolve: an exact double-dummy solver for bridge, as a library.
//
//   ddsolve::deal d = ddsolve::deal::from_pbn("N:AK7.QJT2..96 ...");
//   ddsolve::solver engine;                       // one per thread
//   ddsolve::tricks_table t = engine.table(d);    // the 20 results
//   int ns = engine.tricks(ddsolve::position(d, ddsolve::player::west, ddsolve::strain::spades));
//
// Players North, East, South, West in turn (the next one clockwise is
// (p + 1) % 4); North-South is one side, East-West the other. A card is a
// suit and a rank 2..14 (Ace 14), written "SA", "HT", "C2". Every count is
// the tricks North-South take in the whole play, with best play by all four.
//
// Bad input throws ddsolve::error, whose what() is the reason as the
// ddsolve program writes it in its error lines (a word such as card_twice,
// with the card at fault after it where the program names one: "card_twice
// card=SA"). Objects of different threads
// are independent; one solver must not be used by two threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ddsolve {

// The library's version, "major.minor.patch".
const char* version();

enum class player { north, east, south, west };
// Suits in the order the hands are written; no_trumps last.
enum class strain { spades, hearts, diamonds, clubs, no_trumps };

struct card {
    strain suit;  // spades .. clubs
    int rank;     // 2 .. 14 (Ace)
    friend bool operator==(const card&, const card&) = default;
};

class error : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
    ~error() override;  // out of line: the type's identity lives in the library
};

// "SA", "ht", "D9", "C2": suit letter then rank symbol, either case.
card parse_card(std::string_view text);
std::string to_string(card c);
// 'N' 'E' 'S' 'W'; "S" "H" "D" "C" "NT" (also "N" for no trumps on reading).
char to_char(player p);
player parse_player(std::string_view text);
std::string to_string(strain s);
strain parse_strain(std::string_view text);

// Four hands of the same number of cards, 1 to 13, no card twice.
class deal {
public:
    // A PBN Deal tag's value: the first hand named by its letter, the others
    // clockwise, each in dot notation, e.g. "N:AK7.QJT2..96 ...".
    static deal from_pbn(std::string_view text);
    // Four hands in dot notation, Spades.Hearts.Diamonds.Clubs.
    static deal from_hands(std::string_view north, std::string_view east, std::string_view south,
                           std::string_view west);

    // Back to PBN, North first: "N:<north> <east> <south> <west>".
    std::string pbn() const;
    // One hand in dot notation.
    std::string hand(player p) const;
    int cards_per_hand() const { return cards_per_hand_; }
    friend bool operator==(const deal&, const deal&) = default;

private:
    friend class position;
    friend struct deal_access;
    std::uint16_t holding_[4][4] = {};  // [player][suit]: bit r for rank r
    int cards_per_hand_ = 0;
};

// The deals of a PBN file's text, one per game (its Deal tag), in order. A
// game or line that is no deal throws: its reason, then " input_line=<n>",
// as ddsolve's error line for it.
std::vector<deal> read_pbn_deals(std::string_view text);

// A point of the play: a trick start or after one to three cards of a trick.
class position {
public:
    // The deal's start, leader on lead, nothing played.
    position(const deal& d, player leader, strain trumps);

    // Plays a card of the player to move; a card the player does not hold, or
    // one that does not follow suit while the player can, throws.
    void play(card c);
    // The cards the player to move may play, suits S H D C, ranks high to low.
    std::vector<card> legal_cards() const;

    player to_move() const;
    player trick_leader() const { return static_cast<player>(trick_leader_); }
    strain trumps() const { return static_cast<strain>(trumps_); }
    // Cards of the current trick played so far, in playing order.
    std::vector<card> current_trick() const;
    int ns_tricks_won() const { return ns_tricks_won_; }
    // Tricks not yet complete, the current one included.
    int tricks_left() const;
    std::string hand(player p) const;

private:
    friend class solver;
    std::uint16_t holding_[4][4] = {};
    int trumps_ = 4;
    int trick_leader_ = 0;
    int n_played_ = 0;
    int played_[3] = {};  // as card codes: suit * 16 + rank
    int ns_tricks_won_ = 0;
};

// The 20 results of a deal: for each strain and declarer, the tricks of the
// declarer's side with the declarer's left-hand opponent on lead.
struct tricks_table {
    int tricks[5][4] = {};  // [strain][declarer]
    int operator()(strain s, player declarer) const {
        return tricks[static_cast<int>(s)][static_cast<int>(declarer)];
    }
    friend bool operator==(const tricks_table&, const tricks_table&) = default;
};

struct card_value {
    card c;
    int ns_tricks;  // North-South's total when this card is played, best play after
};

constexpr std::size_t default_table_bytes = std::size_t{256} << 20;

// The engine: all state of a search, its memory reserved once (table_bytes,
// touched only as it fills). It keeps what it learnt from deal to deal.
class solver {
public:
    explicit solver(std::size_t table_bytes = default_table_bytes);
    ~solver();
    solver(solver&&) noexcept;
    solver& operator=(solver&&) noexcept;

    // North-South's tricks in the whole play: those won so far and those
    // they take from this position on.
    int tricks(const position& p);
    // Whether that count is at least t (cheaper than tricks).
    bool at_least(const position& p, int t);
    // Each card the player to move may play, with North-South's count after it.
    std::vector<card_value> card_values(const position& p);
    // threads > 1 spreads the 20 results over that many threads (this
    // solver and helpers of their own), 0 over one per core; the results
    // are the same. The helpers, with their engines, are kept for the next
    // table until clear() or the solver's end.
    tricks_table table(const deal& d, int threads = 1);
    // Forgets what was learnt, and lets the helpers of table() go.
    void clear();

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

// The par of a deal: the contract reached when both sides bid knowing the
// table, by duplicate scoring, the dealer's side first.
enum class vulnerability { none, north_south, east_west, both };
// "None" (or "Love", "-"), "NS", "EW", "All" (or "Both"), either case.
vulnerability parse_vulnerability(std::string_view text);

struct par_contract {
    int level;              // 1 to 7
    strain denomination;
    bool doubled;           // a sacrifice, which goes down
    std::string declarers;  // "NS" or "EW" where either partner gets it, else the one player: "N" ...
    int result;             // tricks over (+) or under (-) the contract
};

struct par_result {
    int score;                            // North-South's; 0 when passed out
    std::vector<par_contract> contracts;  // every par contract, strains NT S H D C; none when passed out
};

// As ddsolve writes it: "NS:4SX-1", "E:5H=".
std::string to_string(const par_contract& c);
par_result par(const tricks_table& t, player dealer, vulnerability vul);

// Batches on threads of their own, one solver each (threads 0: one per core
// this process may use). Results in input order, the same for any number of
// threads.
std::vector<tricks_table> tables(const std::vector<deal>& deals, int threads = 0);
std::vector<int> tricks_many(const std::vector<position>& positions, int threads = 0);
// The threads that threads 0 stands for.
int default_threads();

}  // namespace ddsolve
