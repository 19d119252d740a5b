// The key decoder: any byte stream gives keys in the PC convention, an
// extended key always a known second code, the same keys every time, and a
// stream without Esc exactly its bytes (line ends and Delete mapped).
#include <vector>

#include "fuzz_support.h"

namespace {

bool is_second_code(int code) {
    switch (code) {
    case 1: case 71: case 72: case 73: case 75: case 77: case 79: case 80: case 81: case 82: case 83:
    case 133: case 134: return true;
    default: return code >= 59 && code <= 68;
    }
}

std::vector<int> decode(const std::uint8_t* data, std::size_t size) {
    fuzz::use_as_keys(data, size);
    std::vector<int> keys;
    try {
        for (;;) keys.push_back(read_key());
    } catch (const fuzz::keys_ran_out&) {
    }
    return keys;
}

// What a stream without Esc decodes to.
std::vector<int> plain_keys(const std::uint8_t* data, std::size_t size) {
    std::vector<int> keys;
    bool after_cr = false;
    for (std::size_t i = 0; i < size && data[i] != 0; i++) {
        int byte = data[i];
        bool lf_of_crlf = after_cr && byte == '\n';
        after_cr = byte == '\r';
        if (lf_of_crlf) continue;
        keys.push_back(byte == '\r' || byte == '\n' ? 13 : byte == 127 ? 8 : byte);
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<int> keys = decode(data, size);
    std::size_t bytes = 0;
    bool has_escape = false;
    while (bytes < size && data[bytes] != 0) has_escape |= data[bytes++] == 27;
    fuzz::require(keys.size() <= bytes, "more keys than bytes");
    for (std::size_t i = 0; i < keys.size(); i++) {
        int key = keys[i];
        fuzz::require(key >= 0 && key <= 255, "a key outside a byte");
        if (key != 0) continue;
        fuzz::require(i + 1 < keys.size() && is_second_code(keys[i + 1]), "an extended key without a known second code");
        i++;
    }
    fuzz::require(decode(data, size) == keys, "the same bytes decode to other keys");
    if (!has_escape) fuzz::require(keys == plain_keys(data, size), "a stream without Esc decodes otherwise");
    return 0;
}
