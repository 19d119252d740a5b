// The progress line of a long batch on standard error: the lines written, of
// how many when that is known, the rate and the time left; redrawn in place
// at most a few times a second, and erased at the end.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

class batch_progress {
public:
    // total: the lines the batch will write, -1 when not known.
    batch_progress(std::FILE* err, long total);
    // done lines written so far; drawn at the first lines, then when the
    // last drawing is old enough.
    void show(long done);
    // Blanks the line, when one was drawn.
    void erase();

    // The text of the line (without the return that starts it).
    static std::string text(long done, long total, double seconds);

private:
    std::FILE* err_;
    long total_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
    bool drawn_ = false;
};
