// Shared by the search, driver and ddsolve tests: reading case lines,
// naming cards, replaying a line of play, and the position the search must
// leave as it found it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "deal/case_line.h"
#include "search/analyse.h"
#include "search/search.h"

// "SA" -> 1, "C2" -> 61; 0 for anything else.
inline int card_code(const std::string& name) {
    static const char suits[] = "SHDC";
    static const char ranks[] = "AKQJT98765432";
    if (name.size() != 2) return 0;
    const char* suit = std::strchr(suits, name[0]);
    const char* rank = std::strchr(ranks, name[1]);
    if (suit == nullptr || rank == nullptr || name[0] == '\0' || name[1] == '\0') return 0;
    return 16 * static_cast<int>(suit - suits) + static_cast<int>(rank - ranks) + 1;
}

// "SA,S5" for these codes.
inline std::string card_names(const signed char* codes, int n) {
    std::string out;
    for (int i = 0; i < n; i++) {
        if (i > 0) out += ',';
        out += suit_letter[codes[i]];
        out += sy[codes[i]];
    }
    return out;
}

// The case in the line format, for the failure messages.
inline std::string case_text(const case_deal& deal) {
    static const char ranks[] = "AKQJT98765432";
    char head[32];
    std::snprintf(head, sizeof head, "%c %c %d %d", "NESW"[deal.leader], deal.trumps < 0 ? 'N' : "SHDC"[deal.trumps / 16],
                  deal.goal_ns, deal.goal_ew);
    std::string text = head;
    for (int p = 0; p < 4; p++) {
        text += ' ';
        for (int suit = 0; suit < 4; suit++) {
            if (suit > 0) text += '.';
            for (int k = 0; k < deal.n_cards; k++) {
                int x = deal.hands[13 * p + k];
                if (x / 16 == suit) text += ranks[x % 16 - 1];
            }
        }
    }
    return text;
}

inline case_deal parse_case(const std::string& text) {
    case_deal deal{};
    const char* reason = "";
    EXPECT_EQ(read_case_line(text.c_str(), &deal, &reason), case_read::ok) << text << ": " << reason;
    return deal;
}

// Lays the case into the position as an analysis starts from it.
inline void set_up_case(const case_deal& deal) { set_up_analysis(deal, deal.goals_of()); }

inline case_deal set_up_line(const std::string& text) {
    case_deal deal = parse_case(text);
    set_up_case(deal);
    return deal;
}

// Takes a dealt card out of play as the search does.
inline void take_out(int x) {
    int p = cards_present[x];
    dist[4 * p + (x & 240)]--;
    cards_present[x] = 4;
    *location[x] = 0;
}

struct reference_case {
    std::string text;      // the case, before the '|'
    std::string expected;  // what follows the '|', trimmed
};

inline std::vector<reference_case> read_reference(const std::string& file_name) {
    std::ifstream in(std::string(DD_REFERENCE_DIR) + "/" + file_name);
    EXPECT_TRUE(in.good()) << file_name;
    std::vector<reference_case> cases;
    std::string line;
    while (std::getline(in, line)) {
        size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        std::string expected = line.substr(bar + 1);
        expected.erase(0, expected.find_first_not_of(' '));
        cases.push_back({line.substr(0, bar), expected});
    }
    return cases;
}

// tests/data/display_deals.txt: deals of 8 to 13 cards a hand with crossing
// goals on which the full search is cheap with its table and without, and
// deals, marked rows_visible, whose report leaves rows of the progress
// display on the screen.
struct display_case {
    case_deal deal;
    bool rows_visible;
};

inline std::vector<display_case> display_deals() {
    std::ifstream in(std::string(DD_TEST_DATA_DIR) + "/display_deals.txt");
    EXPECT_TRUE(in.good());
    std::vector<display_case> cases;
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        size_t bar = text.find('|');
        cases.push_back({parse_case(text.substr(0, bar)),
                         bar != std::string::npos && text.find("rows_visible", bar) != std::string::npos});
    }
    return cases;
}

// The number after key= in text, or -1.
// Every n_parts-th case of a reference file from part on, so that the parts
// of a large file run side by side.
struct file_part {
    const char* file;
    int part;
    int n_parts;
};

inline void PrintTo(const file_part& fp, std::ostream* os) {
    *os << fp.file << " part " << fp.part << " of " << fp.n_parts;
}

// All parts of these files, each given with its number of parts.
inline std::vector<file_part> parts_of(std::initializer_list<std::pair<const char*, int>> files) {
    std::vector<file_part> out;
    for (const auto& [file, n_parts] : files)
        for (int part = 0; part < n_parts; part++) out.push_back({file, part, n_parts});
    return out;
}

inline std::string file_part_name(const testing::TestParamInfo<file_part>& info) {
    std::string file = info.param.file;
    return file.substr(0, file.find('.')) + "_" + std::to_string(info.param.part);
}

// The cases of one part.
inline std::vector<reference_case> cases_of(const file_part& fp) {
    std::vector<reference_case> out;
    int index = 0;
    for (const reference_case& rc : read_reference(fp.file))
        if (index++ % fp.n_parts == fp.part) out.push_back(rc);
    return out;
}

inline int field_value(const std::string& text, const std::string& key) {
    size_t at = text.find(key + "=");
    if (at == std::string::npos) return -1;
    return std::stoi(text.substr(at + key.size() + 1));
}

// Replays cards[0..n_cards) from the deal as whole tricks: each card from the
// hand whose turn it is, suit followed when possible, each trick led by the
// winner of the one before. North-South's tricks, or -1 at the first breach.
inline int replay_tricks_north(const case_deal& deal, const signed char* cards, int n_cards) {
    std::vector<int> holder(64, -1);
    for (int p = 0; p < 4; p++)
        for (int k = 0; k < deal.n_cards; k++) holder[deal.hands[13 * p + k]] = p;
    int trump = deal.trumps;
    int on_lead = deal.leader;
    int north = 0;
    for (int t = 0; 4 * t + 4 <= n_cards; t++) {
        int lead_suit = cards[4 * t] / 16;
        int best = -1;
        int best_player = -1;
        for (int j = 0; j < 4; j++) {
            int x = cards[4 * t + j];
            int p = (on_lead + j) % 4;
            if (x < 1 || x > 61 || holder[x] != p) return -1;
            bool can_follow = false;
            for (int y = 16 * lead_suit + 1; y <= 16 * lead_suit + 13; y++) can_follow |= holder[y] == p;
            if (x / 16 != lead_suit && can_follow) return -1;
            // Rank by trumps first, then the suit led, then higher card.
            int rank = (trump >= 0 && x / 16 == trump / 16) ? 200 - x : x / 16 == lead_suit ? 100 - x : 0;
            if (rank > best) {
                best = rank;
                best_player = p;
            }
        }
        for (int j = 0; j < 4; j++) holder[cards[4 * t + j]] = -1;
        if (best_player % 2 == 0) north++;
        on_lead = best_player;
    }
    return north;
}

// The position the search changes in place and must restore.
struct position_snapshot {
    signed char hands_[52];
    int dist_[100];
    int cards_present_[64];
    int n_cards_left_per_hand_;
};

inline position_snapshot take_snapshot() {
    position_snapshot snapshot;
    std::memcpy(snapshot.hands_, hands, sizeof hands);
    std::memcpy(snapshot.dist_, dist, sizeof dist);
    std::memcpy(snapshot.cards_present_, cards_present, sizeof cards_present);
    snapshot.n_cards_left_per_hand_ = n_cards_left_per_hand;
    return snapshot;
}

inline bool position_unchanged(const position_snapshot& before) {
    position_snapshot now = take_snapshot();
    return std::memcmp(before.hands_, now.hands_, sizeof now.hands_) == 0 &&
           std::memcmp(before.dist_, now.dist_, sizeof now.dist_) == 0 &&
           std::memcmp(before.cards_present_, now.cards_present_, sizeof now.cards_present_) == 0 &&
           before.n_cards_left_per_hand_ == now.n_cards_left_per_hand_;
}
