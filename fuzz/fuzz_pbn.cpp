// The PBN reader of ddsolve, fed line by line as ddsolve feeds it: every item
// is an error with a reason on a line of the input, or a valid deal that,
// written back as a Deal tag, reads the same; items come in input order, and
// the same text read again gives the same items. The tag and Deal value
// readers on their own, on the whole input and on each line.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "deal/pbn.h"
#include "fuzz_support.h"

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

// The items of the lines, taken after every line; a line that is no PBN
// stands for the caller's own item, an error on that line.
std::vector<pbn_item> read_by_lines(const std::vector<std::string_view>& lines) {
    static const char other[] = "not PBN";
    pbn_reader reader;
    std::vector<pbn_item> items;
    for (size_t k = 0; k < lines.size(); k++) {
        int line = static_cast<int>(k) + 1;
        pbn_reader::fed fed = reader.feed(lines[k], line);
        reader.take(&items);
        if (fed == pbn_reader::fed::not_pbn) {
            pbn_item item{};
            item.line = line;
            item.error = other;
            items.push_back(item);
        }
    }
    reader.finish();
    reader.take(&items);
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

bool same_item(const pbn_item& a, const pbn_item& b) {
    if (a.line != b.line || (a.error == nullptr) != (b.error == nullptr)) return false;
    if (a.error != nullptr) return std::strcmp(a.error, b.error) == 0;
    return same_deal(a.deal, b.deal) && a.declarer == b.declarer && a.strain == b.strain &&
           a.bad_declarer == b.bad_declarer && a.bad_contract == b.bad_contract;
}

bool is_reason(const char* reason) { return reason != nullptr && reason[0] != '\0' && std::strlen(reason) < 200; }

// A valid deal reads back the same from its own Deal value, alone and as the
// one game of a text.
void check_read_back(const deal_setup& deal) {
    const std::string value = as_deal_value(deal);
    deal_setup again{};
    fuzz::require(read_pbn_deal(value, &again) == nullptr, "a deal written back as a Deal value is refused");
    fuzz::require(same_deal(deal, again), "a deal written back as a Deal value reads otherwise");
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
    const char* reason = read_pbn_deal(value, &deal);
    if (reason != nullptr) {
        fuzz::require(is_reason(reason), "a refused Deal value without a reason");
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
    for (char ch : name)
        fuzz::require((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_',
                      "a tag name with a character that is no letter, digit or '_'");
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = lines_of(text);

    check_deal_value(text);
    check_tag(text);
    for (std::string_view line : lines) check_tag(line);

    const std::vector<pbn_item> items = read_by_lines(lines);
    int last_line = 0;
    for (const pbn_item& item : items) {
        fuzz::require(item.line >= 1 && item.line <= static_cast<int>(lines.size()), "an item on no line of the input");
        fuzz::require(item.line >= last_line, "items out of input order");
        last_line = item.line;
        if (item.error != nullptr) {
            fuzz::require(is_reason(item.error), "an error without a reason");
            continue;
        }
        fuzz::require(lines[item.line - 1].find("Deal") != std::string_view::npos, "a game's line has no Deal tag");
        fuzz::require(fuzz::is_valid_deal(item.deal.n_cards, item.deal.hands), "a game with an invalid deal");
        fuzz::require(item.declarer >= -1 && item.declarer <= 3, "a declarer out of range");
        fuzz::require(item.strain >= -1 && item.strain <= 4, "a strain out of range");
        fuzz::require(!item.bad_declarer || item.declarer == -1, "a bad Declarer tag with a declarer");
        fuzz::require(!item.bad_contract || item.strain == -1, "a bad Contract tag with a strain");
        check_read_back(item.deal);
    }

    const std::vector<pbn_item> again = read_by_lines(lines);
    fuzz::require(again.size() == items.size(), "the same text read again gives another number of items");
    for (size_t k = 0; k < items.size(); k++)
        fuzz::require(same_item(items[k], again[k]), "the same text read again gives another item");

    // Taken once at the end instead of after every line: the same items.
    const std::vector<pbn_item> whole = read_pbn(text);
    fuzz::require(whole.size() == items.size(), "the whole text gives another number of items than its lines");
    for (size_t k = 0; k < items.size(); k++)
        fuzz::require(same_item(items[k], whole[k]), "the whole text gives another item than its lines");

    // A commentary closed on its own line before the text (the first line
    // without its braces) changes nothing but the line numbers.
    std::string commentary = "{";
    for (char ch : lines.empty() ? std::string_view() : lines[0])
        if (ch != '{' && ch != '}') commentary += ch;
    commentary += '}';
    std::vector<std::string_view> after = lines;
    after.insert(after.begin(), commentary);
    std::vector<pbn_item> shifted = read_by_lines(after);
    fuzz::require(shifted.size() == items.size(), "a commentary line before the text changes the number of items");
    for (size_t k = 0; k < items.size(); k++) {
        shifted[k].line--;
        fuzz::require(same_item(items[k], shifted[k]), "a commentary line before the text changes an item");
    }
    return 0;
}
