// Address space for the table's parts, reserved once for the program's
// life, and the cap on it. Pages are only taken as entries are written, so
// a reservation larger than a search uses costs nothing but address space;
// the cap bounds what the table can take however long a search runs.
#pragma once

#include <cstddef>

// The machine's memory in bytes, 0 when it cannot be read.
std::size_t machine_memory();

// The smaller of a quarter of the machine's memory and 4 GiB (1 GiB when
// the machine's memory cannot be read).
std::size_t default_table_memory(std::size_t machine);

// A size as the user gives it: a whole number of MiB, or a whole number with
// the suffix K, M or G (KiB, MiB, GiB; either case). False for anything
// else, for 0 and for more than 2^50 bytes.
bool parse_memory_size(const char* text, std::size_t* bytes);

// The cap of the table's reservation; the default until set. Takes effect
// at the first search, when the table is reserved.
void set_table_memory_cap(std::size_t bytes);
std::size_t table_memory_cap();

// The largest parts, as powers of 2 of their buckets, that fit in cap bytes
// together: an eighth for the long entries, the rest for the short ones,
// each within min_bits to its max_bits (so a cap below what the smallest
// parts take gives the smallest parts).
struct table_limits {
    int short_bits;
    int long_bits;
};
table_limits limits_for(std::size_t cap, std::size_t short_bucket_bytes, int short_max_bits,
                        std::size_t long_bucket_bytes, int long_max_bits, int min_bits);

struct reserved_table {
    void* at;  // aligned to huge pages
    int bits;  // it holds 2^bits buckets
};

// 2^bits buckets of bucket_bytes each, or fewer down to 2^min_bits where the
// system grants no more. Ends the program with a line on standard error
// when not even 2^min_bits buckets are granted.
reserved_table reserve_table(std::size_t bucket_bytes, int bits, int min_bits);
