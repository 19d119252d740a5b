// The outer cycle of analyses.
#pragma once

#include "console/console.h"

void initialize();
void generate_output();
void terminate();

// Hundredths of a second from t1 to t2, by the time-of-day fields.
long runtime_between(const time_of_day& t1, const time_of_day& t2);
void print_runtime(long runtime);

// The exit status of the run so far: 1 once a save of the deal failed.
int run_exit_status();

// Asks "Again?"; true for Y, y or Enter. The end of input there is a
// normal end.
bool ask_again();

// Runs analyses until the user declines another; returns the exit status.
int run_cycle();
