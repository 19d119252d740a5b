// Deals in Portable Bridge Notation: the games of a PBN text, each with its
// tags, its deal from the Deal tag, and the Declarer and Contract values that
// give its opening leader and its trumps.
//
//   [Deal "N:AK7.QJT2..96 <east> <south> <west>"]
//
// names the first hand by its letter (N E S W), the others follow clockwise,
// each in dot notation (lower case, and 10 for the Ten, accepted), or "-"
// for a hand not given: where only one is, it holds the cards the other
// three do not. All hands hold the same number of cards, 1 to 13.
//
// A game is its tags up to a blank line, up to a Board or Deal tag it
// already has (the next game's), or up to the end of the text. Blanks may
// stand inside a tag's brackets, several tags may share a line, and a tag
// may go on to the next line. A tag repeated in a game counts the first time;
// a value "#" repeats the previous game's. The game's other sections
// (auction, play, notes), "{...}" commentary (over lines too, and an
// unclosed one to the end of the text), '%' and ';' lines are passed over,
// and so is every line that is no tag once the text has shown one.
//
// Reasons are one word (letters, digits, '_'). Reading is a pure function of
// the text: no global state, any bytes in.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "deal/deal.h"

struct pbn_tag {
    std::string name;
    std::string value;  // escapes \" and \\ undone; "#" replaced by the previous game's value
    int line;
};

// What a game says of its declarer, or of its contract.
enum class pbn_value {
    given,       // a player; a contract's strain
    absent,      // no such tag
    unknown,     // "?"
    empty,       // ""
    passed_out,  // Contract "Pass"
    bad,         // none of these
};

// One game, or one line's error.
struct pbn_item {
    int line;                   // of the game's Deal tag (else of its first tag), or of the bad line
    const char* error;          // nullptr for a game whose deal was read
    int card;                   // the card at fault for "card_twice", else 0
    deal_setup deal;            // n_cards and hands; leader and trumps are left 0
    int declarer;               // 0..3 where declarer_is is given, else -1
    int strain;                 // 0..3 a suit, 4 no trumps, where contract_is is given, else -1
    pbn_value declarer_is;
    pbn_value contract_is;
    std::vector<pbn_tag> tags;  // the game's tags in input order, one of each name; none for a bad line
    int first_line;             // a game's lines: from its first tag to the last one before
    int last_line;              // what ends it (a blank line, the next game); 0 for a bad line

    // The value of the game's tag of that name; nullptr when it has none.
    const std::string* tag(std::string_view name) const;
};

// Memory stays bounded whatever the text: a game keeps at most so many tags
// of different names (a game with more is an error, "too_many_tags"), and
// the errors of its lines wait for it to end up to so many (the game ends
// there).
inline constexpr int pbn_most_tags = 256;
inline constexpr int pbn_most_held_errors = 1024;

// Reads a Deal tag's value into deal (n_cards and hands only); returns a
// reason when it is no deal, else nullptr, with the card at fault in *card
// (when asked) for "card_twice".
const char* read_pbn_deal(std::string_view value, deal_setup* deal, int* card = nullptr);

// A tag "[Name "Value"]" at the start of line split into its name and value
// (escapes \" and \\ undone), and what follows it into *rest when asked.
// False when the line starts with no well-formed tag.
bool read_pbn_tag(std::string_view line, std::string* name, std::string* value, std::string_view* rest = nullptr);

class pbn_reader {
public:
    enum class fed { taken, not_pbn };

    // One line of input (without its line end), numbered line. not_pbn for a
    // line that is no PBN, outside any game, before the first tag of the
    // text: the caller reads it otherwise.
    fed feed(std::string_view text, int line);
    // A line the caller could not take (too long, no text): an error with
    // that reason on that line, in its place among the items; the reading
    // goes on as if the line were not there.
    void refuse(int line, const char* reason);
    // The end of the input: the last game is complete.
    void finish();
    // Moves the items complete so far, in input order, to out.
    void take(std::vector<pbn_item>* out);
    // After finish: the line of a commentary that was never closed, and so
    // took the rest of the text; 0 when there was none.
    int unclosed_commentary() const { return commentary_line_; }
    // Whether the lines fed last may belong to a game not yet complete.
    bool holds_game() const { return in_game() || !partial_.empty(); }

private:
    bool in_game() const { return game_line_ != 0; }
    fed feed_line(std::string_view text, int line);
    void read_tags(std::string_view text, int line);
    void on_tag(std::string name, std::string value, int line);
    void bad_line(int line, const char* reason);
    void end_game();

    bool seen_tag_ = false;
    int commentary_line_ = 0;   // where the open commentary began; 0 when none is open
    std::string partial_;       // a tag its line left open, to be closed on the next
    int partial_line_ = 0;
    int game_line_ = 0;         // the current game's first tag's line; 0 outside a game
    int last_line_ = 0;         // the last line fed while in a game
    std::vector<pbn_tag> tags_; // the current game's
    bool too_many_tags_ = false;
    std::vector<pbn_tag> previous_;  // the last complete game's, for "#"
    std::deque<pbn_item> done_;
    std::vector<pbn_item> held_;  // errors of lines inside the current game, until it ends
};

// The whole text read as PBN; lines that are no PBN outside a game give the
// error "not_pbn".
std::vector<pbn_item> read_pbn(std::string_view text);
