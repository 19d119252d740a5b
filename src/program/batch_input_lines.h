// The lines of an input, each held within a fixed bound: a longer one is
// reported as such at once and passed over to its line end without being
// kept, so that no input (an endless line, /dev/zero) makes memory grow.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The longest line kept, without its line end: far more than any deal or
// PBN tag needs.
inline constexpr std::size_t batch_line_bytes = 16384;

class input_lines {
public:
    enum class got { line, too_long, end };

    // Reads the file descriptor as it comes: a pipe's lines are given as they
    // arrive.
    explicit input_lines(int fd);
    // The next line without its '\n', valid until the next call; too_long for
    // a line beyond batch_line_bytes (its bytes are passed over on the next
    // call); end at the end of the input or on a read error. *ended (when
    // asked) tells a line that had its '\n' from a last one without.
    got next(std::string_view* text, bool* ended = nullptr);
    // The errno of a read that failed, else 0.
    int error() const { return error_; }

private:
    bool fill();

    int fd_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;  // of the unread bytes in buffer_
    std::size_t end_ = 0;
    bool skipping_ = false;  // inside a line too long, up to its '\n'
    bool at_end_ = false;
    int error_ = 0;
};
