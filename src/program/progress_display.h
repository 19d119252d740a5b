// The line of play on the console: the report's and the progress display's.
#pragma once

// line[0..n_cards), one trick a line, each card as suit letter, colon, rank
// symbol and a blank; each trick begins with a line end.
void print_line_of_play(const signed char* line, int n_cards);

// The progress display: the line being searched, line[0..n_cards), under the
// heading at row 5, one trick a row.
void show_progress(const signed char* line, int n_cards);
// A new search: the progress display starts anew.
void forget_progress_display();
