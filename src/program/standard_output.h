// Standard output as the programs end: a failed write, flush or close is a
// failure the exit status reports, never a silent loss.
#pragma once

// Keeps descriptors 0 to 2 taken where the program was started with one of
// them closed, so that no file the program opens gets the number of a
// standard stream; each still fails as a closed one does (EBADF).
void hold_standard_descriptors();

// Flushes and closes standard output. Returns 0, or, when a write to it
// failed or fails now, 1 after one line on standard error naming the error
// (earlier_error, where a write before it failed with that errno).
int close_standard_output(const char* program, int earlier_error = 0);

// The text on standard output, which is then closed as above.
int print_and_close(const char* program, const char* text);
