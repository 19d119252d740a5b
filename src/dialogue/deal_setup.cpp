#include "dialogue/dialogue.h"
#include "dealfile/deal_file.h"
#include "program/deal_preparation.h"
#include "program/globals.h"

// Minimal set-up until the conversation lands: the deal from the deal file,
// North on lead, no trumps, no goals.
void receive_input() {
    while (n_cards_per_hand == 0) {
        deal_reset();
        read_file();
    }
    deal_derive();
    leader = 0;
    trumps = -1;
    n_easy_tricks_ns = 0;
    n_easy_tricks_ew = 0;
    deal_locate_cards();
}
