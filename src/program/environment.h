// What the programs take from the environment, read once at the start,
// before the console takes the terminal.
#pragma once

#include <cstddef>

// Below this a full deal's search runs for minutes instead of seconds.
constexpr std::size_t least_table_memory = std::size_t{16} << 20;

// DD_TABLE_MEMORY, when set and not empty: the cap on the memory of the
// search's table (see parse_memory_size), at least least_table_memory. A
// value that is no size is ignored, and a smaller one raised to that least,
// each with one line on standard error, naming the program.
void take_table_memory_setting(const char* program);
