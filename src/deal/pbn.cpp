/*
 * Reads PBN text line by line into items, which stand for games or faulty lines. feed_line sorts a
 * line into commentary, tags or a passed-over section; read_tags and scan_tag take tags apart, and
 * on_tag gathers them until end_game turns them into an item with its deal, declarer and strain.
 * Faults met within a game wait in held_ and join it in done_, from which take hands them out.
 * State such as partial_ and commentary_line_ carries over between lines, so lines must be fed in
 * order and finish called after the last.
 */
#include "deal/pbn.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "deal/hand_text.h"

static bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

static std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

static char upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// 0 North .. 3 West for a player letter, either case; -1 for anything else.
static int player_of(char letter) {
    switch (upper(letter)) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    default: return -1;
    }
}

static const pbn_tag* find_tag(const std::vector<pbn_tag>& tags, std::string_view name) {
    auto at = std::find_if(tags.begin(), tags.end(), [name](const pbn_tag& tag) { return tag.name == name; });
    return at == tags.end() ? nullptr : &*at;
}

const std::string* pbn_item::tag(std::string_view name) const {
    const pbn_tag* found = find_tag(tags, name);
    return found == nullptr ? nullptr : &found->value;
}

// The one hand given as "-": the cards of the pack the other three do not
// hold, which is a hand only when they hold 13 each.
static const char* fill_missing_hand(int player, const bool used[64], deal_setup* deal) {
    // With n_cards at 13 the others have marked 39 different cards in used, so exactly 13 codes
    // are left and k stays within the player's slots.
    if (deal->n_cards != 13) return "missing_hand_needs_full_deal";
    int k = 0;
    for (int x = 1; x < 64; x++)
        if (x % 16 >= 1 && x % 16 <= 13 && !used[x]) deal->hands[13 * player + k++] = static_cast<signed char>(x);
    return nullptr;
}

// used is shared by the calls of read_hand_text, which is how a card given to two players is
// found. Only hands and n_cards are written, and they may be half filled when a reason comes back.
const char* read_pbn_deal(std::string_view value, deal_setup* deal, int* card) {
    value = trimmed(value);
    if (value.size() < 2 || player_of(value[0]) < 0 || value[1] != ':') return "deal_needs_first_hand";
    int first = player_of(value[0]);
    value.remove_prefix(2);
    bool used[64] = {};
    std::memset(deal->hands, 0, sizeof deal->hands);
    deal->n_cards = -1;
    int missing = -1;
    for (int k = 0; k < 4; k++) {
        while (!value.empty() && is_blank(value.front())) value.remove_prefix(1);
        if (value.empty()) return "deal_needs_four_hands";
        size_t end = 0;
        while (end < value.size() && !is_blank(value[end])) end++;
        std::string_view hand = value.substr(0, end);
        value.remove_prefix(end);
        // Hands follow clockwise from the named one: after "E:" the fourth hand is (1 + 3) & 3 =
        // 0, North.
        int p = (first + k) & 3;
        if (hand == "-") {
            if (missing >= 0) return "hands_missing";
            missing = p;
            continue;
        }
        int count = 0;
        const char* reason = read_hand_text(hand, &deal->hands[13 * p], used, &count, card);
        if (reason == nullptr && count > 13) reason = "hand_holds_more_than_13_cards";
        if (reason == nullptr && deal->n_cards >= 0 && count != deal->n_cards) reason = "hands_of_different_lengths";
        if (reason != nullptr) return reason;
        deal->n_cards = count;
    }
    if (!trimmed(value).empty()) return "deal_has_more_than_four_hands";
    if (missing >= 0) {
        if (const char* reason = fill_missing_hand(missing, used, deal)) return reason;
    }
    if (deal->n_cards == 0) return "no_cards";
    return nullptr;
}

namespace {

enum class tag_scan { ok, incomplete, bad };

// A tag at the start of line; incomplete where the line ends inside a tag
// that is well-formed so far, as when it goes on to the next line.
tag_scan scan_tag(std::string_view line, std::string* name, std::string* value, std::string_view* rest) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[') return tag_scan::bad;
    size_t at = 1;
    auto skip_blanks = [&line, &at] {
        while (at < line.size() && is_blank(line[at])) at++;
    };
    skip_blanks();
    name->clear();
    while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_'))
        name->push_back(line[at++]);
    skip_blanks();
    if (at == line.size()) return tag_scan::incomplete;
    if (name->empty() || line[at] != '"') return tag_scan::bad;
    at++;
    value->clear();
    for (;; at++) {
        if (at == line.size()) return tag_scan::incomplete;
        if (line[at] == '"') break;
        // A backslash is dropped only before a quote or another backslash; before anything else it
        // stays in the value.
        if (line[at] == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\')) at++;
        value->push_back(line[at]);
    }
    at++;
    skip_blanks();
    if (at == line.size()) return tag_scan::incomplete;
    if (line[at] != ']') return tag_scan::bad;
    if (rest != nullptr) *rest = trimmed(line.substr(at + 1));
    return tag_scan::ok;
}

// The Declarer tag's player: '^' marks an irregular declarer and is passed over.
pbn_value declarer_of(const std::string* tag, int* declarer) {
    *declarer = -1;
    if (tag == nullptr) return pbn_value::absent;
    std::string_view value = trimmed(*tag);
    if (value.empty()) return pbn_value::empty;
    if (value == "?") return pbn_value::unknown;
    if (value.front() == '^') value.remove_prefix(1);
    if (value.size() != 1 || player_of(value[0]) < 0) return pbn_value::bad;
    *declarer = player_of(value[0]);
    return pbn_value::given;
}

// The Contract tag's strain: a level 1 to 7 (an end position's contract may
// have none), then S H D C, or NT or N for no trumps, then nothing, X or XX.
pbn_value strain_of(const std::string* tag, int* strain) {
    *strain = -1;
    if (tag == nullptr) return pbn_value::absent;
    std::string text;
    for (char ch : trimmed(*tag)) text.push_back(upper(ch));
    if (text.empty()) return pbn_value::empty;
    if (text == "?") return pbn_value::unknown;
    if (text == "PASS") return pbn_value::passed_out;
    std::string_view rest = text;
    if (rest.front() >= '1' && rest.front() <= '7') rest.remove_prefix(1);
    int found = -1;
    // NT goes before the single letters, since N alone would match and leave a T that the doubling
    // check refuses. "3NTX" has lost its 3 by now, gives 4 here and leaves X.
    if (rest.substr(0, 2) == "NT") {
        found = 4;
        rest.remove_prefix(2);
    } else if (!rest.empty() && rest.front() != '\0' && std::strchr("SHDCN", rest.front()) != nullptr) {
        found = static_cast<int>(std::strchr("SHDCN", rest.front()) - "SHDCN");
        rest.remove_prefix(1);
    }
    if (found < 0 || (!rest.empty() && rest != "X" && rest != "XX")) return pbn_value::bad;
    *strain = found;
    return pbn_value::given;
}

// Whether text opens a commentary it does not close; a ';' outside one
// makes the rest of the line a comment, inside one it starts none.
bool opens_commentary(std::string_view text) {
    bool open = false;
    for (size_t at = 0; at < text.size() && (text[at] != ';' || open); at++) {
        if (text[at] == '{') open = true;
        if (text[at] == '}') open = false;
    }
    return open;
}

pbn_item line_error(int line, const char* reason) {
    pbn_item item{};
    item.line = line;
    item.error = reason;
    // Zero would mean North and Spades, so both start at -1 until declarer_of and strain_of say
    // otherwise.
    item.declarer = item.strain = -1;
    item.declarer_is = item.contract_is = pbn_value::absent;
    return item;
}

}  // namespace

bool read_pbn_tag(std::string_view line, std::string* name, std::string* value, std::string_view* rest) {
    return scan_tag(line, name, value, rest) == tag_scan::ok;
}

void pbn_reader::bad_line(int line, const char* reason) {
    // held_ is bounded: when it is full the game is ended early, which empties it. in_game is
    // asked again below because end_game may just have changed the answer.
    if (in_game() && static_cast<int>(held_.size()) == pbn_most_held_errors) end_game();
    if (in_game()) held_.push_back(line_error(line, reason));
    else done_.push_back(line_error(line, reason));
}

void pbn_reader::on_tag(std::string name, std::string value, int line) {
    // A second Deal or Board starts a new game even without a blank line between; any other
    // repeated tag is dropped below and the first value stays.
    if (in_game() && (name == "Deal" || name == "Board") && find_tag(tags_, name) != nullptr) end_game();
    if (!in_game()) game_line_ = line;
    if (find_tag(tags_, name) != nullptr) return;
    if (static_cast<int>(tags_.size()) == pbn_most_tags) {
        too_many_tags_ = true;
        return;
    }
    // A value of "#" repeats that of the same tag in the game before; with no such tag it stays
    // "#".
    if (value == "#") {
        if (const pbn_tag* before = find_tag(previous_, name)) value = before->value;
    }
    tags_.push_back({std::move(name), std::move(value), line});
}

void pbn_reader::end_game() {
    pbn_item item = line_error(game_line_, nullptr);
    item.tags = std::move(tags_);
    item.first_line = game_line_;
    item.last_line = last_line_;
    item.declarer_is = declarer_of(item.tag("Declarer"), &item.declarer);
    item.contract_is = strain_of(item.tag("Contract"), &item.strain);
    const pbn_tag* deal = find_tag(item.tags, "Deal");
    // Without a Deal tag to point at, the item keeps the game's first line; otherwise it moves to
    // that tag's line, where a reason from read_pbn_deal belongs.
    if (too_many_tags_) item.error = "too_many_tags";
    else if (deal == nullptr) item.error = "no_deal_tag";
    else {
        item.line = deal->line;
        item.error = read_pbn_deal(deal->value, &item.deal, &item.card);
    }
    // Must come before item is moved below. The tags already have their "#" replaced, so a value
    // passes down a run of games that each repeat it.
    previous_ = item.tags;
    std::vector<pbn_item> game = std::move(held_);
    held_.clear();
    game.push_back(std::move(item));
    // Faults on lines before the Deal tag come out ahead of the game and later ones behind it; on
    // an equal line the stable sort keeps the fault first, as the game was pushed last.
    std::stable_sort(game.begin(), game.end(), [](const pbn_item& a, const pbn_item& b) { return a.line < b.line; });
    for (pbn_item& one : game) done_.push_back(std::move(one));
    tags_.clear();
    too_many_tags_ = false;
    game_line_ = 0;
}

// Tags and closed commentary, one after the other; what follows the last one
// is passed over like a section. A tag the text leaves open waits for the
// next line.
void pbn_reader::read_tags(std::string_view text, int line) {
    std::string name, value;
    while (!text.empty() && (text.front() == '[' || text.front() == '{')) {
        if (text.front() == '{') {
            size_t close = text.find('}');
            if (close == std::string_view::npos) break;
            text = trimmed(text.substr(close + 1));
            continue;
        }
        seen_tag_ = true;
        // text serves as both input and rest: scan_tag has its own copy of the view and writes
        // rest only on ok, so after incomplete text still begins at the '[' that partial_ must
        // keep.
        switch (scan_tag(text, &name, &value, &text)) {
        case tag_scan::ok: on_tag(std::move(name), std::move(value), line); continue;
        case tag_scan::incomplete:
            partial_ = text;
            partial_line_ = line;
            return;
        case tag_scan::bad: bad_line(line, "bad_pbn_tag"); return;
        }
    }
    if (opens_commentary(text)) commentary_line_ = line;
}

pbn_reader::fed pbn_reader::feed(std::string_view text, int line) {
    fed result = feed_line(text, line);
    // Set after the line is handled, so that a game ended by this line, as by a new Deal tag,
    // keeps the line before as its last.
    if (in_game()) last_line_ = line;
    return result;
}

pbn_reader::fed pbn_reader::feed_line(std::string_view text, int line) {
    bool closed_commentary = false;
    // Inside a commentary nothing counts but '}', not even a blank line, which would otherwise end
    // the game.
    if (commentary_line_ != 0) {
        size_t close = text.find('}');
        if (close == std::string_view::npos) return fed::taken;
        commentary_line_ = 0;
        closed_commentary = true;
        text.remove_prefix(close + 1);
    }
    text = trimmed(text);
    if (!partial_.empty()) {
        // The tag left open on the line before, closed on this one, or else
        // a bad tag on that line and this one read on its own.
        const std::string joined = partial_ + ' ' + std::string(text);
        // joined is a separate string because rest points into it while read_tags may fill
        // partial_ anew.
        partial_.clear();
        std::string name, value;
        std::string_view rest;
        if (!text.empty() && scan_tag(joined, &name, &value, &rest) == tag_scan::ok) {
            on_tag(std::move(name), std::move(value), partial_line_);
            read_tags(rest, line);
            return fed::taken;
        }
        // A tag gets one more line and no further: one still open in joined is refused here, and
        // this line then goes through the checks below by itself.
        bad_line(partial_line_, "bad_pbn_tag");
    }
    if (text.empty()) {
        // A line that only closes a commentary is no blank line.
        if (in_game() && !closed_commentary) end_game();
        return fed::taken;
    }
    if (text.front() == '%' || text.front() == ';') return fed::taken;
    if (text.front() == '[' || text.front() == '{') {
        read_tags(text, line);
        return fed::taken;
    }
    if (in_game() || seen_tag_ || closed_commentary) {
        // A section of a game (auction, play, notes), or a line after one:
        // passed over, up to the end of any commentary it opens.
        if (opens_commentary(text)) commentary_line_ = line;
        return fed::taken;
    }
    // Before any tag is seen, other text is not taken, so the caller decides what it is; read_pbn
    // makes it an error.
    return fed::not_pbn;
}

void pbn_reader::refuse(int line, const char* reason) {
    // A tag still waiting is reported first, since its line lies before this one and its other
    // half can no longer follow.
    if (!partial_.empty()) {
        partial_.clear();
        bad_line(partial_line_, "bad_pbn_tag");
    }
    bad_line(line, reason);
    if (in_game()) last_line_ = line;
}

// Without this call a last game with no blank line after it would stay in the reader.
void pbn_reader::finish() {
    if (!partial_.empty()) {
        partial_.clear();
        bad_line(partial_line_, "bad_pbn_tag");
    }
    if (in_game()) end_game();
}

void pbn_reader::take(std::vector<pbn_item>* out) {
    while (!done_.empty()) {
        out->push_back(std::move(done_.front()));
        done_.pop_front();
    }
}

std::vector<pbn_item> read_pbn(std::string_view text) {
    pbn_reader reader;
    std::vector<pbn_item> items;
    int line = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view one = text.substr(0, end);
        line++;
        if (reader.feed(one, line) == pbn_reader::fed::not_pbn && !trimmed(one).empty()) {
            // Finished items are taken first, so that this error stands behind them.
            reader.take(&items);
            items.push_back(line_error(line, "not_pbn"));
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    reader.finish();
    reader.take(&items);
    return items;
}
