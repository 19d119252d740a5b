/*
 * Reduces a position to two words that tell, for the cards still held, only who owns each in
 * order. set_key_owners splits the deal's owners into two static masks; leader_key, through one of
 * two key_for versions, gathers the mask bits under the held cards, and key_of puts the position's
 * fields above them. The masks must be set before a search builds its first key, and keys built
 * under different deals' masks must not be compared.
 */
#include "search/table_key.h"

#include "search/processor_versions.h"

// The cards of the deal whose owner has bit 0 (East, West) or bit 1 (South,
// West) set.
static std::uint64_t owner_low_cards;
static std::uint64_t owner_high_cards;

void set_key_owners(const int* cards_present) {
    owner_low_cards = 0;
    owner_high_cards = 0;
    for (int x = 0; x < 64; x++) {
        // 4 marks a code that no player holds, so it stays 0 in both masks.
        if (cards_present[x] == 4) continue;
        if (cards_present[x] & 1) owner_low_cards |= card_bit(x);
        if (cards_present[x] & 2) owner_high_cards |= card_bit(x);
    }
}

// Each suit spans 16 codes, so suit_code is the suit's first code: 0, 16 or 32 here.
constexpr std::uint64_t suit_cards(int suit_code) { return std::uint64_t{0xffff} << suit_code; }

static inline table_key key_of(std::uint64_t owner_low, std::uint64_t owner_high, int spades, int hearts,
                               int diamonds, int held, int family_number, int player, int losable_player,
                               int losable_non_player) {
    using namespace key_bits;
    // Each word's fields put together below bit 16 first, then moved up at once.
    auto fields = [](int value, int at) { return value << (at - fields_at); };
    // With 12 cards held, 4, 3 and 2 of them in the first three suits, this gives 0x3234. The
    // fourth suit's length needs no field: it is the rest of the 12.
    auto low_fields = static_cast<std::uint64_t>(fields(spades, spades_at) | fields(hearts, hearts_at) |
                                                 fields(diamonds, diamonds_at) | fields(held / 4, tricks_left_at));
    // No field is masked, so a value too wide for its bits would spill into the next field.
    auto high_fields = static_cast<std::uint64_t>(fields(family_number, family_at) | fields(player, player_at) |
                                                  fields(losable_player, losable_player_at) |
                                                  fields(losable_non_player, losable_non_player_at));
    return {owner_low | low_fields << fields_at, owner_high | high_fields << fields_at};
}

// The owners' bits of the held cards packed from bit 0, in code order.
BASELINE_VERSION static table_key key_for(std::uint64_t held, int family_number, int player, int losable_player,
                                          int losable_non_player) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    int k = 0;
    for (std::uint64_t rest = held; rest != 0; rest &= rest - 1, k++) {
        int x = __builtin_ctzll(rest);
        // The k-th held card, counted from 0, gives bit k: cards 2, 5 and 17 with owners 1, 2 and
        // 3 give low 101 and high 110 in binary.
        low |= (owner_low_cards >> x & 1) << k;
        high |= (owner_high_cards >> x & 1) << k;
    }
    return key_of(low, high, __builtin_popcountll(held & suit_cards(0)), __builtin_popcountll(held & suit_cards(16)),
                  __builtin_popcountll(held & suit_cards(32)), k, family_number, player, losable_player,
                  losable_non_player);
}

#if HAS_NEWER_VERSION
NEWER_VERSION static table_key key_for(std::uint64_t held, int family_number, int player, int losable_player,
                                       int losable_non_player) {
    // pext gathers the mask bits under held from bit 0 upwards, just as the baseline loop does, so
    // both versions give the same key.
    return key_of(_pext_u64(owner_low_cards, held), _pext_u64(owner_high_cards, held),
                  __builtin_popcountll(held & suit_cards(0)), __builtin_popcountll(held & suit_cards(16)),
                  __builtin_popcountll(held & suit_cards(32)), __builtin_popcountll(held), family_number, player,
                  losable_player, losable_non_player);
}
#endif

// The one caller of both versions: the processor picks one here.
table_key leader_key(std::uint64_t held, int family_number, int player, int losable_player, int losable_non_player) {
    return key_for(held, family_number, player, losable_player, losable_non_player);
}
