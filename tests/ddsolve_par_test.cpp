// ddsolve --par and --pbn end to end: the tables and the par of reference
// boards, the dealer and the vulnerability from each of their sources, and
// PBN files written back with their results, every other byte kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddsolve_support.h"
#include "par_reference.h"

namespace {

// Reference boards the engine solves in milliseconds.
std::vector<par_reference> quick_boards() {
    std::vector<par_reference> quick;
    for (const par_reference& deal : read_par_reference())
        for (int board : {5, 16, 21, 97, 111, 128, 153, 154})
            if (deal.board == board) quick.push_back(deal);
    EXPECT_EQ(quick.size(), 8u);
    return quick;
}

par_reference board(int number) {
    for (const par_reference& deal : read_par_reference())
        if (deal.board == number) return deal;
    ADD_FAILURE() << "no board " << number;
    return {};
}

std::string deal_tag(const par_reference& deal) { return "[Deal \"N:" + deal.hands + "\"]"; }

const char strain_names[][3] = {"S", "H", "D", "C", "NT"};
const int strains_listed[] = {4, 0, 1, 2, 3};

std::string table_fields(const par_reference& deal) {
    std::string text;
    for (int declarer = 0; declarer < 4; declarer++)
        for (int strain : strains_listed) {
            if (!text.empty()) text += ' ';
            text += std::string(1, "NESW"[declarer]) + "." + strain_names[strain] + "=" +
                    std::to_string(deal.tricks[strain][declarer]);
        }
    return text;
}

// "<score> <contracts>" as --par writes it.
std::string par_fields(const std::string& par) {
    return "par=" + par.substr(0, par.find(' ')) + " contracts=" + par.substr(par.find(' ') + 1);
}

TEST(DdsolvePar, TheTableAndTheParOfReferenceBoards) {
    std::string input;
    std::string expected;
    for (const par_reference& deal : quick_boards()) {
        input += "[Board \"" + std::to_string(deal.board) + "\"]\n" + deal_tag(deal) + "\n\n";
        expected += table_fields(deal) + " " + par_fields(deal.par) + "\n";
    }
    ddsolve_run result = run_ddsolve_on("--par --no-time -j 3", input);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

struct source_case {
    const char* name;
    const char* arguments;
    const char* tags;  // before the Deal tag; nullptr for a case line
    int dealer;
    vulnerability vul;
};

// Board 97's par changes with the vulnerability; its own is dealer North,
// nobody vulnerable.
TEST(DdsolvePar, DealerAndVulnerabilityFromTagsBoardOrOptions) {
    const par_reference deal = board(97);
    const source_case cases[] = {
        {"tags_first", "--dealer S --vul None --board 2", "[Dealer \"E\"]\n[Vulnerable \"All\"]\n[Board \"1\"]\n", 1, vulnerability::both},
        {"then_the_board", "--dealer S --vul None --board 2", "[Board \"6\"]\n", 1, vulnerability::east_west},
        {"a_tag_and_the_board", "", "[Vulnerable \"NS\"]\n[Board \"4\"]\n", 3, vulnerability::north_south},
        {"then_the_options", "--dealer W --vul EW --board 4", "[Event \"x\"]\n", 3, vulnerability::east_west},
        {"then_the_board_option", "--board 7", "", 2, vulnerability::both},
        {"case_line_options", "--dealer S --vul ns", nullptr, 2, vulnerability::north_south},
        {"case_line_board", "--board 10", nullptr, 1, vulnerability::both},
    };
    for (const source_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string input = c.tags != nullptr ? std::string(c.tags) + deal_tag(deal) + "\n" : "N N 0 0 " + deal.hands + "\n";
        ddsolve_run result = run_ddsolve_on(std::string("--par --no-time ") + c.arguments, input);
        EXPECT_EQ(result.out, table_fields(deal) + " " + par_fields(par_text(deal.tricks, c.dealer, c.vul)) + "\n");
        EXPECT_EQ(result.status, 0);
    }
    // The cases tell the sources apart: the vulnerability changes the par.
    EXPECT_NE(par_text(deal.tricks, 0, vulnerability::none), par_text(deal.tricks, 0, vulnerability::east_west));
    EXPECT_EQ(par_text(deal.tricks, 0, vulnerability::none), deal.par);
}

struct error_case {
    const char* name;
    const char* arguments;
    std::string input;
    const char* expected;
};

TEST(DdsolvePar, ADealWithoutDealerOrVulnerabilityIsAnError) {
    const std::string hands = board(5).hands;
    const error_case cases[] = {
        {"no_dealer", "", "N N 0 0 " + hands + "\n", "error=no_dealer input_line=1\n"},
        {"no_vulnerability", "--dealer N", "\n[Dealer \"N\"]\n[Deal \"N:" + hands + "\"]\n", "error=no_vulnerability input_line=3\n"},
        {"bad_dealer_tag", "--board 1", "[Dealer \"Q\"]\n[Deal \"N:" + hands + "\"]\n", "error=bad_dealer_tag input_line=2\n"},
        {"bad_vulnerable_tag", "--board 1", "[Deal \"N:" + hands + "\"]\n[Vulnerable \"NE\"]\n", "error=bad_vulnerable_tag input_line=1\n"},
        {"not_a_full_deal", "--board 1", "N N 0 0 A... K... Q... J...\n", "error=not_a_full_deal input_line=1\n"},
    };
    for (const error_case& c : cases) {
        ddsolve_run result = run_ddsolve_on(std::string("--par --no-time ") + c.arguments, c.input);
        EXPECT_EQ(result.out, c.expected) << c.name;
        EXPECT_EQ(result.status, 1) << c.name;
    }
}

// The tags a game gets, as real files write them, with its lines' end.
std::string result_tags_of(const par_reference& deal, const std::string& end) {
    static const int declarers[] = {0, 2, 1, 3};
    std::string digits;
    std::string rows;
    for (int declarer : declarers)
        for (int strain : strains_listed) {
            digits += "0123456789abcd"[deal.tricks[strain][declarer]];
            rows += std::string(1, "NESW"[declarer]) + " " + strain_names[strain] + " " +
                    std::to_string(deal.tricks[strain][declarer]) + end;
        }
    std::string score = deal.par.substr(0, deal.par.find(' '));
    std::string contracts;
    for (char ch : deal.par.substr(deal.par.find(' ') + 1)) contracts += ch == ':' ? " " : ch == ';' ? "; " : std::string(1, ch);
    return "[DoubleDummyTricks \"" + digits + "\"]" + end + "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]" + end +
           rows + "[OptimumScore \"NS " + score + "\"]" + end + "[ParContract \"" + contracts + "\"]" + end;
}

struct pbn_file {
    std::string input;
    std::string expected;
};

// A file as real ones come: a header, a CRLF game with commentary and
// sections, a game whose old results are replaced, a game that cannot be
// solved, and a last game without a line end.
pbn_file annotated_file() {
    par_reference first = board(5), second = board(16), third = board(97);
    std::string tags = result_tags_of(first, "\r\n");
    std::string header = "% PBN 2.1\r\n% EXPORT\r\n\r\n";
    std::string game1 = "[Event \"club\"]\r\n[Board \"5\"]\r\n" + deal_tag(first) + "\r\n{ a note\r\n\r\nover lines }\r\n"
                        "[Auction \"N\"]\r\n1S Pass 2S Pass\r\n[Play \"E\"]\r\nSK SA SQ SJ\r\n*\r\n";
    std::string second_tags = result_tags_of(second, "\n");
    std::string old_table = "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\nN NT 1\nS NT 2\n";
    std::string game2_head = "\r\n[Board \"16\"]\n[Dealer \"W\"]\n" + deal_tag(second) + "\n";
    size_t table_at = second_tags.find("[OptimumResultTable");
    size_t score_at = second_tags.find("[OptimumScore");
    size_t par_at = second_tags.find("[ParContract");
    std::string bad = "\n[Board \"21\"]\n[Deal \"N:A... A... Q... J...\"]\n[OptimumScore \"NS 0\"]\n\n";
    std::string game3 = "[Board \"97\"]\n" + deal_tag(third);
    pbn_file file;
    file.input = header + game1 + game2_head + "[ParContract \"NS 1C=\"]\n" + old_table + "[Note \"x\"] [OptimumScore \"NS 0\"]\n" + bad + game3;
    file.expected = header + game1 + tags + game2_head + second_tags.substr(par_at) + second_tags.substr(table_at, score_at - table_at) +
                    "[Note \"x\"] " + second_tags.substr(score_at, par_at - score_at) + second_tags.substr(0, table_at) +
                    bad + game3 + "\n" + result_tags_of(third, "\n");
    return file;
}

TEST(DdsolvePbn, WritesTheFileBackWithTheResultsAsTags) {
    pbn_file file = annotated_file();
    ddsolve_run result = run_ddsolve_on("--pbn -j 2", file.input);
    EXPECT_EQ(result.out, file.expected);
    EXPECT_EQ(result.status, 1);
    // The game that cannot be solved: its error, by the line of its Deal tag.
    const std::string deal_line = std::to_string(lines_of(file.input.substr(0, file.input.find("[Deal \"N:A... A..."))).size() + 1);
    EXPECT_EQ(result.err.rfind("ddsolve: error=", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(" input_line=" + deal_line + "\n"), std::string::npos) << result.err;
    EXPECT_EQ(lines_of(result.err).size(), 1u) << result.err;
}

// The text with every " input_line=<n>" left out.
std::string without_line_numbers(std::string text) {
    const std::string field = " input_line=";
    for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at))
        text.erase(at, text.find_first_not_of("0123456789", at + field.size()) - at);
    return text;
}

TEST(DdsolvePbn, ReadBackItGivesTheSameTablesAndTheSameOutputForEveryJobs) {
    pbn_file file = annotated_file();
    ddsolve_run one = run_ddsolve_on("--pbn -j 1", file.input);
    ddsolve_run four = run_ddsolve_on("--pbn -j 4", file.input);
    EXPECT_EQ(one.out, four.out);
    ddsolve_run tables_before = run_ddsolve_on("--table --no-time", file.input);
    ddsolve_run tables_after = run_ddsolve_on("--table --no-time", one.out);
    // The same lines; the bad game's Deal tag is lower in the file now.
    EXPECT_EQ(without_line_numbers(tables_after.out), without_line_numbers(tables_before.out));
    EXPECT_EQ(lines_of(tables_after.out).size(), 4u);
    // Written back again, nothing changes: the tags are replaced, not repeated.
    EXPECT_EQ(run_ddsolve_on("--pbn", one.out).out, one.out);
}

TEST(DdsolvePbn, LinesThatAreNoPbnAreWrittenAsTheyCameWithAnError) {
    const std::string input = "# a comment\nN N 0 0 A... K... Q... J...\n";
    ddsolve_run result = run_ddsolve_on("--pbn", input);
    EXPECT_EQ(result.out, input);
    EXPECT_EQ(result.err, "ddsolve: error=not_pbn input_line=2\n");
    EXPECT_EQ(result.status, 1);
}

}  // namespace
