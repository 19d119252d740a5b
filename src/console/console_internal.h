// What the parts of the console layer share: the screen model's cells, the
// backend in use, and the byte source beneath the key decoder.
#pragma once

enum class console_backend {
    memory,    // not started: kept in memory, nothing drawn, no keys
    script,    // keys from a test's text
    started,   // console_start ran: keys from standard input
};
extern console_backend console_mode;

// The cells, row by row in screen coordinates from 0.
extern char console_cells[25][80];
// 1 where a cell is highlighted, else 0.
extern char console_marks[25][80];
// Bells sounded and not yet passed on to a terminal.
extern int console_pending_bells;

// Next byte of the key source, 0 to 255; console_timeout when nothing came
// within wait_ms (only a terminal waits; below 0 waits for ever),
// console_end_of_input when the source is exhausted.
constexpr int console_timeout = -2;
constexpr int console_end_of_input = -1;
int console_next_byte(int wait_ms);
int script_next_byte();
// How long an Esc waits for the rest of a sequence on a terminal; below 0 for
// a pipe or script, where the next byte decides however late it comes.
int console_escape_wait_ms();

// Brings the terminal up to date with the model (nothing without one).
void console_flush();
// The same, at most every few hundredths of a second, so output during a
// long search shows without costing a redraw per character.
void console_flush_now_and_then();
// Draws the whole screen anew from the model (a terminal may have lost it).
void console_redraw();
// Whether the keys come from a terminal, where a person types them.
bool console_keys_from_terminal();
// Drops the bytes a terminal holds that were typed and not yet read.
void console_drop_typed_keys();
// Ends the program as at end of input (the test's handler, or the status
// the program set).
[[noreturn]] void console_input_ended();

// Backspace echo: the cell before the cursor (the end of the previous row at
// the window's left column) is blanked and becomes the cursor.
void console_erase_back();

// Blank screen, whole-screen window, cursor at 1,1, no bells.
void console_reset_model();
