/*
 * Sets the cap on the search table's memory from DD_TABLE_MEMORY; a variable that is unset, empty
 * or not a size leaves the cap as it was.
 */
#include "program/environment.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "search/table_memory.h"

void take_table_memory_setting(const char* program) {
    const char* text = std::getenv("DD_TABLE_MEMORY");
    if (text == nullptr || *text == '\0') return;
    std::size_t bytes = 0;
    if (parse_memory_size(text, &bytes)) {
        // A size such as 8M is raised to 16777216 bytes, and the shift by 20 turns that into the
        // 16 of the message.
        if (bytes < least_table_memory) {
            bytes = least_table_memory;
            std::fprintf(stderr, "%s: DD_TABLE_MEMORY=%s raised to %zuM, the least the search's table takes\n", program,
                         text, least_table_memory >> 20);
        }
        set_table_memory_cap(bytes);
        return;
    }
    std::fprintf(stderr, "%s: DD_TABLE_MEMORY=%s ignored: not a number of MiB, or of K, M or G (as 512M or 2G)\n",
                 program, text);
}
