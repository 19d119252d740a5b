// The PBN reader of ddsolve, fed line by line as ddsolve feeds it (a line
// with a NUL byte refused): every item is an error with a reason of one word
// on a line of the input, or a valid deal that, written back as a Deal tag,
// reads the same; items come in input order, a game keeps its tags once
// each, no line after a game is handed back as no PBN, and the same text read
// again gives the same items. The tag and Deal value readers on their own,
// on the whole input and on each line. ddsolve's input of the same lines:
// jobs in line order, each a valid deal or an error line of one-word values.
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "deal/pbn.h"
#include "fuzz_support.h"
#include "program/batch_input.h"

namespace {

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

const char other[] = "not_pbn";
const char refused[] = "nul_byte";

// The items of the lines, taken after every line; a line that is no PBN
// stands for the caller's own item, an error on that line. unclosed gets the
// line of a commentary never closed.
std::vector<pbn_item> read_by_lines(const std::vector<std::string_view>& lines, int* unclosed = nullptr) {
    pbn_reader reader;
    std::vector<pbn_item> items;
    for (size_t k = 0; k < lines.size(); k++) {
        int line = static_cast<int>(k) + 1;
        if (lines[k].find('\0') != std::string_view::npos) {
            reader.refuse(line, refused);
            reader.take(&items);
            continue;
        }
        pbn_reader::fed fed = reader.feed(lines[k], line);
        reader.take(&items);
        if (fed == pbn_reader::fed::not_pbn) {
            pbn_item item{};
            item.line = line;
            item.error = other;
            item.declarer = item.strain = -1;
            item.declarer_is = item.contract_is = pbn_value::absent;
            items.push_back(item);
        }
    }
    reader.finish();
    reader.take(&items);
    if (unclosed != nullptr) *unclosed = reader.unclosed_commentary();
    return items;
}

std::string as_deal_value(const deal_setup& deal) {
    std::string value = "N:";
    for (int p = 0; p < 4; p++) {
        if (p > 0) value += ' ';
        for (int suit = 0; suit < 4; suit++) {
            if (suit > 0) value += '.';
            for (int k = 0; k < deal.n_cards; k++) {
                int x = deal.hands[13 * p + k];
                if (x / 16 == suit) value += sy[x];
            }
        }
    }
    return value;
}

bool same_deal(const deal_setup& a, const deal_setup& b) {
    return a.n_cards == b.n_cards && std::memcmp(a.hands, b.hands, sizeof a.hands) == 0;
}

// The same, b's lines shift lines later.
bool same_item(const pbn_item& a, const pbn_item& b, int shift = 0) {
    if (a.line + shift != b.line || (a.error == nullptr) != (b.error == nullptr) || a.card != b.card) return false;
    if (a.tags.size() != b.tags.size()) return false;
    for (size_t k = 0; k < a.tags.size(); k++)
        if (a.tags[k].name != b.tags[k].name || a.tags[k].value != b.tags[k].value ||
            a.tags[k].line + shift != b.tags[k].line)
            return false;
    if (a.declarer != b.declarer || a.strain != b.strain || a.declarer_is != b.declarer_is ||
        a.contract_is != b.contract_is)
        return false;
    if (a.error != nullptr) return std::strcmp(a.error, b.error) == 0;
    return same_deal(a.deal, b.deal);
}

bool is_reason(const char* reason) {
    if (reason == nullptr || reason[0] == '\0' || std::strlen(reason) > 40) return false;
    for (const char* p = reason; *p != '\0'; p++)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_')) return false;
    return true;
}

bool is_tag_name(const std::string& name) {
    if (name.empty()) return false;
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            return false;
    return true;
}

// A game's tags: well-named, each name once, in line order, within the bound.
void check_tags(const pbn_item& item) {
    fuzz::require(static_cast<int>(item.tags.size()) <= pbn_most_tags, "a game keeps more tags than its bound");
    std::set<std::string> names;
    int last = 0;
    for (const pbn_tag& tag : item.tags) {
        fuzz::require(is_tag_name(tag.name), "a kept tag with a bad name");
        fuzz::require(names.insert(tag.name).second, "a game keeps a tag twice");
        fuzz::require(tag.line >= last, "a game's tags out of line order");
        last = tag.line;
    }
    if (item.error != nullptr && std::strcmp(item.error, "no_deal_tag") == 0)
        fuzz::require(!item.tags.empty() && item.tag("Deal") == nullptr, "no_deal_tag for a game with a Deal tag, or no game");
    if (item.error == nullptr) fuzz::require(item.tag("Deal") != nullptr, "a game read without a Deal tag");
    fuzz::require((item.declarer_is == pbn_value::given) == (item.declarer >= 0), "a declarer given without its player");
    fuzz::require((item.contract_is == pbn_value::given) == (item.strain >= 0), "a contract given without its strain");
}

// A valid deal reads back the same from its own Deal value, alone and as the
// one game of a text.
void check_read_back(const deal_setup& deal) {
    const std::string value = as_deal_value(deal);
    deal_setup again{};
    fuzz::require(read_pbn_deal(value, &again) == nullptr, "a deal written back as a Deal value is refused");
    fuzz::require(same_deal(deal, again), "a deal written back as a Deal value reads otherwise");
    // A full deal with one hand left out reads the same.
    if (deal.n_cards == 13) {
        const size_t west = value.rfind(' ');
        deal_setup filled{};
        fuzz::require(read_pbn_deal(value.substr(0, west + 1) + "-", &filled) == nullptr, "a hand left out is refused");
        fuzz::require(same_deal(deal, filled), "a hand left out is filled otherwise");
    }
    pbn_reader reader;
    fuzz::require(reader.feed("[Deal \"" + value + "\"]", 1) == pbn_reader::fed::taken, "a Deal tag is no PBN");
    reader.finish();
    std::vector<pbn_item> items;
    reader.take(&items);
    fuzz::require(items.size() == 1 && items[0].error == nullptr && items[0].line == 1,
                  "a deal written back as a Deal tag is not one game");
    fuzz::require(same_deal(deal, items[0].deal), "a deal written back as a Deal tag reads otherwise");
}

void check_deal_value(std::string_view value) {
    deal_setup deal;
    std::memset(&deal, 0x5a, sizeof deal);
    int card = 0;
    const char* reason = read_pbn_deal(value, &deal, &card);
    if (reason != nullptr) {
        fuzz::require(is_reason(reason), "a refused Deal value without a reason");
        fuzz::require((card != 0) == (std::strcmp(reason, "card_twice") == 0), "a card at fault without a card twice");
        fuzz::require(card == 0 || fuzz::is_card_code(card), "a card at fault that is no card");
        return;
    }
    fuzz::require(fuzz::is_valid_deal(deal.n_cards, deal.hands), "an accepted Deal value gives an invalid deal");
    check_read_back(deal);
}

std::string escaped(const std::string& value) {
    std::string text;
    for (char ch : value) {
        if (ch == '"' || ch == '\\') text += '\\';
        text += ch;
    }
    return text;
}

// A tag read gives a name of letters, digits and '_', and what follows it;
// written back, it reads the same with nothing after it.
void check_tag(std::string_view line) {
    std::string name, value;
    std::string_view rest;
    if (!read_pbn_tag(line, &name, &value, &rest)) return;
    fuzz::require(!name.empty(), "a tag without a name");
    fuzz::require(is_tag_name(name), "a tag name with a character that is no letter, digit or '_'");
    fuzz::require(rest.size() < line.size() && rest.data() >= line.data() &&
                      rest.data() + rest.size() <= line.data() + line.size(),
                  "what follows a tag is not a part of its line");
    std::string name_again, value_again;
    std::string_view rest_again = "?";
    const std::string written = "[" + name + " \"" + escaped(value) + "\"]";
    fuzz::require(read_pbn_tag(written, &name_again, &value_again, &rest_again), "a tag written back is refused");
    fuzz::require(name_again == name && value_again == value && rest_again.empty(),
                  "a tag written back reads otherwise");
}

// ddsolve's jobs of the lines, in the mode that needs the leader and the
// trumps, from an input named so that its name needs escaping.
void check_batch_input(const std::vector<std::string_view>& lines) {
    batch_options options;
    options.mode = batch_mode::count;
    const std::string name = "in put%\t";
    batch_input input(options, &name);
    std::vector<batch_job> jobs;
    for (std::string_view line : lines) input.feed(line, &jobs);
    input.finish(&jobs);
    int last_line = 0;
    for (const batch_job& job : jobs) {
        fuzz::require(job.line >= last_line && job.line <= static_cast<int>(lines.size()), "jobs out of input order");
        last_line = job.line;
        if (job.error == nullptr) {
            fuzz::require(fuzz::is_valid_deal(job.deal.n_cards, job.deal.hands), "a job with an invalid deal");
            fuzz::require(job.deal.leader >= 0 && job.deal.leader <= 3, "a job's leader out of range");
            fuzz::require(job.deal.trumps == -1 || (job.deal.trumps >= 0 && job.deal.trumps <= 48 && job.deal.trumps % 16 == 0), "a job's trumps out of range");
            fuzz::require(job.deal.goal_ns == 0 && job.deal.goal_ew == 0, "goals kept where they are ignored");
            continue;
        }
        fuzz::require(is_reason(job.error), "a job's error without a reason of one word");
        const std::string line = error_line(job);
        const std::string expected_end = " input_file=in%20put%25%09 input_line=" + std::to_string(job.line);
        fuzz::require(line.rfind("error=" + std::string(job.error), 0) == 0 && line.size() > expected_end.size() &&
                          line.compare(line.size() - expected_end.size(), expected_end.size(), expected_end) == 0,
                      "an error line not of its form");
        fuzz::require(line.find_first_of("\t\n\r") == std::string::npos && line.find("  ") == std::string::npos,
                      "an error line whose values are not single words");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = lines_of(text);

    check_deal_value(text);
    check_tag(text);
    for (std::string_view line : lines) check_tag(line);

    int unclosed = 0;
    const std::vector<pbn_item> items = read_by_lines(lines, &unclosed);
    fuzz::require(unclosed == 0 || (unclosed <= static_cast<int>(lines.size()) &&
                                    lines[unclosed - 1].find('{') != std::string_view::npos),
                  "an unclosed commentary on a line without a '{'");
    int last_line = 0;
    int last_game = 0;
    for (const pbn_item& item : items) {
        fuzz::require(item.line >= 1 && item.line <= static_cast<int>(lines.size()), "an item on no line of the input");
        fuzz::require(item.line >= last_line, "items out of input order");
        last_line = item.line;
        check_tags(item);
        if (!item.tags.empty()) last_game = item.line;
        if (item.error == other) fuzz::require(last_game == 0, "a line after a game handed back as no PBN");
        if (item.error == refused || item.error == other) {
            fuzz::require(item.tags.empty(), "a line's error with tags");
            continue;
        }
        if (item.error != nullptr) {
            fuzz::require(is_reason(item.error), "an error without a reason");
            if (item.tags.empty())
                fuzz::require(lines[item.line - 1].find('[') != std::string_view::npos, "a bad tag on a line without '['");
            continue;
        }
        // The Deal tag may go on to the next line.
        std::string around(lines[item.line - 1]);
        if (item.line < static_cast<int>(lines.size())) around += lines[item.line];
        fuzz::require(around.find("Deal") != std::string::npos, "a game's line has no Deal tag");
        fuzz::require(fuzz::is_valid_deal(item.deal.n_cards, item.deal.hands), "a game with an invalid deal");
        fuzz::require(item.declarer >= -1 && item.declarer <= 3, "a declarer out of range");
        fuzz::require(item.strain >= -1 && item.strain <= 4, "a strain out of range");
        check_read_back(item.deal);
    }
    size_t n_refused = 0;
    for (std::string_view line : lines) n_refused += line.find('\0') != std::string_view::npos;
    size_t n_refused_items = 0;
    for (const pbn_item& item : items) n_refused_items += item.error == refused;
    fuzz::require(n_refused == n_refused_items, "a refused line without its one item");

    const std::vector<pbn_item> again = read_by_lines(lines);
    fuzz::require(again.size() == items.size(), "the same text read again gives another number of items");
    for (size_t k = 0; k < items.size(); k++)
        fuzz::require(same_item(items[k], again[k]), "the same text read again gives another item");

    // Taken once at the end instead of after every line: the same items.
    if (n_refused == 0) {
        const std::vector<pbn_item> whole = read_pbn(text);
        fuzz::require(whole.size() == items.size(), "the whole text gives another number of items than its lines");
        for (size_t k = 0; k < items.size(); k++)
            fuzz::require(same_item(items[k], whole[k]), "the whole text gives another item than its lines");
    }

    // A commentary closed on its own line before the text (the first line
    // without its braces and NUL bytes) changes nothing but the line numbers.
    std::string commentary = "{";
    for (char ch : lines.empty() ? std::string_view() : lines[0])
        if (ch != '{' && ch != '}' && ch != '\0') commentary += ch;
    commentary += '}';
    std::vector<std::string_view> after = lines;
    after.insert(after.begin(), commentary);
    int shifted_unclosed = 0;
    std::vector<pbn_item> shifted = read_by_lines(after, &shifted_unclosed);
    fuzz::require(shifted.size() == items.size(), "a commentary line before the text changes the number of items");
    for (size_t k = 0; k < items.size(); k++)
        fuzz::require(same_item(items[k], shifted[k], 1), "a commentary line before the text changes an item");
    fuzz::require(shifted_unclosed == (unclosed == 0 ? 0 : unclosed + 1), "a commentary line before the text changes the unclosed one");

    check_batch_input(lines);
    return 0;
}
