// ddsolve: deals from files or standard input solved double dummy, one line
// each, for scripts and batch work.
#include <cstdio>

#include "program/batch.h"
#include "program/ddsolve_options.h"
#include "program/environment.h"
#include "program/standard_output.h"
#include "search/exact_line.h"

int main(int argc, char** argv) {
    hold_standard_descriptors();
    command given = read_command_line(argc, argv);
    switch (given.kind) {
    case command_kind::help:
        return print_and_close("ddsolve", ddsolve_help);
    case command_kind::version:
        return print_and_close("ddsolve", "ddsolve " DD_VERSION "\n");
    case command_kind::usage_error:
        std::fprintf(stderr, "ddsolve: %s\n%s", given.problem.c_str(), ddsolve_synopsis);
        return 2;
    case command_kind::run: break;
    }
    take_table_memory_setting("ddsolve");
    full_search_forced = given.options.full_search;
    int status = run_batch(given.options, stdout, stderr);
    // A write that failed was named by the batch, which stopped there.
    if (std::ferror(stdout) != 0) return 1;
    return close_standard_output("ddsolve") != 0 ? 1 : status;
}
