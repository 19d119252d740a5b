// Runs the ddsolve binary from the tests: arguments, an input text, and what
// it wrote to each stream with its exit status.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "temp_folder.h"

// Whether the programs are built with AddressSanitizer, whose run time takes
// terabytes of address space and opens files of its own before main.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

struct ddsolve_run {
    std::string out;
    std::string err;
    int status;
};

inline std::string temp_path(const std::string& name) { return test_file("ddsolve_" + name); }

inline std::string write_temp_file(const std::string& name, const std::string& text) {
    std::string path = temp_path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command is run by the shell: arguments may redirect standard input.
inline ddsolve_run run_ddsolve_command(const std::string& arguments) {
    const std::string err_path = temp_path("stderr.txt");
    run_result run = run_command(std::string(DDSOLVE_BIN) + " " + arguments + " 2>" + err_path);
    return {run.out, read_whole_file(err_path), run.status};
}

// input as standard input.
inline ddsolve_run run_ddsolve_on(const std::string& arguments, const std::string& input) {
    return run_ddsolve_command(arguments + " < " + write_temp_file("input.txt", input));
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
