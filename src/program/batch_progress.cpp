/*
 * Draws a progress line on err and keeps other messages from running into it. show redraws the
 * line in place, while text written to the messages_ stream arrives in write_message, which erases
 * the line first. Both hold mutex_, so they may run on different threads.
 */
#include "program/batch_progress.h"

#include <cmath>

namespace {

constexpr auto redraw_interval = std::chrono::milliseconds(250);

std::string duration_text(double seconds) {
    // Rounded before the unit is chosen, so 59.7 seconds read "1 min 00 s" and not "60 s".
    long s = std::lround(seconds);
    char text[32];
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s / 60 % 60);
    else if (s >= 60) std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld s", s);
    return text;
}

}  // namespace

batch_progress::batch_progress(std::FILE* err, long total)
    : err_(err), total_(total), start_(std::chrono::steady_clock::now()), last_(start_) {
    cookie_io_functions_t functions{};
    functions.write = write_message;
    messages_ = fopencookie(this, "w", functions);
    // Line buffering hands a message on at its newline, not only when the buffer fills.
    if (messages_ != nullptr) std::setvbuf(messages_, nullptr, _IOLBF, 0);
}

batch_progress::~batch_progress() {
    if (messages_ != nullptr) std::fclose(messages_);
}

ssize_t batch_progress::write_message(void* self, const char* text, std::size_t length) {
    auto* progress = static_cast<batch_progress*>(self);
    std::lock_guard<std::mutex> lock(progress->mutex_);
    progress->erase_locked();
    std::size_t written = std::fwrite(text, 1, length, progress->err_);
    std::fflush(progress->err_);
    return static_cast<ssize_t>(written);
}

std::string batch_progress::text(long done, long total, double seconds) {
    double rate = seconds > 0 ? done / seconds : 0;
    char line[160];
    if (total < 0) {
        std::snprintf(line, sizeof line, "ddsolve: %ld deals, %.1f deals/s", done, rate);
        return line;
    }
    // 50 of 200 deals in 10 seconds make a rate of 5, and the 150 left give "30 s left".
    std::string left = rate > 0 ? duration_text((total - done) / rate) + " left" : "time left not known yet";
    std::snprintf(line, sizeof line, "ddsolve: %ld of %ld deals, %.1f deals/s, %s", done, total, rate, left.c_str());
    return line;
}

void batch_progress::show(long done) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    // The interval holds only while a line is drawn; after an erase the next call draws at once.
    if (drawn_ && now - last_ < redraw_interval) return;
    last_ = now;
    double seconds = std::chrono::duration<double>(now - start_).count();
    // Return to the line's start, the text, and the rest of the old line blanked.
    std::fprintf(err_, "\r%s\x1b[K", text(done, total_, seconds).c_str());
    std::fflush(err_);
    drawn_ = true;
}

void batch_progress::erase() {
    // Flushed before the lock is taken: the flush may call write_message, which locks the same
    // mutex and would wait for ever.
    if (messages_ != nullptr) std::fflush(messages_);
    std::lock_guard<std::mutex> lock(mutex_);
    erase_locked();
}

// The caller must hold mutex_.
void batch_progress::erase_locked() {
    if (!drawn_) return;
    std::fputs("\r\x1b[K", err_);
    std::fflush(err_);
    drawn_ = false;
}
