// The deal-file reader: any text is either a valid deal, given back whole,
// or refused with no trace; loading from the file agrees with the text check,
// and a loaded deal saves and loads back unchanged.
#include <cstring>
#include <filesystem>

#include "dealfile/deal_file.h"
#include "fuzz_support.h"

// Takes one text to a deal by two routes and holds them against each other. parse_deal_text works
// on the bytes in memory and fills locals; its verdict then decides what read_file, which fills
// the globals from deal_file_name, must report for the same bytes. An accepted deal also makes a
// round trip on each route, through format_deal_text and through write_file.
static int check_deal_text(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);

    const int untouched_count = -7;
    const signed char untouched_slot = 99;
    int count = untouched_count;
    signed char slots[52];
    // The refusal branch looks for exactly these fill values to prove nothing was written.
    std::memset(slots, untouched_slot, sizeof slots);
    bool valid = parse_deal_text(text, size, &count, slots);
    if (valid) {
        fuzz::require(fuzz::is_valid_deal(count, slots), "an accepted text gives an invalid deal");
        char again[deal_text_capacity];
        int length = format_deal_text(count, slots, again);
        int count_again = 0;
        signed char slots_again[52];
        // The length format_deal_text returned bounds the second parse.
        fuzz::require(parse_deal_text(again, static_cast<std::size_t>(length), &count_again, slots_again),
                      "a formatted deal is refused");
        fuzz::require(count_again == count && std::memcmp(slots, slots_again, sizeof slots) == 0,
                      "a formatted deal reads back otherwise");
    } else {
        fuzz::require(count == untouched_count, "a refused text changed the count");
        for (signed char slot : slots) fuzz::require(slot == untouched_slot, "a refused text changed a slot");
    }

    // The same text through the file; the reader takes at most 64 KiB.
    if (size > 1 << 16) return 0;
    std::FILE* file = std::fopen(deal_file_name, "wb");
    if (file == nullptr) fuzz::fail("cannot write the deal file");
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // Stale values go in first, so the load must replace them, with the deal or with zeros.
    n_cards_per_hand = untouched_count;
    std::memset(hands, untouched_slot, sizeof hands);
    deal_file_status status = read_file();
    if (valid) {
        fuzz::require(status == deal_file_status::ok, "the file refuses a valid text");
        fuzz::require(n_cards_per_hand == count && std::memcmp(hands, slots, sizeof slots) == 0,
                      "the file loads another deal than the text holds");
        fuzz::require(write_file() == deal_file_status::ok, "a loaded deal cannot be saved");
        // Without this clearing, the second load could pass on the deal the first one left.
        std::memset(hands, 0, sizeof hands);
        n_cards_per_hand = 0;
        fuzz::require(read_file() == deal_file_status::ok, "a saved deal cannot be loaded");
        fuzz::require(n_cards_per_hand == count && std::memcmp(hands, slots, sizeof slots) == 0,
                      "a saved deal loads back otherwise");
    } else {
        fuzz::require(status == deal_file_status::damaged, "an invalid text is not reported as damaged");
        // Unlike parse_deal_text, which leaves its outputs alone on refusal, read_file must zero
        // the globals.
        fuzz::require(n_cards_per_hand == 0, "a damaged file leaves a count");
        for (signed char slot : hands) fuzz::require(slot == 0, "a damaged file leaves a card");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_scratch_directory();
    // The check returns early for long inputs, so entering and leaving the directory stay outside
    // it.
    check_deal_text(data, size);
    fuzz::leave_scratch_directory();
    return 0;
}
