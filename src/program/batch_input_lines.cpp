/*
 * Cuts the input into lines within one fixed buffer. next looks for a newline in the unread bytes
 * and has fill read more when there is none; after a line beyond the bound, skipping_ makes the
 * following call drop bytes up to its newline.
 */
#include "program/batch_input_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// fill is called with at most batch_line_bytes unread, so there is always room left; a read of no
// bytes would return 0 and pass for the end.
input_lines::input_lines(int fd) : fd_(fd), buffer_(4 * batch_line_bytes) {}

// Moves the unread bytes to the front and reads more after them; false at
// the end of the input or on an error.
bool input_lines::fill() {
    if (at_end_) return false;
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    for (;;) {
        ssize_t n = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        at_end_ = true;
        return false;
    }
}

input_lines::got input_lines::next(std::string_view* text, bool* ended) {
    if (ended != nullptr) *ended = true;
    for (;;) {
        const char* from = buffer_.data() + start_;
        const void* newline = std::memchr(from, '\n', end_ - start_);
        std::size_t length = newline == nullptr ? end_ - start_ : static_cast<std::size_t>(static_cast<const char*>(newline) - from);
        if (skipping_) {
            start_ += newline == nullptr ? length : length + 1;
            if (newline != nullptr) skipping_ = false;
            else if (!fill()) return got::end;
            continue;
        }
        if (length > batch_line_bytes) {
            // A newline already found stays unread, for the skipping branch to end on.
            start_ += length;
            skipping_ = true;
            return got::too_long;
        }
        if (newline != nullptr) {
            *text = std::string_view(from, length);
            start_ += length + 1;
            return got::line;
        }
        if (!fill()) {
            // The last line, without a line end.
            if (start_ == end_) return got::end;
            // fill may have moved the bytes even when it returns false, so the text is taken from
            // start_ again and not from the old pointer.
            if (ended != nullptr) *ended = false;
            *text = std::string_view(buffer_.data() + start_, end_ - start_);
            start_ = end_;
            return got::line;
        }
    }
}
