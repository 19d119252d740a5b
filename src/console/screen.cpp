// The 80 by 25 screen model: cells, text window, cursor, and the two kinds
// of output that share the cursor.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/console_internal.h"

namespace {

// Window and cursor in screen coordinates, counted from 1.
constinit int win_left = 1, win_top = 1, win_right = screen_columns, win_bottom = screen_rows;
// Both stay inside the window between calls: put wraps as soon as a character fills the right
// column, so the cursor never rests beyond the edge.
constinit int cur_x = 1, cur_y = 1;
// Total since the last reset; console_pending_bells counts the same bells but is zeroed by each
// flush.
constinit int bells = 0;
constinit char highlight = 0;

char& cell(int x, int y) { return console_cells[y - 1][x - 1]; }
char& mark(int x, int y) { return console_marks[y - 1][x - 1]; }

void blank_row_part(int y) {
    for (int x = win_left; x <= win_right; x++) cell(x, y) = ' ', mark(x, y) = 0;
}

// Rows from..bottom-1 of the window take the row below; the bottom one blanks.
void pull_rows_up(int from) {
    // Copying from the top down reads each row before it is overwritten. When from is already
    // win_bottom the loop does nothing and that row is just blanked. Columns outside the window
    // stay untouched.
    int width = win_right - win_left + 1;
    for (int y = from; y < win_bottom; y++) {
        std::memcpy(&cell(win_left, y), &cell(win_left, y + 1), width);
        std::memcpy(&mark(win_left, y), &mark(win_left, y + 1), width);
    }
    blank_row_part(win_bottom);
}

// Moves down without changing the column; on the window's bottom row the text scrolls and the
// cursor stays.
void line_feed() {
    if (cur_y < win_bottom) {
        cur_y++;
    } else {
        pull_rows_up(win_top);
    }
}

void put(char ch, bool stdout_text) {
    switch (ch) {
    case '\r':
        cur_x = win_left;
        return;
    case '\n':
        // Standard output text gets a carriage return with its newline; console text keeps its
        // column and needs "\r\n" to start a new row.
        if (stdout_text) cur_x = win_left;
        line_feed();
        return;
    case '\a':
        bells++;
        console_pending_bells++;
        return;
    default:
        cell(cur_x, cur_y) = ch;
        mark(cur_x, cur_y) = highlight;
        // The wrap is immediate: in a full-width window a character at column 80 leaves the cursor
        // at column 1 of the next row, and one in the bottom right cell scrolls the window at
        // once.
        if (++cur_x > win_right) {
            cur_x = win_left;
            line_feed();
        }
    }
}

void write_text(const char* text, bool stdout_text) {
    while (*text != '\0') put(*text++, stdout_text);
    console_flush_now_and_then();
}

void write_formatted(bool stdout_text, const char* format, va_list args) {
    // Formatted text beyond 2047 characters is cut off, as the last byte holds the terminator.
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    write_text(text, stdout_text);
}

}  // namespace

constinit char console_cells[25][80] = {};
constinit char console_marks[25][80] = {};
constinit int console_pending_bells = 0;

// The cells start blank even for code that writes before anything started.
[[maybe_unused]] static const bool cells_blanked = (std::memset(console_cells, ' ', sizeof console_cells), true);

void console_reset_model() {
    std::memset(console_cells, ' ', sizeof console_cells);
    std::memset(console_marks, 0, sizeof console_marks);
    highlight = 0;
    win_left = 1, win_top = 1, win_right = screen_columns, win_bottom = screen_rows;
    cur_x = 1, cur_y = 1;
    bells = 0;
    console_pending_bells = 0;
}

void set_window(int left, int top, int right, int bottom) {
    // A window that is off the screen or inverted is ignored, leaving the old window and cursor in
    // force.
    if (left < 1 || top < 1 || right > screen_columns || bottom > screen_rows || left > right || top > bottom)
        return;
    win_left = left, win_top = top, win_right = right, win_bottom = bottom;
    cur_x = left, cur_y = top;
}

void clear_window() {
    for (int y = win_top; y <= win_bottom; y++) blank_row_part(y);
    cur_x = win_left, cur_y = win_top;
    console_flush_now_and_then();
}

void move_cursor(int column, int row) {
    if (column < 1 || row < 1 || column > win_right - win_left + 1 || row > win_bottom - win_top + 1) return;
    // Positions count from 1 within the window: with win_left 11, column 3 becomes screen column
    // 13.
    cur_x = win_left + column - 1;
    cur_y = win_top + row - 1;
}

int cursor_column() { return cur_x - win_left + 1; }
int cursor_row() { return cur_y - win_top + 1; }

void delete_line() {
    pull_rows_up(cur_y);
    console_flush_now_and_then();
}

// Does not flush; read_line's next read_key does that before it waits. At the window's top left
// cell nothing changes.
void console_erase_back() {
    if (cur_x > win_left) {
        cur_x--;
    } else if (cur_y > win_top) {
        cur_x = win_right;
        cur_y--;
    } else {
        return;
    }
    cell(cur_x, cur_y) = ' ';
    mark(cur_x, cur_y) = 0;
}

// Affects only characters written afterwards; cells blanked by clearing or scrolling are always
// unmarked.
void set_highlight(bool on) { highlight = on ? 1 : 0; }

bool console_highlighted(int column, int row) {
    // Takes screen coordinates, not window ones; the range tests come first so that the array is
    // never indexed outside its bounds.
    return column >= 1 && row >= 1 && column <= screen_columns && row <= screen_rows && console_marks[row - 1][column - 1];
}

void console_put(char ch) {
    put(ch, false);
    console_flush_now_and_then();
}

void console_write(const char* text) { write_text(text, false); }

void console_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write_formatted(false, format, args);
    va_end(args);
}

void stdout_write(const char* text) { write_text(text, true); }

void stdout_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write_formatted(true, format, args);
    va_end(args);
}

std::string console_row(int row) {
    if (row < 1 || row > screen_rows) return std::string();
    // The cells carry no terminator, so the length must be given.
    return std::string(console_cells[row - 1], screen_columns);
}

std::string console_screen_text() {
    std::string text;
    for (int row = 1; row <= screen_rows; row++) {
        std::string line = console_row(row);
        // On a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the whole line
        // is erased and only its newline remains.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

int console_bell_count() { return bells; }
int console_screen_column() { return cur_x; }
int console_screen_row() { return cur_y; }
