// The set-up conversation and its parts: the message line, hand entry, the
// layout display and the key reader.
#pragma once

// Messages of the message line.
extern const char err_msg2[45];
extern const char err_msg3[45];
extern const char err_msg4[45];
extern const char err_msg5[45];
extern const char err_msg6[45];
extern const char err_msg7[45];
extern const char err_msg8[45];

// 1 while the message line may hold a message.
extern int error_msg;

// The whole set-up of one analysis: the deal (typed or from the deal file),
// its confirmation and saving, the leader, the trumps and the two goals.
// Returns with the deal prepared for the search.
void receive_input();

// Whether a save of the deal failed in this run: the deal stayed in memory
// and the conversation went on, and the program's end reports the failure.
extern bool deal_save_failed;

// The note on the message line when the deal file holds no valid deal.
extern const char deal_file_damaged_msg[];

// Message line, row 25 columns 1-45; the cursor is put back afterwards.
void clear_error_msg();
int print_error_msg(const char* msg);

// One key into inp[0] (not upper-cased); for an extended key inp[0] is 0 and
// inp[1] gets its second code. Returns the number of codes read, 1 or 2.
int getinput(signed char* inp);

// Hand entry: one player's hand typed suit by suit into array (all 52 slots).
int input_hand(signed char* array, int hand_number, int count_max);
signed char card_val(signed char inp, int suit);
int used_card_check(const signed char* array, signed char card);

// One player's hand, from its first slot h, j slots, in one line (mode 1) or
// four rows (any other mode).
void print_hand(const signed char* h, int j, int mode);
