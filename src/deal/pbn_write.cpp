#include "deal/pbn_write.h"

#include "deal/pbn.h"

namespace {

struct text_line {
    std::string_view text;  // without its line end
    std::string_view end;   // "\n", "\r\n" or nothing
};

std::vector<text_line> lines_of(std::string_view text) {
    std::vector<text_line> lines;
    while (!text.empty()) {
        size_t next = text.find('\n');
        size_t length = next == std::string_view::npos ? text.size() : next;
        // A carriage return ends a line only before a line feed.
        size_t end_start = next != std::string_view::npos && length > 0 && text[length - 1] == '\r' ? length - 1 : length;
        size_t whole = next == std::string_view::npos ? text.size() : next + 1;
        lines.push_back({text.substr(0, end_start), text.substr(end_start, whole - end_start)});
        text.remove_prefix(whole);
    }
    return lines;
}

std::string tag_text(const pbn_written_tag& tag) { return "[" + tag.name + " \"" + tag.value + "\"]"; }

// The section's lines, each with its line end.
std::string section_text(const pbn_written_tag& tag, std::string_view end) {
    std::string text;
    for (const std::string& row : tag.section) {
        text += row;
        text += end;
    }
    return text;
}

struct tag_span {
    size_t start;  // the tag's bytes in its line, from '[' to ']'
    size_t end;
    std::string name;
};

// The tags at the start of a line, one after the other.
std::vector<tag_span> tags_on(std::string_view line) {
    std::vector<tag_span> spans;
    std::string name, value;
    std::string_view rest;
    for (size_t at = 0;;) {
        size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos || line[start] != '[' || !read_pbn_tag(line.substr(start), &name, &value, &rest)) break;
        size_t after = static_cast<size_t>(rest.data() - line.data());
        at = line.rfind(']', after - 1) + 1;
        spans.push_back({start, at, name});
    }
    return spans;
}

bool starts_section_end(std::string_view text) {
    size_t at = text.find_first_not_of(" \t\r");
    return at == std::string_view::npos || text[at] == '[' || text[at] == '{' || text[at] == '%';
}

// As the reader counts blanks.
bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r") == std::string_view::npos; }

struct line_rewrite {
    std::string text;
    bool changed = false;
    bool repeat_dropped = false;
    const pbn_written_tag* section = nullptr;  // a tag set on the line whose section follows it
    bool old_section = false;          // the lines after it are the old section of one
};

// A line with the tags set: each tag's bytes give way to the new ones, a
// repeat of a tag set already goes unless keep_repeats.
line_rewrite rewrite_line(std::string_view line, const std::vector<pbn_written_tag>& tags, std::vector<bool>* set, bool keep_repeats) {
    line_rewrite result;
    size_t copied = 0;
    for (const tag_span& span : tags_on(line)) {
        size_t t = 0;
        while (t < tags.size() && tags[t].name != span.name) t++;
        if (t == tags.size() || ((*set)[t] && keep_repeats)) continue;
        result.old_section = result.old_section || !tags[t].section.empty();
        result.text += line.substr(copied, span.start - copied);
        if ((*set)[t]) result.repeat_dropped = true;
        else result.text += tag_text(tags[t]);
        if (!(*set)[t] && !tags[t].section.empty()) result.section = &tags[t];
        (*set)[t] = true;
        copied = span.end;
        result.changed = true;
    }
    result.text += line.substr(copied);
    return result;
}

}  // namespace

std::string set_pbn_tags(std::string_view game, const std::vector<pbn_written_tag>& tags) {
    std::vector<text_line> lines = lines_of(game);
    // New lines end as the first line, or as a carriage return there would
    // make them end.
    std::string_view end = "\n";
    if (!lines.empty()) end = !lines[0].end.empty() ? lines[0].end : lines[0].text.ends_with('\r') ? "\r\n" : "\n";
    // A line end after the last line where it has none.
    auto end_last_line = [&end](std::string* written) { *written += written->ends_with('\r') ? "\n" : end; };
    std::vector<bool> set(tags.size(), false);
    std::string text;
    for (size_t k = 0; k < lines.size(); k++) {
        std::vector<bool> before = set;
        line_rewrite line = rewrite_line(lines[k].text, tags, &set, false);
        // A repeat goes only with its line, and only where what follows
        // would not join the section of the tag before it: else it stays.
        bool next_joins = !line.old_section && k + 1 < lines.size() && !starts_section_end(lines[k + 1].text);
        if (line.repeat_dropped && (!is_blank(line.text) || next_joins)) {
            set = before;
            line = rewrite_line(lines[k].text, tags, &set, true);
        }
        if (!line.changed || !is_blank(line.text)) {
            text += line.text;
            if (line.section != nullptr && lines[k].end.empty()) end_last_line(&text);
            else text += lines[k].end;
        }
        if (line.section != nullptr) text += section_text(*line.section, end);
        if (line.old_section)
            while (k + 1 < lines.size() && !starts_section_end(lines[k + 1].text)) k++;
    }
    bool ended = text.empty() || text.back() == '\n';
    for (size_t t = 0; t < tags.size(); t++) {
        if (set[t]) continue;
        if (!ended) end_last_line(&text);
        text += tag_text(tags[t]);
        text += end;
        text += section_text(tags[t], end);
        ended = true;
    }
    return text;
}

std::vector<pbn_written_tag> result_tags(const int (&tricks)[5][4], const par_result& par) {
    static const int declarers[] = {0, 2, 1, 3};  // N S E W
    static const int strains[] = {4, 0, 1, 2, 3};  // NT S H D C
    static const char* const strain_names[] = {"S", "H", "D", "C", "NT"};
    pbn_written_tag digits{"DoubleDummyTricks", "", {}};
    pbn_written_tag table{"OptimumResultTable", "Declarer;Denomination\\2R;Result\\2R", {}};
    for (int declarer : declarers)
        for (int strain : strains) {
            int taken = tricks[strain][declarer];
            digits.value.push_back("0123456789abcd"[taken]);
            table.section.push_back(std::string(1, "NESW"[declarer]) + " " + strain_names[strain] + " " + std::to_string(taken));
        }
    pbn_written_tag score{"OptimumScore", "NS " + std::to_string(par.score), {}};
    pbn_written_tag contracts{"ParContract", par_contracts_text(par, ' ', "; "), {}};
    return {digits, table, score, contracts};
}
