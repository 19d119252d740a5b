// What the fuzz targets share: a fuzzed byte string as a script of keys, and
// the check that a deal is one the search can take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "console/console.h"
#include "deal/deal.h"

namespace fuzz {

// Ends the target with a message; libFuzzer reports the input as a crash.
void leave_scratch_directory();

[[noreturn]] inline void fail(const char* what) {
    leave_scratch_directory();
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what) {
    if (!holds) fail(what);
}

// Thrown when the script has no key left.
struct keys_ran_out {};

// The bytes up to the first NUL as the console's keys; the script lives until
// the next call. Running out of keys throws keys_ran_out.
inline void use_as_keys(const std::uint8_t* data, std::size_t size) {
    static std::string keys;
    keys.assign(reinterpret_cast<const char*>(data), size);
    keys.resize(keys.find('\0') == std::string::npos ? keys.size() : keys.find('\0'));
    console_use_script(keys.c_str());
    console_on_end_of_input([] { throw keys_ran_out{}; });
}

inline bool is_card_code(int x) { return x >= 1 && x <= 61 && suit_letter[x] != '*'; }

// A count of 1 to 13 and four hands each holding exactly that many distinct
// cards in ascending order in their first slots, the rest 0.
inline bool is_valid_deal(int count, const signed char* slots) {
    if (count < 1 || count > 13) return false;
    bool seen[64] = {};
    for (int p = 0; p < 4; p++) {
        for (int k = 0; k < 13; k++) {
            int x = slots[13 * p + k];
            if (k >= count) {
                if (x != 0) return false;
                continue;
            }
            if (!is_card_code(x) || seen[x]) return false;
            if (k > 0 && x <= slots[13 * p + k - 1]) return false;
            seen[x] = true;
        }
    }
    return true;
}

// The targets that read and write the deal file run each input in a scratch
// directory of their own under /tmp, removed when the run ends normally, and
// come back to the directory they started in after it, so that relative
// corpus and artifact paths keep working. An input that ends in a sanitizer
// report leaves its artifact there unless -artifact_prefix is absolute.
inline int starting_directory = -1;

inline void leave_scratch_directory() {
    if (starting_directory >= 0 && fchdir(starting_directory) != 0) std::abort();
}

inline void enter_scratch_directory() {
    static char path[] = "/tmp/ddfuzz_XXXXXX";
    if (starting_directory < 0) {
        starting_directory = open(".", O_RDONLY | O_DIRECTORY);
        if (starting_directory < 0 || mkdtemp(path) == nullptr) fail("no scratch directory");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        });
    }
    if (chdir(path) != 0) fail("no scratch directory");
}

}  // namespace fuzz
