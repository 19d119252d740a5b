/*
 * Collects the cards of each game's Play section from PBN text fed line by line. feed takes the
 * tags off the start of a line, on_tag uses them to part games and to turn card collection on or
 * off, and on_section_text splits what remains into tokens. A game is built up in current_ until a
 * blank line, a repeated Deal or Board tag, or finish moves it to done_ for take. An open
 * commentary carries over from line to line and hides blank lines and tags until it closes.
 */
#include "deal/pbn_play.h"

#include <cstring>

#include "deal/pbn.h"

namespace {

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

char upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

int player_of(std::string_view value) {
    value = trimmed(value);
    if (value.size() != 1) return -1;
    // strchr also finds the string's closing zero, so without the test of value[0] a zero byte
    // would come out as player 4.
    const char* at = std::strchr("NESW", upper(value[0]));
    return value[0] == '\0' || at == nullptr ? -1 : static_cast<int>(at - "NESW");
}

}  // namespace

int pbn_play_card(std::string_view token) {
    if (token.size() < 2 || token.size() > 3) return -1;
    const char* suit = std::strchr("SHDC", upper(token[0]));
    if (token[0] == '\0' || suit == nullptr) return -1;
    std::string_view rank = token.substr(1);
    static const char ranks[] = "23456789TJQKA";
    int r = 0;
    if (rank == "10") {
        r = 10;
    } else if (rank.size() == 1 && rank[0] != '\0' && std::strchr(ranks, upper(rank[0])) != nullptr) {
        r = static_cast<int>(std::strchr(ranks, upper(rank[0])) - ranks) + 2;
    } else {
        return -1;
    }
    // "h7" gives 16 * 1 + 7 = 23, "D10" and "DT" both 16 * 2 + 10 = 42.
    return 16 * static_cast<int>(suit - "SHDC") + r;
}

void pbn_play_reader::on_tag(const std::string& name, const std::string& value, int line) {
    in_play_ = false;
    // A Board or Deal tag the game already has starts the next game.
    if ((name == "Deal" && current_.deal_line != 0) || (name == "Board" && has_board_)) end_game();
    // Set only after end_game, which clears it along with the other flags.
    in_game_ = true;
    if (name == "Deal") {
        current_.deal_line = line;
    } else if (name == "Board") {
        has_board_ = true;
    } else if (name == "Play") {
        current_.has_play = true;
        current_.play_leader = player_of(value);
        current_.play.clear();
        in_play_ = true;
    }
}

void pbn_play_reader::end_game() {
    // A game without a Deal tag is dropped, as it has no line to be known by.
    if (current_.deal_line != 0) done_.push_back(std::move(current_));
    current_ = pbn_play_game{};
    in_game_ = in_play_ = has_board_ = false;
}

// The tokens of section text outside commentary; a ';' comments out the
// rest of the line.
void pbn_play_reader::on_section_text(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        if (in_commentary_) {
            size_t close = text.find('}', at);
            // in_commentary_ stays set, so the next line goes on inside the commentary.
            if (close == std::string_view::npos) return;
            in_commentary_ = false;
            at = close + 1;
            continue;
        }
        char ch = text[at];
        if (is_blank(ch)) {
            at++;
            continue;
        }
        if (ch == '{') {
            in_commentary_ = true;
            at++;
            continue;
        }
        if (ch == ';') return;
        size_t end = at;
        while (end < text.size() && !is_blank(text[end]) && text[end] != '{' && text[end] != ';') end++;
        std::string_view token = text.substr(at, end - at);
        at = end;
        // Text of other sections is still scanned, since a commentary opened there must be tracked
        // too.
        if (!in_play_) continue;
        // Notes "=1=" and annotations "$2" stand alone; "!" and "?" may end a card.
        if (token.front() == '=' || token.front() == '$' || token.front() == '^') continue;
        while (!token.empty() && (token.back() == '!' || token.back() == '?')) token.remove_suffix(1);
        if (token.empty()) continue;
        std::string card;
        for (char symbol : token) card.push_back(upper(symbol));
        current_.play.push_back(card);
    }
}

void pbn_play_reader::feed(std::string_view text, int line) {
    // Trimming takes off a carriage return as well, so a blank line ending in "\r\n" still ends
    // the game.
    std::string_view rest = trimmed(text);
    if (!in_commentary_) {
        if (rest.empty()) {
            if (in_game_) end_game();
            return;
        }
        if (rest.front() == '%') return;
        std::string name, value;
        while (!rest.empty() && rest.front() == '[' && read_pbn_tag(rest, &name, &value, &rest)) {
            in_game_ = true;
            on_tag(name, value, line);
        }
    }
    on_section_text(rest);
}

void pbn_play_reader::finish() {
    in_commentary_ = false;
    if (in_game_) end_game();
}

void pbn_play_reader::take(std::vector<pbn_play_game>* out) {
    for (pbn_play_game& game : done_) out->push_back(std::move(game));
    done_.clear();
}

std::vector<pbn_play_game> read_pbn_plays(std::string_view text) {
    pbn_play_reader reader;
    std::vector<pbn_play_game> games;
    int line = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // Lines count from 1, which leaves deal_line 0 free to mean that no Deal tag was seen.
        reader.feed(text.substr(0, end), ++line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // Without this, a last game with no blank line after it would never reach done_.
    reader.finish();
    reader.take(&games);
    return games;
}
