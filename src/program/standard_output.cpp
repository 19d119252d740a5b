/*
 * Fills closed standard descriptors at the start and, at the end, turns a failed write, flush or
 * close of standard output into one message and status 1.
 */
#include "program/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

void hold_standard_descriptors() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // Opened the wrong way round, so that a read or a write fails as on a
        // closed descriptor.
        int held = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

int close_standard_output(const char* program, int earlier_error) {
    int error = earlier_error;
    if (std::fflush(stdout) != 0 && error == 0) error = errno;
    // The stream's error flag tells of an earlier failed write but not of its errno, so a general
    // EIO is reported; an error already found keeps its place.
    if (error == 0 && std::ferror(stdout) != 0) error = EIO;
    if (std::fclose(stdout) != 0 && error == 0) error = errno;
    if (error == 0) return 0;
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, std::strerror(error));
    return 1;
}

int print_and_close(const char* program, const char* text) {
    return close_standard_output(program, std::fputs(text, stdout) == EOF ? errno : 0);
}
