// The key of a leader level's position in the table. Which cards are gone
// does not matter to the search, only the order of the cards still held
// within each suit and who holds them (see eval_1.cpp), so the key holds,
// for the held cards in code order, the owners' two bits in two words, and
// above them the fields of the position:
//
//   word             bits    holds
//   owner_low_bits   0-47    bit 0 of the owners of the held cards, in code order
//                    48-59   the number of Spades, Hearts and Diamonds held, 4 bits each
//                    60-63   the tricks left
//   owner_high_bits  0-47    bit 1 of the owners of the held cards, in code order
//                    48-49   the family
//                    50-51   the player on lead
//                    52-55   the bound of the leader's side
//                    56-59   the bound of the other side
//                    60-63   0
#pragma once

#include <cstdint>

struct table_key {
    std::uint64_t owner_low_bits;   // and the suit lengths and tricks left
    std::uint64_t owner_high_bits;  // and the family, player and bounds
};

namespace key_bits {
constexpr int fields_at = 48;  // in both words; the owners' bits take the ones below
constexpr int field_bits = 4;
constexpr int spades_at = 48;
constexpr int hearts_at = 52;
constexpr int diamonds_at = 56;
constexpr int tricks_left_at = 60;
constexpr int family_at = 48;
constexpr int player_at = 50;
constexpr int losable_player_at = 52;
constexpr int losable_non_player_at = 56;
static_assert(fields_at >= 52 - 4, "the owners of all the cards held after the first trick");
static_assert(hearts_at == spades_at + field_bits && diamonds_at == hearts_at + field_bits &&
              tricks_left_at == diamonds_at + field_bits && tricks_left_at + field_bits == 64);
static_assert(player_at == family_at + 2 && losable_player_at == player_at + 2 &&
              losable_non_player_at == losable_player_at + field_bits &&
              losable_non_player_at + field_bits <= 64);
static_assert((1 << field_bits) > 13, "a length, the tricks left and a bound up to 13");
}  // namespace key_bits

inline std::uint64_t card_bit(int x) { return std::uint64_t{1} << x; }

// The owners of the cards of this deal, from cards_present at the start of
// a search: keys are built from them until the next.
void set_key_owners(const int* cards_present);

// The key of the leader level with these cards held; the bounds at most the
// tricks left.
table_key leader_key(std::uint64_t held, int family_number, int player, int losable_player, int losable_non_player);

inline int tricks_left_of(const table_key& key) {
    return static_cast<int>(key.owner_low_bits >> key_bits::tricks_left_at);
}

inline std::uint64_t hash_of(const table_key& key) {
    std::uint64_t x = key.owner_low_bits ^ (key.owner_high_bits * 0x9e3779b97f4a7c15ull);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}
