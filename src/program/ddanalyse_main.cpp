#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "program/cycle.h"
#include "program/environment.h"
#include "search/exact_line.h"

static const char usage[] =
    "usage: ddanalyse [--full-search] [--help | --version]\n"
    "Analyses a bridge deal double dummy in an 80 by 25 terminal: a dialogue sets\n"
    "up the deal (or reloads the last one saved in D_D_HAND.DAT in the current\n"
    "directory), the player on lead, the trumps and the goals, and the search\n"
    "reports North-South's tricks and the line of play. See ddanalyse(1).\n"
    "--full-search runs the search of the whole play also where exact values\n"
    "give the report (the same report, found more slowly).\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("ddanalyse " DD_VERSION);
        return 0;
    }
    bool full_search = argc == 2 && std::strcmp(argv[1], "--full-search") == 0;
    if (argc > 1 && !full_search) {
        std::fprintf(stderr, "ddanalyse: unknown argument '%s'\n%s", argv[1], usage);
        return 2;
    }
    full_search_forced = full_search;
    take_table_memory_setting("ddanalyse");
    console_start();
    console_exit(run_cycle());
}
