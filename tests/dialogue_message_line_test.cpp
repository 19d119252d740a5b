/*
 * Checks the message line on row 25: print_error_msg writes there and rings the bell,
 * clear_error_msg blanks it in silence, and error_msg records whether a message is showing.
 */
#include "dialogue/dialogue.h"
#include "dialogue_support.h"

using namespace dialogue_test;

TEST(MessageLine, AShorterMessageReplacesALongerOneAndTheCursorGoesBack) {
    start_script("");
    move_cursor(10, 5);
    print_error_msg(err_msg7);
    EXPECT_EQ(console_row(25), padded("Too few cards, Start entering hand again"));
    // The first message has 40 characters and this one 14, so without blanking 26 old ones would
    // remain.
    print_error_msg(err_msg3);
    EXPECT_EQ(console_row(25), padded("Too Many Cards"));
    EXPECT_EQ(console_screen_column(), 10);
    EXPECT_EQ(console_screen_row(), 5);
    EXPECT_EQ(console_bell_count(), 2);
    EXPECT_EQ(error_msg, 1);
}

TEST(MessageLine, BlankingCoversColumnsOneToFortyFiveSilently) {
    start_script("");
    move_cursor(1, 25);
    console_write(std::string(60, 'x').c_str());
    move_cursor(7, 3);
    // Set by hand, so the blanking is tested without print_error_msg.
    error_msg = 1;
    clear_error_msg();
    EXPECT_EQ(console_row(25), padded(std::string(45, ' ') + std::string(15, 'x')));
    EXPECT_EQ(console_screen_column(), 7);
    EXPECT_EQ(console_screen_row(), 3);
    EXPECT_EQ(console_bell_count(), 0);
    EXPECT_EQ(error_msg, 0);
}

TEST(MessageLine, WithNoMessagePendingTheLineIsWrittenOverUnblanked) {
    start_script("");
    move_cursor(1, 25);
    console_write(std::string(30, 'x').c_str());
    move_cursor(2, 2);
    print_error_msg(err_msg3);
    // The 14 characters of the message cover the first of the 30 x's and leave 16.
    EXPECT_EQ(console_row(25), padded("Too Many Cards" + std::string(16, 'x')));
    EXPECT_EQ(console_bell_count(), 1);
}
