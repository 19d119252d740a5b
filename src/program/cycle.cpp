/*
 * Repeats whole analyses until the user declines another. Each round clears the line of play and
 * the card owners, lets the dialogue set up the deal, runs the search between two clock readings
 * and prints the time between them. The exit status comes from deal_save_failed, both when the
 * input ends at the question and when the loop ends.
 */
#include "program/cycle.h"

#include "console/input_buffers.h"
#include "dialogue/dialogue.h"
#include "program/processing.h"
#include "search/search.h"

void initialize() {
    for (int i = 0; i < 64; i++) {
        card.list[i] = 0;
        owner[i] = 0;
    }
}

void generate_output() {}

void terminate() {}

long runtime_between(const time_of_day& t1, const time_of_day& t2) {
    auto diff = [](unsigned later, unsigned earlier) {
        return static_cast<long>(later) - static_cast<long>(earlier);
    };
    // Each step carries the larger unit down, so a negative difference below it cancels:
    // 10:59:59.90 to 11:00:00.10 gives 1, then 60 - 59 = 1, again 60 - 59 = 1, then 100 - 80 = 20
    // hundredths.
    long runtime = diff(t2.ti_hour, t1.ti_hour);
    runtime = runtime * 60 + diff(t2.ti_min, t1.ti_min);
    runtime = runtime * 60 + diff(t2.ti_sec, t1.ti_sec);
    runtime = runtime * 100 + diff(t2.ti_hund, t1.ti_hund);
    return runtime;
}

void print_runtime(long runtime) {
    console_printf("\r\nThe runtime was:\r\n%ld.%02ld seconds\r\n", runtime / 100, runtime % 100);
}

int run_exit_status() { return deal_save_failed ? 1 : 0; }

bool ask_again() {
    console_write("\r\n\nAgain? \a ");
    console_record_screen();
    discard_typeahead();  // keys typed during the search are no answer
    console_set_end_of_input_status(run_exit_status());  // input may end here
    getinput(input);
    console_set_end_of_input_status(1);
    input[0] = static_cast<signed char>(upcase(static_cast<char>(input[0])));
    if (input[0] != 'Y' && input[0] != 13) return false;
    console_write("Yes");
    delay_ms(500);
    return true;
}

int run_cycle() {
    int done = 0;
    while (done == 0) {
        time_of_day t1;
        time_of_day t2;
        initialize();
        receive_input();
        get_time(&t1);
        processing();
        generate_output();
        terminate();
        get_time(&t2);
        print_runtime(runtime_between(t1, t2));
        if (!ask_again()) done = 1;
    }
    return run_exit_status();
}
