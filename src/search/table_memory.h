// Address space for the table's parts, reserved once for the program's
// life. Pages are only taken as entries are written, so a reservation far
// larger than a search uses costs nothing but address space.
#pragma once

#include <cstddef>

// The machine's memory in bytes, 0 when it cannot be read.
std::size_t machine_memory();

struct reserved_table {
    void* at;  // aligned to huge pages
    int bits;  // it holds 2^bits buckets
};

// The largest 2^bits buckets of bucket_bytes each, with min_bits <= bits <=
// max_bits, that fit in at most limit bytes (min_bits however small the
// limit) and that the system grants. Ends the program with a line on
// standard error when not even 2^min_bits buckets are granted.
reserved_table reserve_table(std::size_t bucket_bytes, int min_bits, int max_bits, std::size_t limit);
