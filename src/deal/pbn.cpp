#include "deal/pbn.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "deal/board.h"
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

const char* read_pbn_deal(std::string_view value, deal_setup* deal) {
    value = trimmed(value);
    if (value.size() < 2 || player_of(value[0]) < 0 || value[1] != ':') return "Deal needs a first hand N: E: S: or W:";
    int first = player_of(value[0]);
    value.remove_prefix(2);
    bool used[64] = {};
    std::memset(deal->hands, 0, sizeof deal->hands);
    deal->n_cards = 0;
    for (int k = 0; k < 4; k++) {
        while (!value.empty() && is_blank(value.front())) value.remove_prefix(1);
        if (value.empty()) return "Deal needs four hands";
        size_t end = 0;
        while (end < value.size() && !is_blank(value[end])) end++;
        int p = (first + k) & 3;
        int count = 0;
        const char* reason = read_hand_text(value.substr(0, end), &deal->hands[13 * p], used, &count);
        if (reason == nullptr && count > 13) reason = "a hand holds more than 13 cards";
        if (reason == nullptr && k > 0 && count != deal->n_cards) reason = "hands of different lengths";
        if (reason != nullptr) return reason;
        deal->n_cards = count;
        value.remove_prefix(end);
    }
    if (!trimmed(value).empty()) return "Deal has more than four hands";
    if (deal->n_cards == 0) return "no cards";
    return nullptr;
}

bool read_pbn_tag(std::string_view line, std::string* name, std::string* value, std::string_view* rest) {
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[') return false;
    size_t at = 1;
    name->clear();
    while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_'))
        name->push_back(line[at++]);
    if (name->empty()) return false;
    while (at < line.size() && is_blank(line[at])) at++;
    if (at == line.size() || line[at] != '"') return false;
    at++;
    value->clear();
    for (;; at++) {
        if (at == line.size()) return false;
        if (line[at] == '"') break;
        if (line[at] == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\')) at++;
        value->push_back(line[at]);
    }
    at++;
    while (at < line.size() && is_blank(line[at])) at++;
    if (at == line.size() || line[at] != ']') return false;
    if (rest != nullptr) *rest = trimmed(line.substr(at + 1));
    return true;
}

// The Declarer tag's player: '^' marks an irregular declarer and is passed over.
static int declarer_of(std::string_view value, bool* bad) {
    value = trimmed(value);
    if (!value.empty() && value.front() == '^') value.remove_prefix(1);
    *bad = false;
    if (value.empty()) return -1;
    if (value.size() == 1 && player_of(value[0]) >= 0) return player_of(value[0]);
    *bad = true;
    return -1;
}

// The Contract tag's strain: a level 1 to 7, then S H D C or NT, then
// nothing, X or XX; "Pass" or empty for a game passed out.
static int strain_of(std::string_view value, bool* bad) {
    value = trimmed(value);
    *bad = false;
    std::string text;
    for (char ch : value) text.push_back(upper(ch));
    if (text.empty() || text == "PASS") return -1;
    *bad = true;
    if (text[0] < '1' || text[0] > '7' || text.size() < 2) return -1;
    std::string_view rest = std::string_view(text).substr(1);
    int strain = -1;
    if (rest.substr(0, 2) == "NT") {
        strain = 4;
        rest.remove_prefix(2);
    } else {
        const char* at = rest[0] == '\0' ? nullptr : std::strchr("SHDC", rest[0]);
        if (at == nullptr) return -1;
        strain = static_cast<int>(at - "SHDC");
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest != "X" && rest != "XX") return -1;
    *bad = false;
    return strain;
}

// Whether text opens a commentary it does not close; a ';' outside one
// makes the rest of the line a comment, inside one it starts none.
static bool opens_commentary(std::string_view text) {
    bool open = false;
    for (size_t at = 0; at < text.size() && (text[at] != ';' || open); at++) {
        if (text[at] == '{') open = true;
        if (text[at] == '}') open = false;
    }
    return open;
}

void pbn_reader::on_tag(const std::string& name, const std::string& value, int line) {
    if (name == "Deal") {
        if (deal_line_ != 0) end_game();
        if (!in_game_) first_line_ = line;
        in_game_ = true;
        deal_line_ = line;
        current_.deal = value == "#" ? previous_.deal : value;
    } else if (name == "Declarer") {
        current_.declarer = value == "#" ? previous_.declarer : value;
        current_.has_declarer = value != "#" || previous_.has_declarer;
    } else if (name == "Contract") {
        current_.contract = value == "#" ? previous_.contract : value;
        current_.has_contract = value != "#" || previous_.has_contract;
    } else if (name == "Dealer") {
        current_.dealer = value == "#" ? previous_.dealer : value;
    } else if (name == "Vulnerable") {
        current_.vulnerable = value == "#" ? previous_.vulnerable : value;
    } else if (name == "Board") {
        current_.board = value == "#" ? previous_.board : value;
    }
}

// The Dealer, Vulnerable and Board tags of a game.
static void read_board_tags(const std::string& dealer, const std::string& vulnerable, const std::string& board, pbn_item* item) {
    item->dealer = trimmed(dealer).empty() ? -1 : player_of_text(trimmed(dealer));
    item->bad_dealer = !trimmed(dealer).empty() && item->dealer < 0;
    item->has_vulnerable = vulnerability_of_text(trimmed(vulnerable), &item->vul);
    item->bad_vulnerable = !trimmed(vulnerable).empty() && !item->has_vulnerable;
    item->board = 0;
    std::string_view number = trimmed(board);
    if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string_view::npos) return;
    item->board = std::stoi(std::string(number));
}

void pbn_reader::end_game() {
    std::vector<pbn_item> game = std::move(held_);
    held_.clear();
    if (deal_line_ != 0) {
        pbn_item item{};
        item.line = deal_line_;
        item.error = read_pbn_deal(current_.deal, &item.deal);
        item.declarer = current_.has_declarer ? declarer_of(current_.declarer, &item.bad_declarer) : -1;
        item.strain = current_.has_contract ? strain_of(current_.contract, &item.bad_contract) : -1;
        read_board_tags(current_.dealer, current_.vulnerable, current_.board, &item);
        item.first_line = first_line_;
        item.last_line = last_line_;
        game.push_back(item);
        previous_ = current_;
    }
    std::stable_sort(game.begin(), game.end(), [](const pbn_item& a, const pbn_item& b) { return a.line < b.line; });
    for (const pbn_item& item : game) done_.push_back(item);
    current_ = game_tags{};
    deal_line_ = 0;
    in_game_ = false;
}

pbn_reader::fed pbn_reader::feed(std::string_view text, int line) {
    fed result = feed_line(text, line);
    if (in_game_) last_line_ = line;
    return result;
}

pbn_reader::fed pbn_reader::feed_line(std::string_view text, int line) {
    if (in_commentary_) {
        size_t close = text.find('}');
        if (close == std::string_view::npos) return fed::taken;
        in_commentary_ = false;
        text.remove_prefix(close + 1);
        // The line that closes a commentary is no blank line, even with
        // nothing after it.
        if (trimmed(text).empty()) return fed::taken;
    }
    text = trimmed(text);
    if (text.empty()) {
        if (in_game_) end_game();
        return fed::taken;
    }
    if (text.front() == '%' || text.front() == ';') return fed::taken;
    if (text.front() == '[') {
        // One tag or more on the line, closed commentary between them; what
        // follows the last one is passed over like a section.
        std::string name, value;
        std::string_view rest = text;
        while (!rest.empty() && (rest.front() == '[' || rest.front() == '{')) {
            if (rest.front() == '{') {
                size_t close = rest.find('}');
                if (close == std::string_view::npos) break;
                rest = trimmed(rest.substr(close + 1));
                continue;
            }
            if (!read_pbn_tag(rest, &name, &value, &rest)) {
                pbn_item bad{};
                bad.line = line;
                bad.error = "bad PBN tag";
                bad.declarer = bad.strain = bad.dealer = -1;
                bad.first_line = bad.last_line = line;
                if (in_game_) held_.push_back(bad);
                else done_.push_back(bad);
                return fed::taken;
            }
            if (!in_game_) first_line_ = line;
            in_game_ = true;
            on_tag(name, value, line);
        }
        in_commentary_ = opens_commentary(rest);
        return fed::taken;
    }
    if (text.front() == '{' || in_game_) {
        // Commentary, or a section of the game (auction, play, notes): passed
        // over, up to the end of any commentary it opens.
        in_commentary_ = opens_commentary(text);
        return fed::taken;
    }
    return fed::not_pbn;
}

void pbn_reader::finish() {
    in_commentary_ = false;
    if (in_game_) end_game();
}

void pbn_reader::take(std::vector<pbn_item>* out) {
    while (!done_.empty()) {
        out->push_back(done_.front());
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
            reader.take(&items);
            pbn_item other{};
            other.line = line;
            other.error = "not PBN";
            other.declarer = other.strain = other.dealer = -1;
            other.first_line = other.last_line = line;
            items.push_back(other);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    reader.finish();
    reader.take(&items);
    return items;
}
