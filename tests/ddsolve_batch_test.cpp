// ddsolve's batch modes end to end: PBN input, the engine's count, table and
// card values against the reference and against each other, several threads
// against one, and a batch split by GNU parallel against one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ddsolve_support.h"
#include "random_deals.h"
#include "search_support.h"

namespace {

using namespace std::string_view_literals;

std::string random_batch(std::uint64_t seed, int n_deals, int most_cards) {
    // Deal i has 1 + i % most_cards cards a hand, so the sizes run 1, 2, up to most_cards and
    // start again. Tests that need a deal's size work it out from its place in the batch by the
    // same rule.
    deal_stream stream{seed};
    std::string text;
    for (int i = 0; i < n_deals; i++) text += case_text(stream.deal(1 + i % most_cards, false)) + "\n";
    return text;
}

struct io_case {
    const char* name;
    const char* arguments;
    // A view with its own length, because one input holds a NUL byte. That one is written with the
    // sv suffix; the plain literals are measured up to their first NUL.
    std::string_view input;
    const char* expected;  // the whole output
    int status;
};
// googletest finds this by argument lookup and shows the case's name in failure messages in place
// of the struct's bytes.
void PrintTo(const io_case& value, std::ostream* os) { *os << value.name; }

class DdsolveInput : public testing::TestWithParam<io_case> {};

TEST_P(DdsolveInput, GivesItsLines) {
    // --no-time is added for each case, since a measured time would differ from run to run and the
    // whole output is compared as text.
    ddsolve_run result = run_ddsolve_on(std::string(GetParam().arguments) + " --no-time", std::string(GetParam().input));
    // Comparing the complete output also catches an extra line, a missing one or a change of
    // order, which looking for single lines would let through.
    EXPECT_EQ(result.out, GetParam().expected);
    EXPECT_EQ(result.status, GetParam().status);
}

// Deals of the reference data written as PBN; their counts are the
// reference's: "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7 | north=3",
// "N D 0 0 Q.K72.J.K T..A87.83 AK6.6.Q.5 9854.3.5. | north=2",
// "S D 0 0 AT8.KT.53.3 53.863.Q.J7 Q42.A..AT42 K.92.AT2.85 | north=5",
// "W H 0 0 .754.5.8 QT.AT.6. .QJ8..65 K..72.AT | north=2",
// "W N 0 0 .Q6.AKT.K9 T3.53.J3.8 74.A2.72.A K6.J9.8.63 | north=5".
const io_case pbn_cases[] = {
        io_case{"deal_line_with_options", "--count --leader S --trumps C",
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n", "north=3\n", 0},
        io_case{"first_hand_west", "--count --leader s --trumps c",
                "[Deal \"W:.Q4..J7 A..J5.A .T2.3.Q .6.9.T3\"]\n", "north=3\n", 0},
        io_case{"lower_case_deal", "--count --leader S --trumps D",
                "[Deal \"s:q42.a..at42 k.92.at2.85 at8.kt.53.3 53.863.q.j7\"]\n", "north=5\n", 0},
        io_case{"tags_win_over_options", "--count --leader E --trumps H",
                "% PBN 2.1\n"
                "[Event \"club night\"]\n"
                "[Board \"1\"]\n"
                "[Dealer \"N\"]\n"
                "[Deal \"E:T..A87.83 AK6.6.Q.5 9854.3.5. Q.K72.J.K\"]\n"
                "[Declarer \"W\"]\n"
                "[Contract \"2DX\"]\n"
                "[Auction \"N\"]\n"
                "1D Pass 2D X\n"
                "Pass Pass Pass\n"
                "[Play \"N\"]\n"
                "SQ S8 S9 -\n"
                "*\n",
                "north=2\n", 0},
        io_case{"commentary_over_lines_and_several_games", "--count",
                "{ a note over lines\n"
                "\n"
                "[Deal \"N:no deal\"]\n"
                "}\n"
                "[Deal \"N:.754.5.8 QT.AT.6. .QJ8..65 K..72.AT\"]\n"
                "[Declarer \"^S\"] ; irregular\n"
                "[Contract \"4h\"]\n"
                "\n"
                "[Board \"2\"]\n"
                "[Deal \"S:74.A2.72.A K6.J9.8.63 .Q6.AKT.K9 T3.53.J3.8\"]\n"
                "[Declarer \"S\"]\n"
                "[Contract \"3NT\"]\n"
                "[Board \"3\"]\n"
                "[Deal \"#\"]\n"
                "[Declarer \"#\"]\n"
                "[Contract \"#\"]\n",
                "north=2\nnorth=5\nnorth=5\n", 0},
        io_case{"byte_order_mark_before_the_first_line", "--count --leader S --trumps C",
                "\xEF\xBB\xBF[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n", "north=3\n", 0},
        io_case{"byte_order_mark_only_before_the_first_line", "--count",
                "\xEF\xBB\xBFS C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n\xEF\xBB\xBFS C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n",
                "north=3\nerror=bad_leader input_line=2\n", 1},
        io_case{"passed_out_takes_the_options", "--count --leader W --trumps NT",
                "[Deal \"W:K6.J9.8.63 .Q6.AKT.K9 T3.53.J3.8 74.A2.72.A\"]\n[Declarer \"\"]\n[Contract \"Pass\"]\n",
                "north=5\n", 0},
        // Case lines before the first tag; after it, every line is PBN.
        io_case{"case_lines_then_pbn", "--count --leader S --trumps C",
                "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n"
                "N D 0 0 Q.K72.J.K T..A87.83 AK6.6.Q.5 9854.3.5.\n"
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n"
                "\n"
                "N D 0 0 Q.K72.J.K T..A87.83 AK6.6.Q.5 9854.3.5.\n",
                "north=3\nnorth=2\nnorth=3\n", 0},
        io_case{"nt_trumps_on_a_case_line", "--count",
                "W NT 0 0 .Q6.AKT.K9 T3.53.J3.8 74.A2.72.A K6.J9.8.63\nw nt 0 0 .Q6.AKT.K9 T3.53.J3.8 74.A2.72.A K6.J9.8.63\n",
                "north=5\nnorth=5\n", 0},
};

// PBN as real files write it.
const io_case real_file_cases[] = {
        io_case{"no_trumps_written_n", "--count",
                "[Deal \"N:.Q6.AKT.K9 T3.53.J3.8 74.A2.72.A K6.J9.8.63\"]\n[Declarer \"S\"]\n[Contract \"3N\"]\n\n"
                "[Deal \"N:.Q6.AKT.K9 T3.53.J3.8 74.A2.72.A K6.J9.8.63\"]\n[Declarer \"S\"]\n[Contract \"6NX\"]\n",
                "north=5\nnorth=5\n", 0},
        io_case{"unknown_values_take_the_options", "--count --leader W --trumps N",
                "[Deal \"N:.Q6.AKT.K9 T3.53.J3.8 74.A2.72.A K6.J9.8.63\"]\n[Declarer \"?\"]\n[Contract \"?\"]\n",
                "north=5\n", 0},
        io_case{"a_contract_without_level", "--count",
                "[Deal \"N:.754.5.8 QT.AT.6. .QJ8..65 K..72.AT\"]\n[Declarer \"S\"]\n[Contract \"H\"]\n", "north=2\n", 0},
        io_case{"one_hand_not_given", "--count",
                "[Deal \"N:QJ654..96.AT9874 A9.762.AQJT32.KQ T832.AKJ3.K.J652 -\"]\n[Declarer \"W\"]\n[Contract \"4H\"]\n\n"
                "[Deal \"W:- QJ654..96.AT9874 A9.762.AQJT32.KQ T832.AKJ3.K.J652\"]\n[Declarer \"W\"]\n[Contract \"4H\"]\n",
                "north=4\nnorth=4\n", 0},
        io_case{"the_ten_written_10", "--count --leader S --trumps C",
                "[Deal \"N:A..J5.A .102.3.Q .6.9.103 .Q4..J7\"]\n", "north=3\n", 0},
        io_case{"blanks_inside_the_brackets", "--count --leader S --trumps C",
                "[ Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\" ]\n", "north=3\n", 0},
        io_case{"tags_over_two_lines", "--count",
                "[Deal \"N:A..J5.A .T2.3.Q\n .6.9.T3 .Q4..J7\"]\n[Declarer\n\"E\"] [Contract \"3C\"]\n", "north=3\n", 0},
        io_case{"blank_lines_inside_a_play_section", "--count",
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n[Contract \"3C\"]\n[Play \"S\"]\n"
                "D9 DJ D3 C7\n\nCT CJ CQ CA\n\n*\n",
                "north=3\n", 0},
        io_case{"a_repeated_tag_counts_the_first_time", "--count",
                "[Deal \"N:.Q6.AKT.K9 T3.53.J3.8 74.A2.72.A K6.J9.8.63\"]\n[Declarer \"S\"]\n[Contract \"3NT\"]\n"
                "[Declarer \"N\"]\n[Contract \"3S\"]\n",
                "north=5\n", 0},
        io_case{"games_not_parted_by_blank_lines", "--count",
                "[Board \"1\"]\n[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n[Contract \"3C\"]\n"
                "[Board \"2\"]\n[Declarer \"S\"]\n[Contract \"3NT\"]\n"
                "[Deal \"N:.Q6.AKT.K9 T3.53.J3.8 74.A2.72.A K6.J9.8.63\"]\n",
                "north=3\nnorth=5\n", 0},
        io_case{"games_without_a_deal_tag", "--count --leader S --trumps C",
                "[Board \"1\"]\n[Dael \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n\n"
                "[deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n\n[DEAL \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n\n"
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n",
                "error=no_deal_tag input_line=1\nerror=no_deal_tag input_line=4\nerror=no_deal_tag input_line=6\nnorth=3\n", 1},
        io_case{"values_that_give_no_leader_or_no_trumps", "--count",
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"?\"]\n[Contract \"3C\"]\n\n"
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"\"]\n[Contract \"3C\"]\n\n"
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n[Contract \"?\"]\n\n"
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n[Contract \"\"]\n\n"
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"\"]\n[Contract \"Pass\"]\n",
                "error=declarer_unknown input_line=1\nerror=declarer_empty input_line=5\nerror=contract_unknown input_line=9\n"
                "error=contract_empty input_line=13\nerror=game_passed_out input_line=17\n",
                1},
        io_case{"passed_out_with_a_leader_only", "--count --leader W",
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"\"]\n[Contract \"Pass\"]\n",
                "error=game_passed_out input_line=1\n", 1},
        io_case{"hands_not_given", "--count --leader S --trumps C",
                "[Deal \"N:A..J5.A - .6.9.T3 -\"]\n[Deal \"N:A..J5.A - .6.9.T3 .Q4..J7\"]\n",
                "error=hands_missing input_line=1\nerror=missing_hand_needs_full_deal input_line=2\n", 1},
        io_case{"a_nul_byte_line", "--count",
                "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n\0\nS C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n"sv,
                "north=3\nerror=nul_byte input_line=2\nnorth=3\n", 1},
};
// One fixture serves three tables. The prefix (RealFiles, Pbn, BadInput) keeps their test names
// apart, so a case name has to be unique just within its own table, and it must consist of
// letters, digits and underscores. Two tables do share names such as a_card_twice with tests
// elsewhere without a clash.
INSTANTIATE_TEST_SUITE_P(RealFiles, DdsolveInput, testing::ValuesIn(real_file_cases),
    [](const testing::TestParamInfo<io_case>& param_info) { return param_info.param.name; });
INSTANTIATE_TEST_SUITE_P(Pbn, DdsolveInput, testing::ValuesIn(pbn_cases),
    [](const testing::TestParamInfo<io_case>& param_info) { return param_info.param.name; });

// Every bad line or game gives its error with its line number, the others
// still their result.
const io_case bad_input_cases[] = {
        io_case{"three_hands", "--count --leader N --trumps N", "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3\"]\n",
                "error=deal_needs_four_hands input_line=1\n", 1},
        io_case{"five_hands", "--count --leader N --trumps N",
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7 2...\"]\n", "error=deal_has_more_than_four_hands input_line=1\n",
                1},
        io_case{"no_first_hand", "--count --leader N --trumps N", "[Deal \"A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n",
                "error=deal_needs_first_hand input_line=1\n", 1},
        io_case{"a_card_twice", "--count --leader N --trumps N", "[Deal \"N:A..J5.A A.T2.3. .6.9.T3 .Q4..J7\"]\n",
                "error=card_twice card=SA input_line=1\n", 1},
        io_case{"hands_of_different_lengths", "--count --leader N --trumps N",
                "[Deal \"N:A..J5.AK .T2.3.Q .6.9.T3 .Q4..J7\"]\n", "error=hands_of_different_lengths input_line=1\n", 1},
        io_case{"no_cards", "--count --leader N --trumps N", "[Deal \"N:... ... ... ...\"]\n",
                "error=no_cards input_line=1\n", 1},
        io_case{"bad_card_letter", "--count --leader N --trumps N", "[Deal \"N:A..J5.X .T2.3.Q .6.9.T3 .Q4..J7\"]\n",
                "error=bad_card_letter input_line=1\n", 1},
        io_case{"unclosed_tag", "--count --leader N --trumps N",
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"\n[Deal N:A..J5.A]\n",
                "error=bad_pbn_tag input_line=1\nerror=bad_pbn_tag input_line=2\n", 1},
        io_case{"no_leader", "--count --trumps S", "\n[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n",
                "error=no_declarer input_line=2\n", 1},
        io_case{"no_trumps", "--cards --leader N",
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n",
                "error=no_contract input_line=1\n", 1},
        io_case{"bad_declarer_and_contract", "--count",
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"Q\"]\n[Contract \"3C\"]\n\n"
                "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n[Contract \"8C\"]\n",
                "error=bad_declarer_tag input_line=1\nerror=bad_contract_tag input_line=5\n", 1},
        io_case{"a_bad_tag_inside_a_game_comes_in_line_order", "--count",
                "[Board \"7\"]\n[Dealer N]\n[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n"
                "[Contract \"3C\"]\n",
                "error=bad_pbn_tag input_line=2\nnorth=3\n", 1},
        io_case{"line_numbers_count_every_line", "--count",
                "# a comment\n"
                "\n"
                "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n"
                "S C 0 0 A..J5.A .T2.3.Q .6.9.T3\n"
                "   \n"
                "Z C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n"
                "S C 0 9 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n"
                "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7 | north=3\n",
                "north=3\nerror=expected_8_fields input_line=4\nerror=bad_leader input_line=6\n"
                "north=3\nnorth=3\n",
                1},
        io_case{"bad_case_lines", "--count",
                "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7AKQJT98765432AKQJT98765432\n"
                "S X 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n"
                "S C 0 - A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n"
                "S C 0 0 A..J5.A. .T2.3.Q .6.9.T3 .Q4..J7\n"
                "S C 0 0 AKQJT98765432.A.. .KQJT98765432.A. ..KQJT98765432.A ...KQJT98765432\n"
                "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7 | north=3\n",
                "error=field_too_long input_line=1\nerror=bad_trumps input_line=2\nerror=bad_goal input_line=3\n"
                "error=hand_has_more_than_four_suits input_line=4\nerror=hand_holds_more_than_13_cards input_line=5\n"
                "north=3\n",
                1},
        io_case{"goals_beyond_the_cards_in_the_report", "",
                "S C 5 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\nS C 0 5 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n",
                "error=goal_out_of_range input_line=1\nerror=goal_out_of_range input_line=2\n", 1},
};
INSTANTIATE_TEST_SUITE_P(BadInput, DdsolveInput, testing::ValuesIn(bad_input_cases),
    [](const testing::TestParamInfo<io_case>& param_info) { return param_info.param.name; });

// The engine's modes ignore the goals: any number is taken, and the line is
// the one of goals 0 0.
TEST(DdsolveModes, TheEngineModesIgnoreTheGoals) {
    // Starts with a blank and ends with a line end, so that it can be joined straight to "S C 0
    // 0". Each hand has four cards.
    const std::string hands = " A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n";
    for (const char* mode : {"--count", "--table", "--cards"}) {
        SCOPED_TRACE(mode);
        ddsolve_run zero = run_ddsolve_on(std::string(mode) + " --no-time", "S C 0 0" + hands);
        // 4 is the highest goal four cards allow; 9, 99 and 100 lie beyond it. Had a mode checked
        // the goals, the second and third lines would give goal_out_of_range instead of a repeat
        // of the first result.
        ddsolve_run beyond = run_ddsolve_on(std::string(mode) + " --no-time", "S C 4 0" + hands + "S C 9 99" + hands + "S C 0 100" + hands);
        EXPECT_EQ(zero.status, 0);
        EXPECT_EQ(lines_of(zero.out).size(), 1u);
        EXPECT_EQ(beyond.out, zero.out + zero.out + zero.out);
        EXPECT_EQ(beyond.status, 0);
        // Ignoring a goal's value does not mean skipping the field: it still has to be a number.
        ddsolve_run unreadable = run_ddsolve_on(std::string(mode) + " --no-time", "S C 0 x" + hands);
        EXPECT_EQ(unreadable.out, "error=bad_goal input_line=1\n");
    }
}

// Every reason the tables of bad input show is named in the manual page and
// in the help.
TEST(DdsolveModes, EveryReasonIsDocumented) {
    const std::string manual = read_whole_file(std::string(DD_TEST_DATA_DIR) + "/../../man/ddsolve.1");
    const std::string help = run_ddsolve_command("--help").out;
    // These two reasons stand in none of the three tables gathered below, so they are put in by
    // hand. A new reason is checked against the documents once a table shows it or it is added
    // here.
    std::set<std::string> reasons = {"line_too_long", "too_many_tags"};
    // A generic lambda, because the tables are arrays of different lengths and so of different
    // types; taking them by reference keeps the length that the range loop needs.
    auto gather = [&reasons](const auto& cases) {
        // The reason is the text between "error=" and the next blank. In "error=card_twice card=SA
        // input_line=1" the blank is at 16, so 10 characters from place 6 are taken, and the card
        // that follows is left out. Result lines such as "north=3" are passed over.
        for (const io_case& c : cases)
            for (const std::string& line : lines_of(c.expected))
                if (line.rfind("error=", 0) == 0) reasons.insert(line.substr(6, line.find(' ') - 6));
    };
    gather(pbn_cases);
    gather(bad_input_cases);
    gather(real_file_cases);
    // Guards the loop below, which would pass without checking anything if the gathering found no
    // reasons.
    EXPECT_GE(reasons.size(), 30u);
    std::string help_words;
    // Turning commas, full stops and line ends into blanks leaves each listed reason between two
    // blanks. The search can then ask for the whole word, and a reason that is merely part of a
    // longer one does not count as found.
    for (char ch : help) help_words += (ch == ',' || ch == '.' || ch == '\n') ? ' ' : ch;
    for (const std::string& reason : reasons) {
        // The manual has to give the reason as a bold entry on a line of its own; a mention in
        // running text is not enough.
        EXPECT_NE(manual.find("\n.B " + reason + "\n"), std::string::npos) << reason;
        EXPECT_NE(help_words.find(" " + reason + " "), std::string::npos) << reason;
    }
}

// The report of a PBN deal is its case line's with goals 0 0: the exact count.
TEST(DdsolveModes, APbnDealIsReportedWithGoalsZero) {
    // Declarer East puts South on lead, which matches the S of the case line, and 1C gives clubs
    // as trumps. The contract's level sets no goal: the report has to equal that of goals 0 0.
    ddsolve_run from_pbn = run_ddsolve_on("--no-time", "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n[Contract \"1C\"]\n");
    ddsolve_run from_line = run_ddsolve_on("--no-time", "S C 0 0 A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\n");
    EXPECT_EQ(from_pbn.status, 0);
    // rfind with position 0 can match at the start alone, so this is a test for a prefix.
    EXPECT_EQ(from_pbn.out.rfind("first_tricks=", 0), 0u) << from_pbn.out;
    EXPECT_EQ(field_value(from_pbn.out, "north"), 3);
    EXPECT_EQ(from_pbn.out, from_line.out);
}

// The table needs no leader and no trumps; a PBN deal's table is its case
// line's.
TEST(DdsolveModes, APbnDealHasTheTableOfItsCaseLine) {
    // The PBN hands run clockwise from East, while a case line starts with North; the fourth hand
    // here, Q.K72.J.K, is therefore the first one below. The case line's leader, trumps and goals
    // 3 1 must leave no trace in the table.
    ddsolve_run from_pbn = run_ddsolve_on("--table --no-time", "[Deal \"E:T..A87.83 AK6.6.Q.5 9854.3.5. Q.K72.J.K\"]\n");
    ddsolve_run from_line = run_ddsolve_on("--table --no-time", "S H 3 1 Q.K72.J.K T..A87.83 AK6.6.Q.5 9854.3.5.\n");
    EXPECT_EQ(from_pbn.status, 0);
    EXPECT_EQ(from_line.status, 0);
    EXPECT_EQ(from_pbn.out.rfind("N.NT=", 0), 0u) << from_pbn.out;
    EXPECT_EQ(from_pbn.out, from_line.out);
}

int count_of(const std::string& line) {
    // A failed expectation does not stop the function, so an error line is reported with its text
    // and the caller still gets whatever field_value returns for it.
    EXPECT_EQ(line.rfind("north=", 0), 0u) << line;
    return field_value(line, "north");
}

// Through the binary, the count of every reference deal (the goals of
// dd_goals ignored) and of a part of the full deals.
TEST(DdsolveModes, CountEqualsTheReference) {
    // The number is the step through the file: 1 takes each deal, 20 takes deals 0, 20, 40 and so
    // on, which keeps the share of full deals small.
    const std::pair<const char*, int> files[] = {{"dd_small.txt", 1}, {"dd_goals.txt", 1}, {"dd_full.txt", 20}};
    for (const auto& [name, every] : files) {
        SCOPED_TRACE(name);
        std::vector<reference_case> cases = read_reference(name);
        std::string input;
        std::vector<int> expected;
        for (size_t i = 0; i < cases.size(); i += static_cast<size_t>(every)) {
            input += cases[i].text + "\n";
            expected.push_back(field_value(cases[i].expected, "north"));
        }
        ddsolve_run result = run_ddsolve_on("--count --no-time -j 4", input);
        std::vector<std::string> lines = lines_of(result.out);
        // Has to stop the test when it fails, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(lines.size(), expected.size());
        EXPECT_EQ(result.status, 0);
        int wrong = 0;
        for (size_t i = 0; i < lines.size(); i++)
            if (count_of(lines[i]) != expected[i] && ++wrong <= 5) ADD_FAILURE() << lines[i] << " for " << cases[i * static_cast<size_t>(every)].text;
        EXPECT_EQ(wrong, 0);
    }
}

// The 20 results of a deal, read from a --table line: [declarer][strain],
// strains in the line's order NT S H D C.
std::vector<std::vector<int>> table_of(const std::string& line) {
    std::vector<std::vector<int>> table(4, std::vector<int>(5, -1));
    static const char* const strains[] = {"NT", "S", "H", "D", "C"};
    // Builds keys such as "N.NT" or "W.C" from the declarer's letter, a dot and the strain. The
    // braces make a string of two characters; adding a char to a char would give a number.
    for (int declarer = 0; declarer < 4; declarer++)
        for (int strain = 0; strain < 5; strain++)
            table[declarer][strain] = field_value(line, std::string{"NESW"[declarer], '.'} + strains[strain]);
    return table;
}

// Each entry of the table against a count of its own: the declarer's
// left-hand opponent on lead, the declarer's side's tricks.
TEST(DdsolveModes, TableEntriesEqualSingleCounts) {
    // 36 deals of up to 9 cards give each size from 1 to 9 four times.
    const std::string deals = random_batch(91, 36, 9);
    ddsolve_run tables = run_ddsolve_on("--table --no-time", deals);
    std::vector<std::string> deal_lines = lines_of(deals);
    std::vector<std::string> table_lines = lines_of(tables.out);
    ASSERT_EQ(table_lines.size(), deal_lines.size());
    // Same order as the columns of table_of, with N for no trumps, so that one strain index serves
    // both.
    static const char strain_letters[] = "NSHDC";
    std::string singles;
    // Writes 20 count lines a deal, the strain changing fastest. substr(3) cuts off the leader,
    // the blank and the trumps letter, and the new pair goes in front: for declarer West, index 3,
    // the leader is (3 + 1) % 4 = 0, North. This relies on case_text writing trumps as one letter.
    for (const std::string& line : deal_lines)
        for (int declarer = 0; declarer < 4; declarer++)
            for (int strain = 0; strain < 5; strain++)
                singles += std::string{"NESW"[(declarer + 1) % 4], ' ', strain_letters[strain]} + line.substr(3) + "\n";
    std::vector<std::string> counts = lines_of(run_ddsolve_on("--count --no-time", singles).out);
    // Checked before any indexing: a single missing line would shift all the counts after it to
    // the wrong entry.
    ASSERT_EQ(counts.size(), 20 * deal_lines.size());
    for (size_t d = 0; d < deal_lines.size(); d++) {
        SCOPED_TRACE(deal_lines[d]);
        std::vector<std::vector<int>> table = table_of(table_lines[d]);
        // The number of tricks in the deal, by the size rule of random_batch; the 9 has to stay
        // equal to the most_cards passed above.
        int n = 1 + static_cast<int>(d) % 9;
        for (int declarer = 0; declarer < 4; declarer++)
            for (int strain = 0; strain < 5; strain++) {
                // Follows the order in which the singles were written: deal 2, East (1), diamonds
                // (3) is at 40 + 5 + 3 = 48.
                int north = count_of(counts[20 * d + 5 * declarer + strain]);
                // A count gives the tricks of North and South, while the table gives those of the
                // declarer's side. North and South, even indexes, compare directly; for East and
                // West the rest is taken, so with 3 tricks and north=1 the entry must be 2.
                EXPECT_EQ(table[declarer][strain], declarer % 2 == 0 ? north : n - north)
                    << "NESW"[declarer] << " " << strain_letters[strain];
            }
    }
}

// --cards lists every card of the leader, suits S H D C and ranks high to
// low, and its best card's value is the count.
TEST(DdsolveModes, CardsBestValueIsTheCount) {
    const std::string deals = random_batch(57, 60, 8);
    std::vector<std::string> deal_lines = lines_of(deals);
    std::vector<std::string> cards = lines_of(run_ddsolve_on("--cards --no-time", deals).out);
    std::vector<std::string> counts = lines_of(run_ddsolve_on("--count --no-time", deals).out);
    ASSERT_EQ(cards.size(), deal_lines.size());
    ASSERT_EQ(counts.size(), deal_lines.size());
    for (size_t d = 0; d < deal_lines.size(); d++) {
        SCOPED_TRACE(deal_lines[d] + " -> " + cards[d]);
        // Reads the line into card codes, so that the expected list comes from the deal itself and
        // not from the program's output.
        case_deal deal = parse_case(deal_lines[d]);
        std::string expected_cards;
        for (int k = 0; k < deal.n_cards; k++) {
            // The leader's cards start at 13 * leader. A code splits into suit, code / 16, and
            // rank, code % 16: 21 is suit 1 and rank 5, which gives HT. The blank at the front of
            // the rank string fills index 0, as ranks start at 1.
            int code = deal.hands[13 * deal.leader + k];
            if (!expected_cards.empty()) expected_cards += ',';
            expected_cards += {"SHDC"[code / 16], " AKQJT98765432"[code % 16]};
        }
        // The blank in front makes sure that a field called cards is meant and not the end of a
        // longer name. The text itself is 7 characters long, hence at + 7 below.
        size_t at = cards[d].find(" cards=");
        ASSERT_NE(at, std::string::npos);
        std::string listed;
        // Values are North and South's tricks whoever leads, so a leader on that side wants the
        // highest and East or West the lowest. The starting values -1 and 99 lie outside the
        // possible tricks, so the first card replaces them.
        int best = deal.leader % 2 == 0 ? -1 : 99;
        std::istringstream list(cards[d].substr(at + 7));
        // An item looks like "SA=3": two characters for the card, the equals sign, then the value
        // from place 3. The ten has to be written T for this cut to hold.
        for (std::string item; std::getline(list, item, ',');) {
            if (!listed.empty()) listed += ',';
            listed += item.substr(0, 2);
            int value = std::stoi(item.substr(3));
            best = deal.leader % 2 == 0 ? std::max(best, value) : std::min(best, value);
        }
        // Compares the joined lists as text, so the order of the cards counts as well as their
        // presence.
        EXPECT_EQ(listed, expected_cards);
        EXPECT_EQ(best, count_of(counts[d]));
        // The line's own north= field must agree too, not just the separate --count run.
        EXPECT_EQ(count_of(cards[d]), best);
    }
}

// A batch of every kind of line: deals of 1 to 9 cards, PBN, bad lines.
std::string mixed_batch() {
    std::string text = random_batch(3, 240, 9);
    text += "N N 0 0 AK... QJ... T9... 87\n";
    text += random_batch(4, 60, 9);
    // Stands last because every line after the first tag is read as PBN; case lines placed behind
    // it would give no results.
    text += "[Deal \"N:A..J5.A .T2.3.Q .6.9.T3 .Q4..J7\"]\n[Declarer \"E\"]\n[Contract \"3C\"]\n\n";
    return text;
}

TEST(DdsolveModes, SeveralThreadsGiveTheOutputOfOne) {
    const std::string batch = mixed_batch();
    for (const char* mode : {"--count", "--table", "--cards"}) {
        SCOPED_TRACE(mode);
        ddsolve_run one = run_ddsolve_on(std::string(mode) + " --no-time -j 1", batch);
        ddsolve_run four = run_ddsolve_on(std::string(mode) + " --no-time -j 4", batch);
        // Here the number is joined to the option, -j13, so both ways of writing it are tried.
        ddsolve_run many = run_ddsolve_on(std::string(mode) + " --no-time -j13", batch);
        // 240 deals, the bad line, 60 deals and the PBN game: 302 output lines, one for each in
        // any of the three modes.
        EXPECT_EQ(lines_of(one.out).size(), 302u);
        EXPECT_EQ(one.status, 1);
        EXPECT_NE(one.out.find("\nerror=hand_needs_four_suits input_line=241\n"), std::string::npos);
        // Equal text means that results come out in input order however the threads finish, with
        // the error line still at its own place and number.
        EXPECT_EQ(four.out, one.out);
        EXPECT_EQ(four.status, 1);
        EXPECT_EQ(many.out, one.out);
    }
}

// The README's way of spreading a batch: GNU parallel cuts standard input
// into blocks of lines, a ddsolve for each, and keeps their output in order.
TEST(DdsolveModes, ABatchSplitByGnuParallelGivesTheOutputOfOneProcess) {
    if (std::system("command -v parallel >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
    // Holds good deals alone. An error line would carry the line number within its block and not
    // within the batch, so its text would differ from that of the single process.
    const std::string batch = random_batch(11, 400, 9);
    const std::string input = write_temp_file("parallel_batch.txt", batch);
    ddsolve_run one = run_ddsolve_command("--count --no-time -j 1 < " + input);
    const std::string out = temp_path("parallel_out.txt");
    // -N 37 gives ten blocks of 37 lines and a last one of 30, so the short final block is tried
    // too. --keep-order prints the blocks in input order even when a later one ends first, and
    // without it the comparison could fail.
    const std::string command = "parallel --will-cite --pipe --keep-order -N 37 -j 4 " + std::string(DDSOLVE_BIN) +
                                " --count --no-time -j 1 < " + input + " > " + out;
    // parallel returns a failure when one of its jobs does, so 0 here also covers the status of
    // each ddsolve it started.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(lines_of(one.out).size(), 400u);
    EXPECT_EQ(read_whole_file(out), one.out);
}

}  // namespace
