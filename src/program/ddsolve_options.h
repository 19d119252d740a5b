// ddsolve's command line.
#pragma once

#include <string>

#include "program/batch.h"

enum class command_kind { run, help, version, usage_error };

struct command {
    command_kind kind = command_kind::run;
    batch_options options;
    std::string problem;  // for a usage error: what was wrong
};

command read_command_line(int argc, const char* const* argv);

// The synopsis, written with a usage error; and the whole help.
extern const char ddsolve_synopsis[];
extern const char ddsolve_help[];
