/*
 * Checks how the global deal is saved to a file and loaded back, comparing text, memory, status
 * and folder contents. Each test runs in a fresh folder made current by the fixture; derived
 * fixtures hand that folder to an ordinary user, since root would pass the permission checks under
 * test. Tables of cases lay out files, links, pipes or folders and run one save or load as that
 * user. The helpers that build deals share the one global deal, so it has to be set after the
 * files are laid out. The last test kills saves under way and expects a whole file each time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
#include "ordinary_user.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

void write_text(const std::string& text, const std::string& name = deal_file_name) {
    std::ofstream(name, std::ios::binary) << text;
}

std::string read_text(const std::string& name = deal_file_name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs each test in a fresh temporary directory, as the deal file lives in
// the current directory.
class DealFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = make_test_subfolder("dealfile");
        ASSERT_FALSE(dir_.empty());
        old_dir_ = fs::current_path();
        fs::current_path(dir_);
        console_use_script("");
        error_msg = 0;
    }
    void TearDown() override {
        // The folder is left before it is removed, and gets its permissions back first, because
        // some cases take away write permission, without which an ordinary user could not delete
        // the entries.
        fs::current_path(old_dir_);
        chmod(dir_.c_str(), 0700);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_dir_;
};

// A full deal: North all spades, East all hearts, South diamonds, West clubs.
void set_full_deal() {
    n_cards_per_hand = 13;
    // Codes run in blocks of 16 per suit, 1 to 13 within a block: East (p = 1) gets 17 to 29, in
    // slots 13 to 25.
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

// Built by hand, without the code under test: the count, then thirteen slots a player, each number
// followed by a space. That makes 2 + 26 + 3 * 27 = 109 characters, as North's card has a
// one-digit code and the other three have two digits.
std::string one_card_example() {
    std::string text = "1 ";
    for (int code : {1, 17, 33, 49}) {
        text += std::to_string(code) + " ";
        for (int k = 0; k < 12; k++) text += "0 ";
    }
    return text;
}

// Leaves the full deal in the global hands as a side effect, so a test that wants to save another
// deal must set it after this call. The text is cut by the length format_deal_text returns and not
// by a closing zero.
std::string full_deal_text() {
    char buffer[deal_text_capacity];
    set_full_deal();
    return std::string(buffer, static_cast<size_t>(format_deal_text(13, hands, buffer)));
}

int entries_in(const fs::path& dir) {
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) files++;
    return files;
}

TEST_F(DealFile, OneCardExampleIsWrittenExactly) {
    set_one_card_deal();
    EXPECT_EQ(write_file(), deal_file_status::ok);
    std::string text = read_text();
    EXPECT_EQ(text.size(), 109u);
    EXPECT_EQ(text, one_card_example());
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(DealFile, RoundTripKeepsCountAndEverySlot) {
    set_full_deal();
    signed char saved[52];
    std::copy(hands, hands + 52, saved);
    EXPECT_EQ(write_file(), deal_file_status::ok);
    // Wiped between save and load, so that a match can come from the file alone.
    for (signed char& slot : hands) slot = 0;
    n_cards_per_hand = 0;
    EXPECT_EQ(read_file(), deal_file_status::ok);
    EXPECT_EQ(n_cards_per_hand, 13);
    EXPECT_TRUE(std::equal(hands, hands + 52, saved));
}

TEST_F(DealFile, SavingTwiceKeepsOnlyTheSecondDealAndNoStrayFiles) {
    set_full_deal();
    EXPECT_EQ(write_file(), deal_file_status::ok);
    set_one_card_deal();
    // The second text is shorter than the first, so remains of the old one would show in the exact
    // comparison.
    EXPECT_EQ(write_file(), deal_file_status::ok);
    EXPECT_EQ(read_text(), one_card_example());
    EXPECT_EQ(entries_in("."), 1);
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
        // No slot should end with a 5, so one that the load skipped is noticed; four cards leave
        // 48 of the 52 slots at 0.
        for (signed char& slot : hands) slot = 5;
        n_cards_per_hand = 0;
        EXPECT_EQ(read_file(), deal_file_status::ok);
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
    // Positions 1 to 52 are the slots: 14 is East's first card, so with_number(14, "1") gives East
    // a card that North already holds.
    for (int i = 0; in >> number; i++) text += (i == position ? value : number) + " ";
    return text;
}

TEST_F(DealFile, DamagedFilesAreRefusedAsAWholeWithoutTouchingTheScreen) {
    const std::string full_text = full_deal_text();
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
        // A damaged file empties the hands: the sevens put in here must all turn to 0. That
        // differs from a missing file, which leaves the deal as it was.
        for (signed char& slot : hands) slot = 7;
        n_cards_per_hand = 0;
        console_use_script("");
        // The cursor is parked away from the corner so that output, even a single space, would
        // show in its position; the screen has to stay at 25 empty rows.
        move_cursor(10, 3);
        EXPECT_EQ(read_file(), deal_file_status::damaged);
        EXPECT_EQ(n_cards_per_hand, 0);
        EXPECT_EQ(std::count(hands, hands + 52, 0), 52);
        EXPECT_EQ(console_screen_text(), std::string(25, '\n'));
        EXPECT_EQ(console_bell_count(), 0);
        EXPECT_EQ(console_screen_column(), 10);
        EXPECT_EQ(console_screen_row(), 3);
    }
}

TEST_F(DealFile, AMissingFileIsReportedAndTheDealLeftAlone) {
    set_one_card_deal();
    EXPECT_EQ(read_file(), deal_file_status::unreadable);
    EXPECT_EQ(n_cards_per_hand, 1);
    EXPECT_EQ(hands[39], 49);
    EXPECT_FALSE(fs::exists(deal_file_name));
}

// ---- The file system's odd cases, met as an ordinary user ----

// A file of the user's, with this text and these permission bits.
void user_file(const std::string& name, const std::string& text, mode_t mode) {
    // The mode is set last, as an ordinary user could not write to a file already made read-only.
    // A failed assertion here returns from the helper alone, so the tests check HasFatalFailure()
    // after the layout.
    write_text(text, name);
    ASSERT_TRUE(ordinary_user::own(name));
    ASSERT_EQ(chmod(name.c_str(), mode), 0);
}
void user_directory(const std::string& name) {
    ASSERT_TRUE(fs::create_directory(name));
    ASSERT_TRUE(ordinary_user::own(name));
}
void user_symlink(const std::string& target, const std::string& name) {
    fs::create_symlink(target, name);
    ASSERT_TRUE(ordinary_user::own(name));
}

// The test's directory, with what a case lays into it, belongs to the user
// the save runs as.
class DealFileAsUser : public DealFile {
protected:
    void SetUp() override {
        DealFile::SetUp();
        ASSERT_TRUE(ordinary_user::own(dir_.string()));
    }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// end the test itself.
#define SKIP_IF_STILL_ROOT(result)                                                 \
    do {                                                                          \
        if ((result) == ordinary_user::cannot_drop) {                             \
            GTEST_SKIP() << "cannot drop root to run this test as an ordinary user"; \
        }                                                                         \
    } while (false)

mode_t mode_of(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

ino_t inode_of(const std::string& name) {
    struct stat st {};
    return stat(name.c_str(), &st) == 0 ? st.st_ino : 0;
}

// umask() tells the old mask only while setting a new one, so the mask is 0 for a moment and then
// put back.
mode_t current_umask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// One row of the save table. lay_out and check run in the test process, with just the save itself
// run as the user; both are plain function pointers, so their lambdas can capture nothing.
struct save_case {
    const char* name;
    void (*lay_out)();             // as the test's user, before the save
    deal_file_status expected;
    void (*check)();               // after the save
};

void PrintTo(const save_case& value, std::ostream* os) { *os << value.name; }

// The one-card deal is saved over whatever lay_out left; old files hold the
// full deal.
class SaveAsUser : public DealFileAsUser, public ::testing::WithParamInterface<save_case> {};

TEST_P(SaveAsUser, SavesSoundly) {
    GetParam().lay_out();
    if (HasFatalFailure()) return;
    // Set after lay_out, because full_deal_text() leaves the full deal in memory.
    set_one_card_deal();
    int result = ordinary_user::run([] { return static_cast<int>(write_file()); });
    SKIP_IF_STILL_ROOT(result);
    ASSERT_LT(result, 100) << "the save did not return: ended with " << result;
    EXPECT_EQ(static_cast<deal_file_status>(result), GetParam().expected);
    GetParam().check();
}


// Each row pairs a starting state with the status and the state afterwards. Together they fix some
// rules: a read-only file is refused even where its folder would allow a replacement, a link stays
// a link while its target changes, and a pipe, folder or device is refused and left in place.
const save_case save_cases[] = {
    {"a_read_only_file_is_left_untouched",
     [] { user_file(deal_file_name, full_deal_text(), 0444); },
     deal_file_status::write_failed,
     [] {
         EXPECT_EQ(read_text(), full_deal_text());
         EXPECT_EQ(mode_of(deal_file_name), 0444u);
         EXPECT_EQ(entries_in("."), 1);
     }},
    {"a_replaced_file_keeps_its_permission_bits",
     [] { user_file(deal_file_name, full_deal_text(), 0600); },
     deal_file_status::ok,
     [] {
         EXPECT_EQ(read_text(), one_card_example());
         EXPECT_EQ(mode_of(deal_file_name), 0600u);
         EXPECT_EQ(entries_in("."), 1);
     }},
    {"a_new_file_takes_the_umask",
     [] {},
     deal_file_status::ok,
     [] {
         EXPECT_EQ(read_text(), one_card_example());
         EXPECT_EQ(mode_of(deal_file_name), 0666u & ~current_umask());
     }},
    {"a_symlink_is_followed_and_stays",
     [] {
         user_directory("store");
         user_file("store/deal.txt", full_deal_text(), 0640);
         user_symlink("store/deal.txt", deal_file_name);
     },
     deal_file_status::ok,
     [] {
         EXPECT_TRUE(fs::is_symlink(deal_file_name));
         EXPECT_EQ(fs::read_symlink(deal_file_name), "store/deal.txt");
         EXPECT_EQ(read_text("store/deal.txt"), one_card_example());
         EXPECT_EQ(mode_of("store/deal.txt"), 0640u);
         EXPECT_EQ(entries_in("store"), 1);
     }},
    {"a_link_to_a_link_to_nothing_yet_creates_the_last_target",
     [] {
         // The file name leads to store/hop, and that to new.txt, which is resolved from store, so
         // the save creates store/new.txt.
         user_directory("store");
         user_symlink("new.txt", "store/hop");
         user_symlink("store/hop", deal_file_name);
     },
     deal_file_status::ok,
     [] {
         EXPECT_TRUE(fs::is_symlink(deal_file_name));
         EXPECT_TRUE(fs::is_symlink("store/hop"));
         EXPECT_EQ(read_text("store/new.txt"), one_card_example());
     }},
    {"a_directory_without_room_gets_the_file_written_in_place",
     [] {
         user_file(deal_file_name, full_deal_text(), 0644);
         // A folder with mode 0555 takes no new entry, so no second file can be put beside the old
         // one; the file itself is still writable, and its contents are replaced where they are.
         ASSERT_EQ(chmod(".", 0555), 0);
     },
     deal_file_status::ok,
     [] { EXPECT_EQ(read_text(), one_card_example()); }},
    {"a_read_only_file_in_a_directory_without_room_is_left_untouched",
     [] {
         user_file(deal_file_name, full_deal_text(), 0444);
         ASSERT_EQ(chmod(".", 0555), 0);
     },
     deal_file_status::write_failed,
     [] { EXPECT_EQ(read_text(), full_deal_text()); }},
    {"no_file_and_a_directory_without_room_is_a_failure",
     [] { ASSERT_EQ(chmod(".", 0555), 0); },
     deal_file_status::write_failed,
     [] { EXPECT_FALSE(fs::exists(deal_file_name)); }},
    {"a_file_with_another_name_is_written_in_place_and_the_leftovers_go",
     [] {
         // Two names share one inode. Putting a new file under one name would leave the old deal
         // under the other, so the save has to write into the existing inode, which the inode
         // comparison confirms.
         user_file(deal_file_name, full_deal_text(), 0644);
         fs::create_hard_link(deal_file_name, "other_name");
         user_file("D_D_HAND.DAT.part-Old001", "1 ", 0600);
     },
     deal_file_status::ok,
     [] {
         EXPECT_EQ(read_text(), one_card_example());
         EXPECT_EQ(read_text("other_name"), one_card_example());
         EXPECT_EQ(inode_of("other_name"), inode_of(deal_file_name));
         EXPECT_FALSE(fs::exists("D_D_HAND.DAT.part-Old001")) << "a save in place leaves the leftovers";
     }},
    {"a_fifo_is_refused_without_blocking",
     [] {
         // Opening a pipe can block until another process opens its other end; none does here, so
         // a save that waited would hang the test.
         ASSERT_EQ(mkfifo(deal_file_name, 0644), 0);
         ASSERT_TRUE(ordinary_user::own(deal_file_name));
     },
     deal_file_status::not_regular,
     [] { EXPECT_TRUE(fs::is_fifo(deal_file_name)); }},
    {"a_directory_is_refused",
     [] { user_directory(deal_file_name); },
     deal_file_status::not_regular,
     [] {
         EXPECT_TRUE(fs::is_directory(deal_file_name));
         EXPECT_EQ(entries_in(deal_file_name), 0);
         EXPECT_EQ(entries_in("."), 1);
     }},
    {"a_device_is_refused",
     [] { user_symlink("/dev/null", deal_file_name); },
     deal_file_status::not_regular,
     [] { EXPECT_TRUE(fs::is_symlink(deal_file_name)); }},
    {"a_symlink_loop_is_a_failure",
     [] {
         // Two links that point at each other lead to no file; the system gives up following them,
         // and the expected status is write_failed, not not_regular.
         user_symlink("loop_b", deal_file_name);
         user_symlink(deal_file_name, "loop_b");
     },
     deal_file_status::write_failed,
     [] { EXPECT_TRUE(fs::is_symlink(deal_file_name)); }},
};

INSTANTIATE_TEST_SUITE_P(DealFile, SaveAsUser, ::testing::ValuesIn(save_cases),
                         [](const ::testing::TestParamInfo<save_case>& param_info) { return param_info.param.name; });

TEST_F(DealFileAsUser, BeyondTheFileSizeLimitTheSaveFailsAndTheOldFileStays) {
    user_file(deal_file_name, one_card_example(), 0644);
    set_full_deal();
    // The new file cannot grow past a few bytes: the write fails part way.
    // SIGXFSZ is left at its default here, which would end the process.
    int result = ordinary_user::run([] {
        // With the default action, a write past the limit ends the process, so write_file() has to
        // keep the signal from doing so while it writes and leave the default in place afterwards;
        // 99 reports that it did not.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 20;
        setrlimit(RLIMIT_FSIZE, &limit);
        deal_file_status status = write_file();
        struct sigaction after {};
        sigaction(SIGXFSZ, nullptr, &after);
        return after.sa_handler == SIG_DFL ? static_cast<int>(status) : 99;
    });
    SKIP_IF_STILL_ROOT(result);
    EXPECT_EQ(result, static_cast<int>(deal_file_status::write_failed));
    EXPECT_EQ(read_text(), one_card_example());
    EXPECT_EQ(entries_in("."), 1);
}

TEST_F(DealFileAsUser, LeftoversOfKilledSavesGoWithTheNextSave) {
    const char* leftovers[] = {"D_D_HAND.DAT.part-AbC123", "D_D_HAND.DAT.part-000000"};
    const char* others[] = {
        "D_D_HAND.DAT.part-AbC12",       // too short for the pattern
        "D_D_HAND.DAT.part-AbC1234",     // too long
        "D_D_HAND.DAT.part-AbC12_",      // a character mkstemp does not use
        "D_D_HAND.DAT.AbC123",           // another pattern
        "other.DAT.part-AbC123",         // beside another file
    };
    for (const char* name : leftovers) user_file(name, "1 2 ", 0600);
    for (const char* name : others) user_file(name, "1 2 ", 0600);
    // One of a save still under way, and one that is no file.
    const char busy[] = "D_D_HAND.DAT.part-Busy01";
    user_file(busy, "", 0600);
    // The lock marks a save under way. It is held through this descriptor until close() below, so
    // the save has to pass the file over although its name fits the pattern.
    int lock = open(busy, O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    user_directory("D_D_HAND.DAT.part-Dir001");
    // A leftover that killed saves never leave: not the user's own.
    const bool as_root = geteuid() == 0;
    const char foreign[] = "D_D_HAND.DAT.part-Root01";
    if (as_root) write_text("1 ", foreign);

    set_one_card_deal();
    int result = ordinary_user::run([] { return static_cast<int>(write_file()); });
    // Closed before the macro, which may end the test.
    close(lock);
    SKIP_IF_STILL_ROOT(result);
    EXPECT_EQ(result, static_cast<int>(deal_file_status::ok));
    EXPECT_EQ(read_text(), one_card_example());
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(name)) << name;
    for (const char* name : others) EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::is_directory("D_D_HAND.DAT.part-Dir001"));
    if (as_root) {
        EXPECT_TRUE(fs::exists(foreign));
    }
}

struct load_case {
    const char* name;
    void (*lay_out)();
    deal_file_status expected;
};

void PrintTo(const load_case& value, std::ostream* os) { *os << value.name; }

class LoadAsUser : public DealFileAsUser, public ::testing::WithParamInterface<load_case> {};

// The deal in memory stays as it was whenever the file gives none.
TEST_P(LoadAsUser, RefusesWithoutBlocking) {
    GetParam().lay_out();
    if (HasFatalFailure()) return;
    int result = ordinary_user::run([] {
        // Set in here, after lay_out has run, since building the full deal's text changes the deal
        // in memory. 98 tells a changed deal apart from a wrong status.
        set_one_card_deal();
        deal_file_status status = read_file();
        bool untouched = n_cards_per_hand == 1 && hands[0] == 1 && hands[39] == 49;
        return untouched ? static_cast<int>(status) : 98;
    });
    SKIP_IF_STILL_ROOT(result);
    EXPECT_EQ(result, static_cast<int>(GetParam().expected));
}

// The unreadable row has mode 0200, which lets the owner write but not read. /dev/zero supplies
// bytes without end, and opening a pipe with no writer may block, so both are to be turned away by
// their kind and not by their content.
const load_case load_cases[] = {
    {"missing", [] {}, deal_file_status::unreadable},
    {"not_readable", [] { user_file(deal_file_name, full_deal_text(), 0200); },
     deal_file_status::unreadable},
    {"fifo",
     [] {
         ASSERT_EQ(mkfifo(deal_file_name, 0644), 0);
         ASSERT_TRUE(ordinary_user::own(deal_file_name));
     },
     deal_file_status::not_regular},
    {"directory", [] { user_directory(deal_file_name); }, deal_file_status::not_regular},
    {"device", [] { user_symlink("/dev/zero", deal_file_name); }, deal_file_status::not_regular},
};

INSTANTIATE_TEST_SUITE_P(DealFile, LoadAsUser, ::testing::ValuesIn(load_cases),
                         [](const ::testing::TestParamInfo<load_case>& param_info) { return param_info.param.name; });

// Saves killed at any moment leave either deal whole, never a damaged one,
// and the next save that completes clears whatever temporaries they left.
TEST_F(DealFile, SavesKilledAtAnyMomentLeaveAWholeDealAndTheNextSaveClearsUp) {
    set_one_card_deal();
    // A whole file exists before the first kill, so a save cut off early still has a deal to leave
    // behind.
    ASSERT_EQ(write_file(), deal_file_status::ok);
    const std::string one_card = one_card_example();
    const std::string full = full_deal_text();
    for (int round = 0; round < 40; round++) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child saves the two deals in turn until it is killed and does not leave the
            // loop, so it runs none of the checks below.
            for (int k = 0;; k++) {
                if (k % 2 == 0) {
                    set_full_deal();
                } else {
                    set_one_card_deal();
                }
                write_file();
            }
        }
        // The remainder is taken before the sum: the wait is 200 microseconds in round 0, 297 in
        // round 1 and 252 in round 16, where 1552 % 1500 is 52. The kills are thus spread over
        // different moments of a save.
        usleep(static_cast<useconds_t>(200 + round * 97 % 1500));
        kill(pid, SIGKILL);
        // Waits until the child is gone, so that it cannot write while the file is read.
        waitpid(pid, nullptr, 0);
        const std::string text = read_text();
        EXPECT_TRUE(text == one_card || text == full) << "round " << round << ": \"" << text << "\"";
    }
    set_one_card_deal();
    EXPECT_EQ(write_file(), deal_file_status::ok);
    EXPECT_EQ(read_text(), one_card);
    EXPECT_EQ(entries_in("."), 1);
}

}  // namespace
