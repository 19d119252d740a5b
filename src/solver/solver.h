// An exact double-dummy engine of its own: null-window searches over bit
// masks, with a transposition table of bounds at trick starts. It depends on
// nothing else in the program. Each engine owns all of its state, so threads
// run independent searches, one engine each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace solver {

// Players 0 North, 1 East, 2 South, 3 West (next = (p + 1) & 3, side = p & 1).
// Suits 0 Spades, 1 Hearts, 2 Diamonds, 3 Clubs; trumps 0..3, or no_trumps = 4.
// A card: suit * 16 + rank, rank 2 (two) .. 14 (ace).
constexpr int no_trumps = 4;
inline int make_card(int suit, int rank) { return suit * 16 + rank; }

// A position anywhere in the play: a trick start or after 1..3 cards of the
// current trick. holding[p][s] has bit r set when player p still holds rank r of
// suit s (bits 2..14); the cards already played to the current trick are NOT in it.
struct position {
    std::uint16_t holding[4][4];
    int trumps;            // 0..3 or no_trumps
    int trick_leader;      // who led (or leads) the current trick
    int n_played;          // cards of the current trick already played, 0..3
    int played[3];         // those cards, in playing order from trick_leader
    int ns_tricks_won;     // tricks North-South have already won in the play so far
};
// The player to move: (trick_leader + n_played) & 3. All four hands hold the
// same number of cards at a trick start; mid-trick the players who have
// played hold one fewer.

inline int player_to_move(const position& p) { return (p.trick_leader + p.n_played) & 3; }

// The position after the player to move plays card (one of theirs, and legal),
// the trick settled when it is the fourth.
position after_card(const position& p, int card);

// The 20 results of a deal: tricks[strain][declarer], strain 0..3 the suits and
// 4 no trumps, declarer 0..3; each the tricks of the declarer's side with the
// declarer's left-hand opponent on lead.
struct deal_table {
    int tricks[5][4];
};

// What the search counts, for measuring it.
struct search_stats {
    std::uint64_t nodes = 0;         // cards tried
    std::uint64_t probes = 0;        // null-window searches
};

// Techniques that can be turned off, to measure what each one pays.
struct search_options {
    bool partition = true;     // table entries keyed by the ranks that decided them
    bool quick_tricks = true;  // cashable tricks and sure losers as cut-offs
    bool ordering = true;      // likely best cards first
    bool fourth_hand_lookup = true;  // the fourth hand looks up its cards' next trick starts first
};

constexpr std::size_t default_table_bytes = std::size_t{256} << 20;

class searcher;
class shared_table;

class engine {  // all state of a search; one per thread; no allocation while searching
public:
    // any_processor: the search built for any processor, even where one with
    // the processor's bit instructions could run (to compare the two).
    explicit engine(std::size_t table_bytes = default_table_bytes, bool any_processor = false);
    ~engine();
    engine(const engine&) = delete;
    engine& operator=(const engine&) = delete;

    // Exact number of tricks North-South take in total: ns_tricks_won plus their
    // tricks from this position on (the current trick included), best play by all.
    int ns_tricks(const position& p);
    // Whether that total is at least t (cheaper than ns_tricks; null-window search).
    bool ns_at_least(const position& p, int t);
    // For every card the player to move may play (each card of a group of
    // equivalent cards listed), North-South's total after it, best play after.
    // Cards in order suits S H D C, ranks high to low. Returns the number written.
    int card_values(const position& p, int cards[13], int ns_totals[13]);
    // The 20 results of the deal held in p (a trick start, nothing played; its
    // trumps, leader and tricks won are ignored).
    deal_table table(const position& p);
    // Forget everything learnt (the table), e.g. between unrelated deals when
    // reuse would not be sound.
    void clear();

    // Shares bounds with the other engines of one deal's table (none for
    // nullptr); the table must outlive the sharing.
    void share(shared_table* table);

    search_options& options();
    const search_stats& stats() const;
    void reset_stats();

private:
    std::unique_ptr<searcher> state_;
};

// Threads with an engine each, kept from deal to deal, for tables spread
// over them: the calling thread's engine takes part, and threads - 1
// helpers each with an engine of helper_table_bytes. Their engines share
// what they prove near the top of the tree. One table at a time.
class table_team {
public:
    table_team(int threads, std::size_t helper_table_bytes = default_table_bytes);
    ~table_team();
    table_team(const table_team&) = delete;
    table_team& operator=(const table_team&) = delete;
    // The same results as own.table(p), whatever the number of threads.
    deal_table table(engine& own, const position& p);

private:
    struct crew;
    std::unique_ptr<crew> crew_;
};

// The 20 results of table(p) spread over threads: own takes part, and
// threads - 1 helpers each with an engine of its own of helper_table_bytes
// (their work is not counted in own's stats). The same results as
// own.table(p), whatever the number of threads.
deal_table table_on_threads(engine& own, const position& p, int threads,
                            std::size_t helper_table_bytes = default_table_bytes);
// The same on an engine made for the call, on table_threads() threads.
deal_table table_on_threads(const position& p);
// The same with own taking part, on table_threads() threads (one for a
// deal of seven cards a hand or fewer, which takes less than a millisecond).
deal_table table_on_threads(engine& own, const position& p);
// Threads for one deal's table: one per core the process may run on, no
// more than the 20 results, and no more than the memory budget holds
// engines of the least size (32 MiB); the budget is a quarter of the
// machine's memory, 2 GiB at most, and half of what the process may still
// take (its address-space and cgroup limits, the memory available).
int table_threads();
// The table of each engine when threads share that budget (the default
// size at most).
std::size_t table_bytes_for_threads(int threads);

}  // namespace solver
