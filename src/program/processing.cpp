/*
 * Runs one analysis on the global deal and goals, with hooks that draw on the console during the
 * search, then prints the result below the heading and returns it.
 */
#include "program/processing.h"

#include "console/console.h"
#include "deal/deal.h"
#include "program/progress_display.h"

// The search's progress display writes from row 5 downward; the report from
// row 6 on writes over it.
static void show_first_tricks(int first_tricks) {
    // Without this, the first progress call would compare with the previous search's cards and
    // redraw only the rows that differ.
    forget_progress_display();
    set_window(1, 1, 80, 25);
    move_cursor(1, 4);
    console_printf("There are %d first tricks\r\n", first_tricks);
}

report processing() {
    deal_setup deal{leader, trumps, n_cards_per_hand, {}};
    for (int i = 0; i < 52; i++) deal.hands[i] = hands[i];
    install_analysis_hooks({show_first_tricks, show_progress});
    report result = analyse(deal, {n_easy_tricks_ns, n_easy_tricks_ew});
    // Hooks stay installed between analyses, so a later one would draw on the screen unless they
    // are cleared here.
    install_analysis_hooks({});
    set_window(1, 1, 80, 25);
    move_cursor(1, 6);
    console_printf("North won %d tricks\r\nCards Played = ", result.tricks_north);
    print_line_of_play(result.line, result.line_length);
    return result;
}
