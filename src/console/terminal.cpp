// The backends behind console_start: a terminal drawn with ANSI sequences in
// raw mode, or plain streams, where keys come byte by byte and the screen is
// recorded as text.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/console.h"
#include "console/console_internal.h"

namespace {

constexpr int escape_wait_ms = 40;
constexpr long flush_interval_ns = 40'000'000;

constinit const char* program_name = "ddanalyse";  // in the messages of its ends
constinit bool keys_from_terminal = false;
constinit bool drawing = false;  // standard output is a terminal
constinit bool terminal_held = false;
termios saved_modes;

// What the terminal shows, cell by cell, and which cells in reverse video.
constinit char shown[25][80] = {};
constinit char shown_marks[25][80] = {};
constinit volatile sig_atomic_t flushing = 0;
constinit volatile sig_atomic_t redraw_all = 0;
constinit timespec last_flush = {};

constinit char out_buffer[8192] = {};
constinit int out_length = 0;
// The first error of a write to standard output; the program ends on it at
// the next safe point (a write may run in a signal handler).
constinit volatile sig_atomic_t output_error = 0;

void write_all(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, text, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (fd == STDOUT_FILENO && output_error == 0) output_error = written < 0 ? errno : EIO;
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void send_out() {
    write_all(STDOUT_FILENO, out_buffer, static_cast<size_t>(out_length));
    out_length = 0;
}

void out(const char* text, int length) {
    if (out_length + length > static_cast<int>(sizeof out_buffer)) send_out();
    std::memcpy(out_buffer + out_length, text, static_cast<size_t>(length));
    out_length += length;
}

void out(const char* text) { out(text, static_cast<int>(std::strlen(text))); }

// Only plain writes here: drawing also runs in the handler of a resumed stop.
void out_number(int number) {
    char digits[4];
    int length = 0;
    do {
        digits[sizeof digits - 1 - length++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0 && length < static_cast<int>(sizeof digits));
    out(digits + sizeof digits - length, length);
}

void out_goto(int column, int row) {
    out("\x1b[");
    out_number(row);
    out(";");
    out_number(column);
    out("H");
}

// Writes what differs between the model and the terminal (everything after a
// clear), then puts the terminal's cursor on the model's.
void draw(bool clear_first) {
    out("\x1b[?25l");
    if (clear_first) {
        out("\x1b[0m\x1b[H\x1b[2J");
        std::memset(shown, ' ', sizeof shown);
        std::memset(shown_marks, 0, sizeof shown_marks);
    }
    auto same = [](int y, int x) { return shown[y][x] == console_cells[y][x] && shown_marks[y][x] == console_marks[y][x]; };
    for (int y = 0; y < screen_rows; y++) {
        int first = 0;
        while (first < screen_columns && same(y, first)) first++;
        if (first == screen_columns) continue;
        int last = screen_columns - 1;
        while (same(y, last)) last--;
        out_goto(first + 1, y + 1);
        char reverse = 0;
        for (int x = first; x <= last; x++) {
            char ch = console_cells[y][x];
            shown[y][x] = ch;
            shown_marks[y][x] = console_marks[y][x];
            if (console_marks[y][x] != reverse) {
                reverse = console_marks[y][x];
                out(reverse ? "\x1b[7m" : "\x1b[0m");
            }
            if (ch < ' ' || ch > '~') ch = ' ';
            out(&ch, 1);
        }
        if (reverse) out("\x1b[0m");
    }
    for (int i = 0; i < console_pending_bells && i < 3; i++) out("\a");
    console_pending_bells = 0;
    out_goto(console_screen_column(), console_screen_row());
    out("\x1b[?25h");
    send_out();
}

void take_terminal() {
    if (!keys_from_terminal) return;
    termios raw = saved_modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl-C, Ctrl-Z
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
}

// The last row with anything on it, 0 for a blank screen.
int last_shown_row() {
    for (int y = screen_rows; y > 0; y--)
        for (int x = 0; x < screen_columns; x++)
            if (shown[y - 1][x] != ' ' && shown[y - 1][x] != '\0') return y;
    return 0;
}

// Leaves the drawn screen as it stands, whole: the cursor goes to the first
// row below it, or, when the screen fills the terminal to its bottom row, to
// the end of that row, since one more line would scroll the top row away.
// Safe in a signal handler: plain writes from a buffer of its own.
void give_back_terminal() {
    if (!terminal_held) return;
    terminal_held = false;
    if (drawing) {
        winsize size{};
        int terminal_rows = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 ? size.ws_row : screen_rows;
        int row = last_shown_row() + 1;
        int column = 1;
        if (row > terminal_rows) {
            row = terminal_rows;
            column = screen_columns;
            while (column > 1 && (shown[row - 1][column - 1] == ' ' || shown[row - 1][column - 1] == '\0')) column--;
            if (column < screen_columns) column++;
        }
        char leave[32] = "\x1b[0m\x1b[?25h\x1b[";
        size_t length = std::strlen(leave);
        auto put_number = [&](int number) {
            if (number >= 10) leave[length++] = static_cast<char>('0' + number / 10 % 10);
            leave[length++] = static_cast<char>('0' + number % 10);
        };
        put_number(row);
        leave[length++] = ';';
        put_number(column);
        leave[length++] = 'H';
        write_all(STDOUT_FILENO, leave, length);
    }
    if (keys_from_terminal) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
}

void on_fatal_signal(int signal_number) {
    give_back_terminal();
    raise(signal_number);  // the handler was reset: the default action ends us
}

void catch_signal(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// Draws the whole screen again from a signal handler, or, when the handler
// interrupted a flush, has that flush do it.
void redraw_in_handler() {
    if (!drawing) return;
    if (flushing) {
        redraw_all = 1;
    } else {
        draw(true);
    }
}

void on_suspend(int) {
    int saved_errno = errno;
    give_back_terminal();
    catch_signal(SIGTSTP, SIG_DFL, 0);
    sigset_t just_stop;
    sigemptyset(&just_stop);
    sigaddset(&just_stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &just_stop, nullptr);
    raise(SIGTSTP);
    // Running again.
    catch_signal(SIGTSTP, on_suspend, SA_RESTART);
    terminal_held = true;
    take_terminal();
    redraw_in_handler();
    errno = saved_errno;
}

void on_resize(int) {
    int saved_errno = errno;
    redraw_in_handler();
    errno = saved_errno;
}

// A screen that cannot be written is no run: the program ends with status 1.
void end_if_output_failed() {
    if (output_error == 0) return;
    give_back_terminal();
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program_name, std::strerror(output_error));
    std::exit(1);
}

void check_size() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return;
    if (size.ws_col >= screen_columns && size.ws_row >= screen_rows) return;
    std::fprintf(stderr, "%s needs an 80x25 terminal; this one is %dx%d.\n", program_name, size.ws_col, size.ws_row);
    std::exit(1);
}

}  // namespace

void console_start(const char* program) {
    keys_from_terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_modes) == 0;
    drawing = isatty(STDOUT_FILENO);
    program_name = program;
    if (drawing) check_size();
    console_mode = console_backend::started;
    if (!keys_from_terminal && !drawing) return;
    terminal_held = true;
    std::atexit(give_back_terminal);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        catch_signal(signal_number, on_fatal_signal, SA_RESETHAND);
    catch_signal(SIGTSTP, on_suspend, SA_RESTART);
    if (drawing) catch_signal(SIGWINCH, on_resize, SA_RESTART);
    take_terminal();
    if (drawing) console_redraw();
}

int console_next_byte(int wait_ms) {
    if (console_mode == console_backend::memory) return console_end_of_input;
    if (console_mode == console_backend::script) return script_next_byte();
    if (keys_from_terminal && wait_ms >= 0) {
        pollfd typed{STDIN_FILENO, POLLIN, 0};
        int ready;
        while ((ready = poll(&typed, 1, wait_ms)) < 0 && errno == EINTR) {
        }
        if (ready == 0) return console_timeout;
    }
    for (;;) {
        unsigned char byte;
        ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        return console_end_of_input;
    }
}

int console_escape_wait_ms() {
    return console_mode == console_backend::started && keys_from_terminal ? escape_wait_ms : -1;
}

void console_flush() {
    if (console_mode != console_backend::started || !drawing) {
        console_pending_bells = 0;
        return;
    }
    flushing = 1;
    bool whole = redraw_all != 0;
    redraw_all = 0;
    draw(whole);
    for (;;) {
        while (redraw_all) {
            redraw_all = 0;
            draw(true);
        }
        flushing = 0;
        if (!redraw_all) break;  // a signal came after the loop looked
        flushing = 1;
    }
    clock_gettime(CLOCK_MONOTONIC, &last_flush);
    end_if_output_failed();
}

void console_redraw() {
    if (console_mode != console_backend::started || !drawing) return;
    redraw_all = 1;
    console_flush();
}

bool console_keys_from_terminal() { return console_mode == console_backend::started && keys_from_terminal; }

void console_drop_typed_keys() {
    if (console_keys_from_terminal()) tcflush(STDIN_FILENO, TCIFLUSH);
}

void console_flush_now_and_then() {
    if (console_mode != console_backend::started || !drawing) return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long elapsed = (now.tv_sec - last_flush.tv_sec) * 1'000'000'000L + (now.tv_nsec - last_flush.tv_nsec);
    if (elapsed >= flush_interval_ns) console_flush();
}

void console_record_screen() {
    if (console_mode != console_backend::started) return;
    if (drawing) {
        console_flush();
    } else {
        std::string text = console_screen_text();
        write_all(STDOUT_FILENO, text.data(), text.size());
        end_if_output_failed();
    }
}

void console_exit(int status) {
    console_record_screen();
    give_back_terminal();
    std::exit(status);
}
