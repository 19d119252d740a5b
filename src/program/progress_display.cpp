#include "program/progress_display.h"

#include <cstring>

#include "console/console.h"
#include "deal/cards.h"

// Positions from..to of line, each trick on a line of its own.
static void print_tricks(const signed char* line, int from, int to) {
    char text[64 * 6 + 1];
    char* at = text;
    for (int i = from; i < to; i++) {
        if (i % 4 == 0) {
            *at++ = '\r';
            *at++ = '\n';
        }
        int y = line[i];
        *at++ = suit_letter[y];
        *at++ = ':';
        *at++ = sy[y];
        *at++ = ' ';
    }
    *at = '\0';
    console_write(text);
}

void print_line_of_play(const signed char* line, int n_cards) { print_tricks(line, 0, n_cards); }

// The cards the progress display shows, when the screen holds them as the
// display left them, one trick a row below the heading at row 5 (nothing
// else writes to the screen while the search runs).
static signed char shown[64];
static bool shown_in_place = false;

void forget_progress_display() { shown_in_place = false; }

// The display is rewritten for every card tried at its position; the rows of
// the tricks that did not change already hold what a rewrite would write.
void show_progress(const signed char* line, int n_cards) {
    if (shown_in_place) {
        int first = 0;
        while (first < n_cards && shown[first] == line[first]) first++;
        if (first == n_cards) return;
        first -= first % 4;
        std::memcpy(shown + first, line + first, static_cast<size_t>(n_cards - first));
        move_cursor(1, 5 + first / 4);
        print_tricks(line, first, n_cards);
        return;
    }
    move_cursor(1, 5);
    console_write("Now playing trick one as");
    bool heading_on_one_row = cursor_row() == 5 && cursor_column() == 25;
    print_line_of_play(line, n_cards);
    // Only where no row wrapped and nothing scrolled does a row keep its place.
    shown_in_place = heading_on_one_row && cursor_row() == 5 + (n_cards + 3) / 4;
    std::memcpy(shown, line, static_cast<size_t>(n_cards));
}
