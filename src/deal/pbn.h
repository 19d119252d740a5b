// Deals in Portable Bridge Notation: the Deal tag of a game, and the
// Declarer and Contract tags that give its opening leader and its trumps.
//
//   [Deal "N:AK7.QJT2..96 <east> <south> <west>"]
//
// names the first hand by its letter (N E S W), the others follow clockwise,
// each in dot notation (lower case accepted). All hands hold the same number
// of cards, 1 to 13. A game is its tag lines up to a blank line (or the next
// Deal tag, or the end of the text); its other sections (auction, play, notes)
// and every other tag are passed over; "{...}" commentary, '%' and ';' lines
// too. A tag value "#" repeats the previous game's value.
//
// Reading is a pure function of the text: no global state, any bytes in.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "deal/board.h"
#include "deal/deal.h"

// One game's deal, or one line's error.
struct pbn_item {
    int line;            // input line of the game's Deal tag, or of the bad line
    const char* error;   // nullptr for a game whose deal was read
    deal_setup deal;     // n_cards and hands; leader and trumps are left 0
    int declarer;        // 0..3 from the Declarer tag; -1 absent or empty
    int strain;          // from the Contract tag: 0..3 a suit, 4 no trumps; -1 absent or passed out
    bool bad_declarer;   // a Declarer tag that names no player
    bool bad_contract;   // a Contract tag that is no contract
    int dealer;          // 0..3 from the Dealer tag; -1 absent or empty
    bool bad_dealer;     // a Dealer tag that names no player
    bool has_vulnerable; // a Vulnerable tag that gives vul
    bool bad_vulnerable; // a Vulnerable tag that is no vulnerability
    vulnerability vul;
    int board;           // from the Board tag, 1 and up; 0 absent or no number
    int first_line;      // the game's lines, from its first tag to the last one
    int last_line;       // before the blank line (or the next Deal tag) that ends it
};

// Reads a Deal tag's value into deal (n_cards and hands only); returns a
// short reason when it is no deal, else nullptr.
const char* read_pbn_deal(std::string_view value, deal_setup* deal);

// A tag "[Name "Value"]" at the start of line split into its name and value
// (escapes \" and \\ undone), and what follows it into *rest when asked.
// False when the line starts with no well-formed tag.
bool read_pbn_tag(std::string_view line, std::string* name, std::string* value, std::string_view* rest = nullptr);

class pbn_reader {
public:
    enum class fed { taken, not_pbn };

    // One line of input (without its line end), numbered line. not_pbn for a
    // line outside any game that is no PBN: the caller reads it otherwise.
    fed feed(std::string_view text, int line);
    // The end of the input: the last game is complete.
    void finish();
    // Whether the lines fed last belong to a game not yet complete.
    bool in_game() const { return in_game_; }
    // Moves the items complete so far, in input order, to out.
    void take(std::vector<pbn_item>* out);

private:
    struct game_tags {
        std::string deal;
        std::string declarer;
        std::string contract;
        bool has_declarer = false;
        bool has_contract = false;
        std::string dealer;      // empty when absent, as are the two below
        std::string vulnerable;
        std::string board;
    };
    fed feed_line(std::string_view text, int line);
    void end_game();
    void on_tag(const std::string& name, const std::string& value, int line);

    bool in_game_ = false;
    bool in_commentary_ = false;
    int deal_line_ = 0;     // line of the current game's Deal tag, 0 when none yet
    int first_line_ = 0;    // the current game's first and last lines so far
    int last_line_ = 0;
    game_tags current_;
    game_tags previous_;    // the last complete game's values, for "#"
    std::deque<pbn_item> done_;
    std::vector<pbn_item> held_;  // errors of lines inside the current game, after it
};

// The whole text read as PBN; lines that are no PBN outside a game give the
// error "not PBN".
std::vector<pbn_item> read_pbn(std::string_view text);
