/*
 * Turns the command line into help, a version line, a usage error with status 2, or an interactive
 * session. Only a run command gets past the switch, so the other kinds never start the console.
 */
#include <cstdio>
#include <string>

#include "console/console.h"
#include "explorer/explorer_screen.h"
#include "explorer/explorer_sources.h"
#include "program/standard_output.h"

int main(int argc, char** argv) {
    hold_standard_descriptors();
    explorer_command command = read_explorer_command(argc, argv);
    switch (command.kind) {
    case explorer_command::help:
        return print_and_close("ddexplore", (std::string(ddexplore_usage) +
                                             "Explores a deal double dummy in an 80 by 25 terminal; ? lists the keys.\n"
                                             "See ddexplore(1).\n")
                                                .c_str());
    case explorer_command::version:
        return print_and_close("ddexplore", "ddexplore " DD_VERSION "\n");
    case explorer_command::usage_error:
        std::fprintf(stderr, "ddexplore: %s\n%s", command.problem.c_str(), ddexplore_usage);
        return 2;
    case explorer_command::run:
        break;
    }
    // Declared before the session, which is given its address, so the engine is destroyed after
    // it.
    solver::engine engine;
    explorer_session session(std::move(command.games), command.first, &engine);
    session.note(command.note);
    console_start("ddexplore");
    // Keys from a pipe may end anywhere: that ends the exploration as Esc does.
    console_set_end_of_input_status(0);
    // Does not come back: its loop ends only through console_exit, when on_key returns false.
    run_explorer(session);
}
