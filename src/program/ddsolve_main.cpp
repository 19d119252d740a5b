// ddsolve: the analyser's driver over case lines, for scripts and batch work.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "deal/case_line.h"
#include "program/environment.h"
#include "search/analyse.h"
#include "search/exact_line.h"

static const char usage[] =
    "usage: ddsolve [--full-search] [FILE...]\n"
    "Analyses double dummy one deal per line, from the files or standard input:\n"
    "  <leader> <trumps> <goal_ns> <goal_ew> <north> <east> <south> <west>\n"
    "leader N E S W; trumps S H D C, or N for no trumps; goals 0 to the cards per\n"
    "hand; hands as Spades.Hearts.Diamonds.Clubs with ranks AKQJT98765432, e.g.\n"
    "AK7.QJT2..96. Text from a '|' on is ignored; blank lines and lines starting\n"
    "with '#' are skipped. For each case one line:\n"
    "  first_tricks=<n> north=<tricks> line=<card>,<card>,... ms=<search time>\n"
    "the printed line of play with each card as suit and rank (SA, HT, C2), or\n"
    "  error=<reason>\n"
    "for a line that is no valid deal. Exit status 1 when any line was bad or a\n"
    "file could not be read, else 0.\n"
    "--full-search searches the whole play even where the exact count meets\n"
    "both goals (the report is the same, found more slowly).\n";

// Returns false when any case line was bad.
static bool solve_stream(std::istream& in) {
    bool all_good = true;
    std::string text;
    while (std::getline(in, text)) {
        case_deal deal;
        const char* reason = nullptr;
        case_read result = read_case_line(text.c_str(), &deal, &reason);
        // Blank lines and comments give no output, so output lines can be fewer than input lines.
        if (result == case_read::skip) continue;
        // The error takes the place of the result on standard output, which keeps the output in
        // step with the cases, and the loop goes on with the next line.
        if (result == case_read::bad) {
            std::printf("error=%s\n", reason);
            all_good = false;
            continue;
        }
        // Only the analysis is timed, not the reading or formatting, and the steady clock is not
        // moved by changes to the system time.
        auto start = std::chrono::steady_clock::now();
        report analysed = analyse(deal, deal.goals_of());
        auto stop = std::chrono::steady_clock::now();
        char out[512];
        format_report(analysed, out, sizeof out);
        long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(stop - start).count();
        std::printf("%s ms=%lld\n", out, ms);
        // Output to a pipe or file is buffered in blocks; flushing here lets a reader see each
        // result as soon as it is found.
        std::fflush(stdout);
    }
    return all_good;
}

int main(int argc, char** argv) {
    // Help and version are looked for in all positions before anything is solved, so they win even
    // after file names.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("ddsolve " DD_VERSION);
            return 0;
        }
    }
    take_table_memory_setting("ddsolve");
    int first_file = 1;
    // Recognised only as the first argument; further along it would be opened as a file. Once set,
    // it holds for all the files.
    if (argc > 1 && std::strcmp(argv[1], "--full-search") == 0) {
        full_search_forced = true;
        first_file = 2;
    }
    // No file names are left: argc is 1 without the switch, or 2 with it.
    if (argc == first_file) return solve_stream(std::cin) ? 0 : 1;
    bool all_good = true;
    for (int i = first_file; i < argc; i++) {
        std::ifstream file(argv[i]);
        // An unreadable file costs the exit status but does not stop the files after it.
        if (!file) {
            std::fprintf(stderr, "ddsolve: cannot read %s\n", argv[i]);
            all_good = false;
            continue;
        }
        if (!solve_stream(file)) all_good = false;
    }
    return all_good ? 0 : 1;
}
