// The text console: an 80 by 25 screen model kept in memory, drawn to a real
// terminal (raw mode, ANSI sequences) or, when standard output is no terminal,
// recorded as plain text; keys from the terminal, from a pipe, or from a
// script given by a test. Columns and rows count from 1 at the top left
// corner of the current text window.
#pragma once

#include <string>

constexpr int screen_columns = 80;
constexpr int screen_rows = 25;

// ---- Lifetime ----

// Picks the backend from standard input and output: a terminal is put in raw
// mode without echo (and restored on every way out); anything else is read
// byte by byte. Ends the program with one line on standard error and exit
// status 1 when the terminal is smaller than 80 by 25, the line naming the
// program. Called once, by main, before any other console operation; until
// then (and in the batch tool) the screen lives in memory only and there are
// no keys.
void console_start(const char* program = "ddanalyse");

// Draws the final screen (or writes its plain copy), restores the terminal and
// ends the program with this status. Whenever a write to standard output
// fails, the program ends at once instead, with one line on standard error
// naming the error and exit status 1.
[[noreturn]] void console_exit(int status);

// Brings the terminal up to date with the screen model; when standard output
// is no terminal, writes a plain-text copy of the screen instead. The program
// calls it where a scripted run should leave a record (at "Again?").
void console_record_screen();

// ---- Screen model ----

// Sets the text window in screen coordinates and puts the cursor at its top
// left corner; a window that does not fit on the screen is ignored.
void set_window(int left, int top, int right, int bottom);
// Blanks the current window and puts the cursor at its top left corner.
void clear_window();
// Moves the cursor; a position outside the window is ignored.
void move_cursor(int column, int row);
int cursor_column();
int cursor_row();
// Deletes the cursor's row of the window: the rows below move up, the bottom
// row of the window becomes blank.
void delete_line();

// Console-window output at the cursor: '\r' to the window's left column, '\n'
// one row down in the same column, '\a' sounds the bell and takes no place;
// wraps at the right edge of the window and scrolls at its bottom.
void console_put(char ch);
void console_write(const char* text);
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether console and standard-output text written from now on is
// highlighted: reverse video at a terminal; the plain copy of the screen
// shows no difference. Off at the start and after console_use_script.
void set_highlight(bool on);

// Standard-output text: the same as console output, except that '\n' moves to
// the left column of the next row.
void stdout_write(const char* text);
void stdout_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Keys and lines ----

// One key without echo, in the PC convention: a printable key as itself, Enter
// as 13 (also a line feed from a pipe), a lone Esc as 27, Backspace as 8; a
// cursor, editing or function key as 0 followed, at the next call, by its
// second code (Up 72, Down 80, Left 75, Right 77, Home 71, End 79, PgUp 73,
// PgDn 81, Ins 82, Del 83, F1-F10 59-68, F11 133, F12 134, any other 1).
// At end of input the program ends cleanly, with the status set below. At a
// terminal Ctrl-L is no key: it draws the whole screen again, and the next
// key is read.
int read_key();

// The exit status when the keys run out: 1 until the program says that an
// end is normal where it waits (input that stops mid-question is a failure).
void console_set_end_of_input_status(int status);

// Throws away the keys typed at a terminal and not yet read, so that a key
// pressed during a long search cannot answer the question that follows it.
// Keys from a pipe or a script are all kept.
void discard_typeahead();

// Reads one line, echoed at the cursor as typed; Backspace removes the last
// character, Enter ends the line (and is not echoed). At most size - 1
// characters are kept, the surplus is dropped; the result is terminated.
void read_line(char* buffer, int size);

// The first decimal integer of a text as "%d" would find it (blanks, an
// optional sign, digits). Returns false when there is none. A number beyond
// the range of int is clamped to INT_MIN or INT_MAX, so it is out of every
// range the program accepts.
bool scan_first_int(const char* text, int* value);

// Upper case for a to z; every other code unchanged.
char upcase(char ch);

// ---- Clock and delay ----

// A reading of a monotonic clock split into time-of-day fields; two readings
// never go backwards, whatever the wall clock does.
struct time_of_day {
    unsigned ti_min;
    unsigned ti_hour;
    unsigned ti_hund;
    unsigned ti_sec;
};
void get_time(time_of_day* t);
// The split get_time makes of a count of hundredths; hours go past 23.
time_of_day time_of_day_from_hundredths(unsigned long long hundredths);
void delay_ms(int milliseconds);

// ---- For tests ----

// Scripted backend: resets the screen model (blank, whole-screen window,
// cursor at 1,1, no bells) and takes the keys from this text, decoded exactly
// as bytes from a pipe are. Nothing is drawn to the terminal.
void console_use_script(const char* keys);
// What happens when the keys run out; by default the program ends as at end
// of input. A test may install a handler that throws; nullptr puts the
// default back, and a handler that returns ends the program as well.
void console_on_end_of_input(void (*handler)());
// Whether the cell at screen column and row (from 1) is highlighted.
bool console_highlighted(int column, int row);
// One row of the screen (1 to 25), all 80 columns.
std::string console_row(int row);
// The whole screen: 25 rows, trailing blanks trimmed, each ended by '\n'.
std::string console_screen_text();
// Bells sounded since the script began.
int console_bell_count();
// The cursor in screen coordinates.
int console_screen_column();
int console_screen_row();
