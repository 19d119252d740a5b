/*
 * Turns ddsolve's arguments into a command: what to do, the batch options and, for a bad line, the
 * problem. The reader goes through the arguments once from left to right, splits off an attached
 * value and hands values to small converters, which answer bad text with a number outside the
 * valid ones. The first problem, or the first request for help or version, ends the reading, so
 * later arguments are not looked at.
 */
#include "program/ddsolve_options.h"

#include <cstring>

#include "deal/board.h"

// The first three lines also open ddsolve_help, so a change to an option belongs in both. This
// shorter text goes to standard error after the problem of a bad command line.
const char ddsolve_synopsis[] =
    "usage: ddsolve [--count | --table | --cards | --par | --pbn | --play] [-j N]\n"
    "               [--leader X] [--trumps Y] [--dealer X] [--vul V] [--board N]\n"
    "               [--no-time] [--full-search] [--progress | --quiet] [FILE...]\n"
    "       ddsolve --help | --version\n";

const char ddsolve_help[] =
    "usage: ddsolve [--count | --table | --cards | --par | --pbn | --play] [-j N]\n"
    "               [--leader X] [--trumps Y] [--dealer X] [--vul V] [--board N]\n"
    "               [--no-time] [--full-search] [--progress | --quiet] [FILE...]\n"
    "Solves deals double dummy, one output line per deal, from the FILEs in turn\n"
    "or standard input ('-' or no FILE).\n"
    "\n"
    "Modes:\n"
    "  (none)    the analyser's report, with the goals of the line:\n"
    "              first_tricks=<n> north=<tricks> line=<card>,<card>,... ms=<t>\n"
    "            one deal at a time whatever -j says.\n"
    "  --count   the exact count, goals ignored:  north=<tricks> ms=<t>\n"
    "  --table   the 20 results, leader, trumps and goals ignored:\n"
    "              N.NT=<t> N.S=<t> N.H=<t> N.D=<t> N.C=<t> E.NT=... W.C=<t> ms=<t>\n"
    "            declarers N E S W, strains NT S H D C, each the tricks of the\n"
    "            declarer's side with the declarer's left-hand opponent on lead.\n"
    "  --cards   every card the leader holds with North-South's tricks after it:\n"
    "              north=<tricks> cards=<card>:<tricks>,... ms=<t>\n"
    "            equivalent cards each listed, suits S H D C, ranks high to low.\n"
    "  --par     the table, then the par by duplicate scoring:\n"
    "              N.NT=<t> ... W.C=<t> par=<score> contracts=<list> ms=<t>\n"
    "            <score> North-South's; <list> every par contract, ';' between,\n"
    "            each declarers:contract, e.g. NS:4S=, E:3NT+1, NS:5HX-2 (a\n"
    "            sacrifice, doubled), or Pass. Needs the dealer and the\n"
    "            vulnerability (see below) and deals of 13 cards a hand.\n"
    "  --pbn     PBN in, PBN out: each game written back as it came, with the\n"
    "            tags DoubleDummyTricks, OptimumResultTable (and its 20 rows),\n"
    "            OptimumScore and ParContract replaced where it has them, else\n"
    "            added after its last line; the text between games as it came.\n"
    "            A game that cannot be solved is written unchanged and its\n"
    "            error goes to standard error.\n"
    "  --play    every card of a PBN game's Play section, in playing order:\n"
    "              declarer=<p> tricks=<t> play=<card>:<cost>,... after=<t>,...\n"
    "              declarer_cost=<n> defence_cost=<n> ms=<t>\n"
    "            tricks= the declarer's side's tricks with best play from the\n"
    "            start, after= the same after each card; a card's cost is what\n"
    "            it lost its own side (0 or below), the two totals by side.\n"
    "North-South's tricks count out of the cards per hand; a card is written as\n"
    "suit and rank: SA, HT, C2. <t> is the solving time in milliseconds.\n"
    "\n"
    "Options:\n"
    "  -j N, --jobs N  solve N deals at once on N threads (default: one per core);\n"
    "                  the output is in input order and the same for every N.\n"
    "  --leader X      the leader (N E S W) of PBN deals without a Declarer tag.\n"
    "  --trumps Y      the trumps (S H D C, or N or NT for no trumps) of PBN deals\n"
    "                  without a Contract tag.\n"
    "  --dealer X      the dealer (N E S W) of deals whose game has no Dealer tag\n"
    "                  and no Board number.\n"
    "  --vul V         their vulnerability: None (or Love or -), NS, EW, All (or\n"
    "                  Both).\n"
    "  --board N       where neither tags nor --dealer and --vul give them, the\n"
    "                  dealer and vulnerability of board N in the rotation of\n"
    "                  duplicate (board 1 North deals, none vulnerable; 16 boards\n"
    "                  a cycle), for every such deal. A game's Dealer and\n"
    "                  Vulnerable tags come first, then its Board tag.\n"
    "  --no-time       leave ms=<t> out, so that two runs can be compared.\n"
    "  --full-search   the report by the search of the whole play, also where\n"
    "                  exact values give it (the same report, found more\n"
    "                  slowly; for comparisons).\n"
    "  --progress      the progress line on standard error (lines done, of how\n"
    "                  many when every input is a file, deals per second, time\n"
    "                  left), also where it is no terminal; by default it shows\n"
    "                  only on a terminal. It is erased at the end.\n"
    "  --quiet         no progress line.\n"
    "  -h, --help      this text.\n"
    "  --version       the program's version.\n"
    "\n"
    "Input, either form on any line:\n"
    "  <leader> <trumps> <goal_ns> <goal_ew> <north> <east> <south> <west>\n"
    "    leader N E S W; trumps S H D C, or N or NT for no trumps; goals 0 to the\n"
    "    cards per hand (0 0 for the exact result; the other modes ignore them);\n"
    "    hands as Spades.Hearts.Diamonds.Clubs with ranks AKQJT98765432 (or 10),\n"
    "    e.g. AK7.QJT2..96; letters and ranks in either case. Text from a '|' on\n"
    "    is ignored.\n"
    "  [Deal \"N:<hand> <hand> <hand> <hand>\"]\n"
    "    PBN: the first hand named by its letter, the others clockwise, in the\n"
    "    same dot notation, or '-' for the one hand not given. In a PBN file each\n"
    "    game (its tags up to a blank line, or to a second Board or Deal tag)\n"
    "    gives one line; the leader is the left-hand opponent of its Declarer\n"
    "    and the trumps the strain of its Contract, else (missing, '?', empty,\n"
    "    Pass) --leader and --trumps give them (the table needs neither); the\n"
    "    goals are 0 0. Other tags, the game's other sections and {commentary}\n"
    "    are passed over. From an input's first tag on, all its lines are PBN.\n"
    "Blank lines and lines starting with '#' (or, in PBN, '%' or ';') are\n"
    "skipped; lines are read up to 16384 bytes. Every other line, or PBN game,\n"
    "gives one output line; a bad one\n"
    "  error=<reason> [card=<card>] [input_file=<name>] input_line=<n>\n"
    "with the number of its line in its input (of the Deal tag for a PBN game),\n"
    "the card at fault where there is one, and the input where several are\n"
    "read. Reasons (see ddsolve(1)): expected_8_fields, field_too_long,\n"
    "bad_leader, bad_trumps, bad_goal, goal_out_of_range, bad_card_letter,\n"
    "card_twice, hand_needs_four_suits, hand_has_more_than_four_suits,\n"
    "hand_holds_more_than_13_cards, hands_of_different_lengths, no_cards,\n"
    "deal_needs_first_hand, deal_needs_four_hands, deal_has_more_than_four_hands,\n"
    "hands_missing, missing_hand_needs_full_deal, bad_pbn_tag, no_deal_tag,\n"
    "too_many_tags, bad_declarer_tag, bad_contract_tag, no_declarer,\n"
    "declarer_unknown, declarer_empty, no_contract, contract_unknown,\n"
    "contract_empty, game_passed_out, line_too_long, nul_byte, not_pbn; for the\n"
    "par no_dealer, no_vulnerability, bad_dealer_tag, bad_vulnerable_tag,\n"
    "not_a_full_deal. With --pbn the error goes to standard error instead, as\n"
    "  ddsolve: error=<reason> ... input_line=<n>\n"
    "\n"
    "Environment: DD_TABLE_MEMORY caps the memory of the report mode's table, in\n"
    "MiB or with K, M or G, at least 16M (see ddanalyse).\n"
    "\n"
    "Memory: each thread's engine takes a table sized for the deal, 4 MiB up to\n"
    "10 cards a hand, 16, 64 and 256 MiB for 11, 12 and 13, within 2 GiB for\n"
    "all and within what the process may have (its address-space and cgroup\n"
    "limits, the memory available): fewer threads or smaller tables when short.\n"
    "\n"
    "Exit status: 0 when every deal was solved; 1 when a line was bad, an input\n"
    "could not be read, standard output could not be written, or not even one\n"
    "engine could have memory (each named on standard error);\n"
    "2 for a bad command line (the usage on standard error).\n";

namespace {

int player_option(const char* text) { return text == nullptr ? -1 : player_of_text(text); }

// A suit code, -1 for no trumps, -2 for no valid value.
int trumps_option(const char* text) {
    // No trumps already has the valid code -1, so a missing or bad value needs a different number,
    // -2.
    if (text == nullptr) return -2;
    std::string value;
    // Only a to z are shifted, by the 32 between the ASCII cases, so nt, Nt and NT compare equal
    // below and other characters stay as typed.
    for (const char* p = text; *p != '\0'; p++) value.push_back(*p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 32) : *p);
    if (value == "N" || value == "NT") return -1;
    // Exactly one character may pass: strchr also finds the terminating null of its string, so a
    // null must not reach it.
    if (value.size() != 1 || value[0] == '\0') return -2;
    // The order of the letters matters: suit codes go up by 16 from spades, so H, at place 1,
    // stands for 16 and C, at place 3, for 48.
    const char* at = std::strchr("SHDC", value[0]);
    return at == nullptr ? -2 : 16 * static_cast<int>(at - "SHDC");
}

// A number from 1 to most, else 0.
int number_option(const char* text, int most) {
    if (text == nullptr || *text == '\0') return 0;
    int n = 0;
    for (const char* p = text; *p != '\0'; p++) {
        // The limit is tested before each further digit, so n cannot overflow with the limits used
        // here. With most 4096, 50000 reaches 5000 after four digits and is refused at the fifth,
        // while 4097 ends the loop and is refused by the last test. A sign or a blank is no digit.
        if (*p < '0' || *p > '9' || n > most) return 0;
        n = 10 * n + (*p - '0');
    }
    return n <= most ? n : 0;
}

// A count of jobs from 1 to 4096, else 0.
int jobs_option(const char* text) { return number_option(text, 4096); }

// A board number from 1, else 0.
int board_option(const char* text) { return number_option(text, 999999); }

// The mode an option names; report for one that names none.
batch_mode mode_of(const std::string& arg) {
    // Report doubles as the answer for an argument that is no mode option, so the reader uses this
    // both to recognise a mode and to look it up. No option names report itself.
    if (arg == "--count") return batch_mode::count;
    if (arg == "--table") return batch_mode::table;
    if (arg == "--cards") return batch_mode::cards;
    if (arg == "--par") return batch_mode::par;
    if (arg == "--pbn") return batch_mode::pbn;
    if (arg == "--play") return batch_mode::play;
    return batch_mode::report;
}

}  // namespace

// Options are stored as they are read, so the last value of a repeated --leader or --board stands;
// a mode or progress choice that conflicts with an earlier one is refused instead.
command read_command_line(int argc, const char* const* argv) {
    command result;
    batch_options& options = result.options;
    bool mode_given = false;
    bool only_files = false;
    // Marks the shared result as a usage error and returns a copy, so a bad argument ends the
    // reading in one statement. Options stored up to then stay in it.
    auto fail = [&result](const std::string& problem) {
        result.kind = command_kind::usage_error;
        result.problem = problem;
        return result;
    };
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // After a -- argument everything is a file, so a file named --count can be given. A lone -
        // is the name for standard input and has to be caught here, before its dash makes it an
        // option.
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
            continue;
        }
        // The value of an option: in the same argument after '=' (or after
        // "-j"), else the next argument.
        std::string inline_value;
        bool has_inline = false;
        // Only the first = splits, so --leader=N becomes --leader with the value N. With nothing
        // after it, as in --board=, the value is the empty string and not the next argument, and
        // number_option refuses it.
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            inline_value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            has_inline = true;
        } else if (arg.rfind("-j", 0) == 0 && arg.size() > 2) {
            // -j8 becomes -j with the value 8, so both spellings share one branch below; -j alone
            // takes the next argument. In -j=8 the value is =8, which number_option refuses
            // because = is no digit.
            inline_value = arg.substr(2);
            arg = "-j";
            has_inline = true;
        }
        // Taking the next argument moves i past it, so the loop does not read it again as an
        // option or a file. It is taken whatever it looks like: in -j --count the value is
        // --count, which is then refused. The pointer refers to inline_value or argv and holds
        // good for this pass of the loop; at the end of the arguments it is null.
        auto value = [&](const char** out) {
            if (has_inline) *out = inline_value.c_str();
            else if (i + 1 < argc) *out = argv[++i];
            else *out = nullptr;
        };
        const char* text = nullptr;
        if (arg == "--") {
            only_files = true;
        } else if (arg == "-h" || arg == "--help") {
            result.kind = command_kind::help;
            return result;
        } else if (arg == "--version") {
            result.kind = command_kind::version;
            return result;
        } else if (mode_of(arg) != batch_mode::report) {
            batch_mode mode = mode_of(arg);
            // The same mode may be named twice; a different second one is refused. mode_given is
            // needed because options.mode alone does not tell whether an argument set it.
            if (mode_given && mode != options.mode) return fail("only one of --count, --table, --cards, --par, --pbn and --play");
            mode_given = true;
            options.mode = mode;
        } else if (arg == "-j" || arg == "--jobs") {
            value(&text);
            options.jobs = jobs_option(text);
            if (options.jobs == 0) return fail("-j needs a number of threads from 1 to 4096");
        } else if (arg == "--leader") {
            value(&text);
            options.leader = player_option(text);
            if (options.leader < 0) return fail("--leader needs N, E, S or W");
        } else if (arg == "--trumps") {
            value(&text);
            options.trumps = trumps_option(text);
            // Tested against -2 only: -1 is no trumps, a valid choice here, unlike the player
            // options, where a negative number is a refusal.
            if (options.trumps == -2) return fail("--trumps needs S, H, D, C, or N for no trumps");
        } else if (arg == "--dealer") {
            value(&text);
            options.dealer = player_option(text);
            if (options.dealer < 0) return fail("--dealer needs N, E, S or W");
        } else if (arg == "--vul") {
            value(&text);
            vulnerability vul{};
            if (text == nullptr || !vulnerability_of_text(text, &vul)) return fail("--vul needs None, NS, EW or All");
            options.vul = static_cast<int>(vul);
        } else if (arg == "--board") {
            value(&text);
            options.board = board_option(text);
            if (options.board == 0) return fail("--board needs a board number from 1");
        } else if (arg == "--no-time") {
            options.times = false;
        } else if (arg == "--full-search") {
            options.full_search = true;
        } else if (arg == "--progress" || arg == "--quiet") {
            int progress = arg == "--progress" ? 1 : 0;
            // 1 - progress is the opposite choice: after --progress, --quiet makes progress 0 and
            // finds 1 stored, so it is refused. Repeating the same option passes.
            if (options.progress == 1 - progress) return fail("only one of --progress and --quiet");
            options.progress = progress;
        } else {
            // Uses argv[i] and not arg, so that the message shows the argument as typed: --foo=3
            // is named whole, while arg has lost its =3. No value was taken on this path, so i
            // still points at it.
            return fail("unknown option " + std::string(argv[i]));
        }
        // A value attached to an option that takes none is refused here, after the branches.
        // --count=3 has by now set the mode, but fail turns the whole command into a usage error;
        // -j8 and --leader=N pass because their options are not in this list.
        if (has_inline && (mode_of(arg) != batch_mode::report || arg == "--no-time" || arg == "--full-search" || arg == "--"))
            return fail(arg + " takes no value");
        if (has_inline && (arg == "--progress" || arg == "--quiet")) return fail(arg + " takes no value");
    }
    return result;
}
