#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "deal/deal.h"
#include "dealfile/deal_file.h"
#include "dialogue/dialogue.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh temporary directory, as the deal file lives in
// the current directory.
class DealFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ddfile_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_dir_ = fs::current_path();
        fs::current_path(dir_);
        console_use_script("");
        error_msg = 0;
    }
    void TearDown() override {
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
    }
    static void write_text(const std::string& text) {
        std::ofstream(deal_file_name, std::ios::binary) << text;
    }
    static std::string read_text() {
        std::ifstream in(deal_file_name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    fs::path dir_, old_dir_;
};

// A full deal: North all spades, East all hearts, South diamonds, West clubs.
void set_full_deal() {
    n_cards_per_hand = 13;
    for (int p = 0; p < 4; p++)
        for (int k = 0; k < 13; k++) hands[13 * p + k] = static_cast<signed char>(16 * p + 1 + k);
}

void set_one_card_deal() {
    for (signed char& slot : hands) slot = 0;
    n_cards_per_hand = 1;
    hands[0] = 1;
    hands[13] = 17;
    hands[26] = 33;
    hands[39] = 49;
}

std::string one_card_example() {
    std::string text = "1 ";
    for (int code : {1, 17, 33, 49}) {
        text += std::to_string(code) + " ";
        for (int k = 0; k < 12; k++) text += "0 ";
    }
    return text;
}

TEST_F(DealFile, OneCardExampleIsWrittenExactly) {
    set_one_card_deal();
    write_file();
    std::string text = read_text();
    EXPECT_EQ(text.size(), 109u);
    EXPECT_EQ(text, one_card_example());
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(DealFile, RoundTripKeepsCountAndEverySlot) {
    set_full_deal();
    signed char saved[52];
    std::copy(hands, hands + 52, saved);
    write_file();
    for (signed char& slot : hands) slot = 0;
    n_cards_per_hand = 0;
    read_file();
    EXPECT_EQ(n_cards_per_hand, 13);
    EXPECT_TRUE(std::equal(hands, hands + 52, saved));
    EXPECT_EQ(error_msg, 0);
}

TEST_F(DealFile, SavingTwiceKeepsOnlyTheSecondDealAndNoStrayFiles) {
    set_full_deal();
    write_file();
    set_one_card_deal();
    write_file();
    EXPECT_EQ(read_text(), one_card_example());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) files++;
    EXPECT_EQ(files, 1);
}

TEST_F(DealFile, OtherWhiteSpaceFormsLoadTheSameDeal) {
    std::string one_line = one_card_example();
    std::string per_line, crlf;
    std::istringstream numbers(one_line);
    for (std::string number; numbers >> number;) {
        per_line += number + "\n";
        crlf += number + "\r\n";
    }
    for (const std::string& text : {per_line, crlf, "  \t" + one_line + "\n999 trailing text"}) {
        write_text(text);
        for (signed char& slot : hands) slot = 5;
        n_cards_per_hand = 0;
        read_file();
        EXPECT_EQ(n_cards_per_hand, 1);
        EXPECT_EQ(hands[0], 1);
        EXPECT_EQ(hands[13], 17);
        EXPECT_EQ(hands[26], 33);
        EXPECT_EQ(hands[39], 49);
        EXPECT_EQ(std::count(hands, hands + 52, 0), 48);
    }
}

// Replaces the number at a position (0 = the count) of the one-card example.
std::string with_number(int position, const std::string& value) {
    std::istringstream in(one_card_example());
    std::string text, number;
    for (int i = 0; in >> number; i++) text += (i == position ? value : number) + " ";
    return text;
}

TEST_F(DealFile, DamagedFilesAreRefusedAsAWhole) {
    std::string full_text;
    {
        char buffer[deal_text_capacity];
        set_full_deal();
        full_text.assign(buffer, static_cast<size_t>(format_deal_text(13, hands, buffer)));
    }
    const std::string example = one_card_example();
    const std::string cases[] = {
        "",                                        // empty
        example.substr(0, example.size() - 2),     // 52 numbers
        with_number(0, "0"),                       // count 0
        with_number(0, "14"),                      // count too high
        with_number(0, "-1"),                      // negative count
        with_number(0, "99999999999"),             // beyond int
        with_number(5, "x"),                       // text that is no number
        with_number(1, "14"),                      // no card code
        with_number(1, "64"),                      // no card code
        with_number(1, "-3"),                      // negative slot
        with_number(1, "300"),                     // beyond a char
        with_number(14, "1"),                      // a card twice
        with_number(1, "0"),                       // North short
        with_number(2, "2"),                       // North one card too many
        with_number(0, "2"),                       // every hand short of the count
        full_text.substr(0, full_text.find(" 1 2 ")) + " 2 1 " +
            full_text.substr(full_text.find(" 1 2 ") + 5),  // out of order
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("file: \"" + text + "\"");
        write_text(text);
        for (signed char& slot : hands) slot = 7;
        n_cards_per_hand = 0;
        console_use_script("");
        error_msg = 0;
        move_cursor(10, 3);
        read_file();
        EXPECT_EQ(n_cards_per_hand, 0);
        EXPECT_EQ(std::count(hands, hands + 52, 0), 52);
        EXPECT_EQ(console_row(25).rfind(deal_file_damaged_msg, 0), 0u);
        EXPECT_EQ(console_bell_count(), 1);
        EXPECT_EQ(console_screen_column(), 10);
        EXPECT_EQ(console_screen_row(), 3);
    }
}

TEST_F(DealFile, FailedSaveLeavesTheOldFileWhole) {
    set_one_card_deal();
    write_file();
    const std::string old_text = read_text();
    set_full_deal();
    // The new file cannot grow past a few bytes: the write fails part way.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 20;
            setrlimit(RLIMIT_FSIZE, &limit);
            write_file();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_text(), old_text);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) files++;
    EXPECT_EQ(files, 1);
}

TEST_F(DealFile, MissingFileEndsTheProgramWithStatusZero) {
    EXPECT_EXIT(
        {
            read_file();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
