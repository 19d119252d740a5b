#include <cstdio>

#include "console/console.h"
#include "explorer/explorer_screen.h"
#include "explorer/explorer_sources.h"

int main(int argc, char** argv) {
    explorer_command command = read_explorer_command(argc, argv);
    switch (command.kind) {
    case explorer_command::help:
        std::fputs(ddexplore_usage, stdout);
        std::fputs("Explores a deal double dummy in an 80 by 25 terminal; ? lists the keys.\n"
                   "See ddexplore(1).\n", stdout);
        return 0;
    case explorer_command::version:
        std::puts("ddexplore " DD_VERSION);
        return 0;
    case explorer_command::usage_error:
        std::fprintf(stderr, "ddexplore: %s\n%s", command.problem.c_str(), ddexplore_usage);
        return 2;
    case explorer_command::run:
        break;
    }
    solver::engine engine;
    explorer_session session(std::move(command.games), command.first, &engine);
    session.note(command.note);
    console_start("ddexplore");
    run_explorer(session);
}
