// The parts of the search's table: the two forms of entry give back what
// they were filled with, and the key names a position by the order and the
// owners of the cards held.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "random_deals.h"
#include "search/table_entries.h"
#include "search/table_key.h"

namespace {

// The first n card codes of a pack in code order.
std::uint64_t first_cards(int n) {
    std::uint64_t held = 0;
    for (int x = 1; n > 0; x++) {
        if (x % 16 == 0 || x % 16 > 13) continue;
        held |= card_bit(x);
        n--;
    }
    return held;
}

std::vector<int> cards_of(std::uint64_t held) {
    std::vector<int> cards;
    for (int x = 0; x < 64; x++)
        if (held & card_bit(x)) cards.push_back(x);
    return cards;
}

// A line of length positions, some left alone (0), the others held cards.
std::vector<signed char> random_line(deal_stream& random, std::uint64_t held, int length) {
    std::vector<int> cards = cards_of(held);
    std::vector<signed char> line(static_cast<size_t>(length), 0);
    for (signed char& x : line)
        if (random.below(4) != 0) x = static_cast<signed char>(cards[static_cast<size_t>(random.below(static_cast<int>(cards.size())))]);
    return line;
}

// A key with every bit of its owners' part for n_cards cards and of its
// fields set as given.
table_key full_key(int n_cards, std::uint64_t low_fields, std::uint64_t high_fields) {
    std::uint64_t owners = n_cards == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n_cards) - 1;
    return {owners | low_fields << key_bits::fields_at, owners | high_fields << key_bits::fields_at};
}

struct entry_case {
    const char* name;
    int tricks;  // the cards held: 4 a trick
    table_key key;
    std::uint16_t generation;
    int result;
    int work;
    int work_read_back;
};

template <typename Entry>
void expect_round_trip(const entry_case& test, deal_stream& random) {
    SCOPED_TRACE(test.name);
    std::uint64_t held = first_cards(4 * test.tricks);
    int length = 4 * test.tricks;
    for (int round = 0; round < 20; round++) {
        std::vector<signed char> line = random_line(random, held, length);
        if (round == 0) {
            // Every position the last card held: the highest place.
            for (signed char& x : line) x = static_cast<signed char>(cards_of(held).back());
        }
        // The display's mark both ways, beside every other field at its extreme.
        bool wrote = round % 2 == 1;
        Entry entry{};
        entry.fill(test.key, test.generation, held, test.result, test.work, wrote, line.data(), length);
        EXPECT_EQ(entry.wrote_display(), wrote);
        EXPECT_TRUE(entry.holds(test.key, test.generation));
        EXPECT_FALSE(entry.holds(test.key, static_cast<std::uint16_t>(test.generation - 1)));
        EXPECT_EQ(entry.generation_of(), test.generation);
        EXPECT_EQ(entry.result_of(), test.result);
        EXPECT_EQ(entry.work_of(), test.work_read_back);
        EXPECT_EQ(entry.key_of().owner_low_bits, test.key.owner_low_bits);
        EXPECT_EQ(entry.key_of().owner_high_bits, test.key.owner_high_bits);
        // One bit of the key different anywhere: another position.
        for (int bit = 0; bit < 64; bit++) {
            table_key low = test.key;
            low.owner_low_bits ^= std::uint64_t{1} << bit;
            table_key high = test.key;
            high.owner_high_bits ^= std::uint64_t{1} << bit;
            bool in_key = bit < 4 * test.tricks || bit >= key_bits::fields_at;
            if (!in_key) continue;
            EXPECT_FALSE(entry.holds(low, test.generation)) << "low bit " << bit;
            EXPECT_FALSE(entry.holds(high, test.generation)) << "high bit " << bit;
        }
        // The cards come back at their places; positions left alone keep
        // what the line held.
        std::vector<signed char> back(static_cast<size_t>(length), 99);
        entry.write_line(held, back.data(), length);
        for (int i = 0; i < length; i++) {
            size_t at = static_cast<size_t>(i);
            EXPECT_EQ(back[at], line[at] == 0 ? 99 : line[at]) << "position " << i << " of round " << round;
        }
        if (testing::Test::HasFailure()) return;
    }
}

TEST(TableEntries, ShortEntryGivesBackWhatItWasFilledWith) {
    deal_stream random{5};
    const entry_case cases[] = {
        {"empty fields", 2, full_key(0, 0, 0), 1, 0, 0, 0},
        {"every key bit set", short_bits::tricks, full_key(4 * short_bits::tricks, 0xffff, 0xffff), 0xffff,
         short_bits::tricks, 31, 31},
        {"no line found", 5, full_key(20, 0x5a5a, 0xa5a5), 0x8001, -1, 7, 7},
        {"work beyond the field", 3, full_key(12, 0x1234, 0x0321), 2, 3, 45, short_entry::most_work},
    };
    for (const entry_case& test : cases) expect_round_trip<short_entry>(test, random);
}

TEST(TableEntries, LongEntryGivesBackWhatItWasFilledWith) {
    deal_stream random{6};
    const entry_case cases[] = {
        {"the deepest position", 12, full_key(48, 0xffff, 0xffff), 0xffff, 12, 63, 63},
        {"no line found", 9, full_key(36, 0x5a5a, 0xa5a5), 1, -1, 0, 0},
        {"a shallow one", 4, full_key(16, 0x0421, 0x0102), 0x7fff, 2, 20, 20},
    };
    for (const entry_case& test : cases) expect_round_trip<long_entry>(test, random);
}

// Two positions that differ only in which cards are gone, with the cards held
// in the same order and by the same players, share a key; a change of an
// owner, of the leader, the family or a bound makes another.
TEST(TableKey, NamesThePositionByTheOrderAndOwnersOfTheCardsHeld) {
    int holder[64];
    for (int& p : holder) p = 4;
    // North S A Q, East S K J: and the same run lower down with the gaps
    // elsewhere: North S T 8, East S 9 7 once S J..S 8 are the only spades.
    auto key_with = [&](std::initializer_list<std::pair<int, int>> cards, int family, int player, int lp, int lnp) {
        for (int& p : holder) p = 4;
        std::uint64_t held = 0;
        for (auto [x, p] : cards) {
            holder[x] = p;
            held |= card_bit(x);
        }
        set_key_owners(holder);
        table_key key = leader_key(held, family, player, lp, lnp);
        return std::make_pair(key.owner_low_bits, key.owner_high_bits);
    };
    auto first = key_with({{1, 0}, {2, 1}, {3, 0}, {4, 1}, {17, 2}, {18, 3}, {33, 2}, {49, 3}}, 0, 0, 2, 3);
    auto same = key_with({{5, 0}, {6, 1}, {8, 0}, {13, 1}, {20, 2}, {29, 3}, {40, 2}, {61, 3}}, 0, 0, 2, 3);
    EXPECT_EQ(first, same);
    auto other_owner = key_with({{5, 0}, {6, 1}, {8, 1}, {13, 0}, {20, 2}, {29, 3}, {40, 2}, {61, 3}}, 0, 0, 2, 3);
    EXPECT_NE(first, other_owner);
    auto other_suit = key_with({{5, 0}, {6, 1}, {8, 0}, {20, 1}, {21, 2}, {29, 3}, {40, 2}, {61, 3}}, 0, 0, 2, 3);
    EXPECT_NE(first, other_suit);
    const int variations[][4] = {{1, 0, 2, 3}, {0, 1, 2, 3}, {0, 0, 1, 3}, {0, 0, 2, 2}};
    for (const auto& v : variations) {
        auto changed = key_with({{5, 0}, {6, 1}, {8, 0}, {13, 1}, {20, 2}, {29, 3}, {40, 2}, {61, 3}}, v[0], v[1],
                                v[2], v[3]);
        EXPECT_NE(first, changed) << v[0] << v[1] << v[2] << v[3];
    }
    EXPECT_EQ(tricks_left_of(leader_key(first_cards(8), 0, 0, 2, 3)), 2);
}

}  // namespace
