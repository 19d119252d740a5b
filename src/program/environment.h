// What the programs take from the environment, read once at the start,
// before the console takes the terminal.
#pragma once

// DD_TABLE_MEMORY, when set and not empty: the cap on the memory of the
// search's table (see parse_memory_size). A value that is no size is
// ignored with one line on standard error, naming the program.
void take_table_memory_setting(const char* program);
