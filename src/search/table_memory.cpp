/*
 * Settles how much memory the search table may take and maps it. The cap is the one set or,
 * failing that, a share of the machine's memory; limits_for splits it into two bucket counts, and
 * reserve_table maps one part at a time, halving the request while the system refuses. A cap set
 * after that does not resize what is mapped.
 */
#include "search/table_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Aligned to huge pages: the look-ups go all over the table, and a page fault
// or a missed address translation for every 4 KiB would cost more than many
// of the searches they save.
constexpr std::size_t huge_page = std::size_t{1} << 21;

constexpr std::size_t gib = std::size_t{1} << 30;

std::size_t machine_memory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 on failure, which the casts would turn into a huge size.
    return pages > 0 && page_size > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size) : 0;
}

std::size_t default_table_memory(std::size_t machine) {
    if (machine == 0) return gib;
    return machine / 4 < 4 * gib ? machine / 4 : 4 * gib;
}

bool parse_memory_size(const char* text, std::size_t* bytes) {
    constexpr std::uint64_t most = std::uint64_t{1} << 50;
    std::uint64_t number = 0;
    const char* at = text;
    for (; *at >= '0' && *at <= '9'; at++) {
        number = number * 10 + static_cast<std::uint64_t>(*at - '0');
        // Checked at each digit, so number is at most 2^50 before the next multiplication and
        // cannot overflow however long the text.
        if (number > most) return false;
    }
    if (at == text) return false;
    int shift = 20;
    switch (*at) {
        case '\0': break;
        case 'k': case 'K': shift = 10; at++; break;
        case 'm': case 'M': shift = 20; at++; break;
        case 'g': case 'G': shift = 30; at++; break;
        default: return false;
    }
    // Comparing with most shifted down avoids overflow in the shift below: 1048576G is exactly
    // 2^50 and passes. Text after the suffix, as in 4GB, fails.
    if (*at != '\0' || number == 0 || number > most >> shift) return false;
    *bytes = static_cast<std::size_t>(number << shift);
    return true;
}

static std::size_t cap = 0;  // 0 until set: the default

void set_table_memory_cap(std::size_t bytes) { cap = bytes; }

std::size_t table_memory_cap() { return cap != 0 ? cap : default_table_memory(machine_memory()); }

// The most buckets, as a power of 2 from min_bits to max_bits, that fit in
// limit bytes; min_bits when none does.
static int bits_within(std::size_t limit, std::size_t bucket_bytes, int min_bits, int max_bits) {
    int bits = max_bits;
    while (bits > min_bits && bucket_bytes << bits > limit) bits--;
    return bits;
}

table_limits limits_for(std::size_t bytes, std::size_t short_bucket_bytes, int short_max_bits,
                        std::size_t long_bucket_bytes, int long_max_bits, int min_bits) {
    // Of 4 GiB the long part gets at most 512 MiB. If it takes all of that, 3.5 GiB remain, and
    // short buckets of 64 bytes get 2^25, or 2 GiB, as 2^26 would need 4 GiB.
    int long_bits = bits_within(bytes / 8, long_bucket_bytes, min_bits, long_max_bits);
    std::size_t long_bytes = long_bucket_bytes << long_bits;
    // The smallest long part can exceed bytes; a plain unsigned subtraction would then wrap to a
    // huge limit.
    std::size_t rest = bytes > long_bytes ? bytes - long_bytes : 0;
    return {bits_within(rest, short_bucket_bytes, min_bits, short_max_bits), long_bits};
}

reserved_table reserve_table(std::size_t bucket_bytes, int bits, int min_bits) {
    for (; bits >= min_bits; bits--) {
        std::size_t bytes = bucket_bytes << bits;
        // The extra huge page leaves room to move the start up to a 2 MiB boundary and still have
        // bytes after it.
        void* at = mmap(nullptr, bytes + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                        -1, 0);
        if (at == MAP_FAILED) continue;
        // Rounds up: 0x201000 becomes 0x400000, and an aligned address stays.
        auto aligned = (reinterpret_cast<std::uintptr_t>(at) + huge_page - 1) & ~(huge_page - 1);
        void* buckets = reinterpret_cast<void*>(aligned);
        madvise(buckets, bytes, MADV_HUGEPAGE);
        // bits may be lower than asked, so the caller must size its table by this value.
        return {buckets, bits};
    }
    std::fputs("no memory for the search table\n", stderr);
    std::exit(1);
}
