/*
 * Starts the interactive analyser. Help and version are answered on standard output without
 * starting the console; otherwise the one argument accepted is --full-search, and anything else
 * gets the usage and status 2. The search settings are then made, the console is started, and the
 * status of the analysis cycle goes to console_exit.
 */
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "program/cycle.h"
#include "program/environment.h"
#include "program/standard_output.h"
#include "search/exact_line.h"

static const char usage[] =
    "usage: ddanalyse [--full-search] [-h | --help | --version]\n"
    "Analyses a bridge deal double dummy in an 80 by 25 terminal: a dialogue sets\n"
    "up the deal (or reloads the last one saved in D_D_HAND.DAT in the current\n"
    "directory), the player on lead, the trumps and the goals, and the search\n"
    "reports North-South's tricks and the line of play. See ddanalyse(1).\n"
    "--full-search runs the search of the whole play also where exact values\n"
    "give the report (the same report, found more slowly).\n"
    "Exit status: 0 when the user declines another analysis (or the input ends\n"
    "at \"Again?\"); 1 when the deal file cannot be read, a save failed, the\n"
    "input ends in the middle of the dialogue, or standard output cannot be\n"
    "written.\n";

int main(int argc, char** argv) {
    hold_standard_descriptors();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        return print_and_close("ddanalyse", usage);
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return print_and_close("ddanalyse", "ddanalyse " DD_VERSION "\n");
    }
    bool full_search = argc == 2 && std::strcmp(argv[1], "--full-search") == 0;
    if (argc > 1 && !full_search) {
        std::fprintf(stderr, "ddanalyse: unknown argument '%s'\n%s", argv[1], usage);
        return 2;
    }
    full_search_forced = full_search;
    // Comes before the console starts, because a message about DD_TABLE_MEMORY goes to standard
    // error and has to be written while the terminal is still in its ordinary state.
    take_table_memory_setting("ddanalyse");
    console_start();
    console_exit(run_cycle());
}
