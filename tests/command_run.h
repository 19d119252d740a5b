// Runs a shell command for the tests of the programs themselves.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct run_result {
    std::string out;  // standard output
    int status;       // exit status, -1 when the command did not exit
};

inline run_result run_command(const std::string& command) {
    run_result result{"", -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
