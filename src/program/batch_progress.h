// The progress line of a long batch on standard error: the lines written, of
// how many when that is known, the rate and the time left; redrawn in place
// at most a few times a second, and erased at the end.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

class batch_progress {
public:
    // total: the lines the batch will write, -1 when not known.
    batch_progress(std::FILE* err, long total);
    ~batch_progress();
    batch_progress(const batch_progress&) = delete;
    batch_progress& operator=(const batch_progress&) = delete;

    // done lines written so far; drawn at the first lines, then when the
    // last drawing is old enough.
    void show(long done);
    // Blanks the line, when one was drawn.
    void erase();
    // A stream for the batch's messages while the line shows: each write
    // blanks the line first, so that a message stands on a line of its own.
    std::FILE* messages() const { return messages_ != nullptr ? messages_ : err_; }

    // The text of the line (without the return that starts it).
    static std::string text(long done, long total, double seconds);

private:
    static ssize_t write_message(void* self, const char* text, std::size_t length);
    void erase_locked();

    std::FILE* err_;
    std::FILE* messages_ = nullptr;
    long total_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
    bool drawn_ = false;
    std::mutex mutex_;  // the line and the messages come from several threads
};
