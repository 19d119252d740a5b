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

std::size_t machine_memory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    return pages > 0 && page_size > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size) : 0;
}

reserved_table reserve_table(std::size_t bucket_bytes, int min_bits, int max_bits, std::size_t limit) {
    int bits = max_bits;
    while (bits > min_bits && bucket_bytes << bits > limit) bits--;
    for (; bits >= min_bits; bits--) {
        std::size_t bytes = bucket_bytes << bits;
        void* at = mmap(nullptr, bytes + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                        -1, 0);
        if (at == MAP_FAILED) continue;
        auto aligned = (reinterpret_cast<std::uintptr_t>(at) + huge_page - 1) & ~(huge_page - 1);
        void* buckets = reinterpret_cast<void*>(aligned);
        madvise(buckets, bytes, MADV_HUGEPAGE);
        return {buckets, bits};
    }
    std::fputs("no memory for the search table\n", stderr);
    std::exit(1);
}
