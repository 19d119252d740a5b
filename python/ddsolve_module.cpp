// The Python module over the public library: the deal, the position, the
// single calls on one solver per Python thread and the batches on threads of
// their own, all with the interpreter's lock released while the engine runs.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>

#include "ddsolve/ddsolve.h"

namespace py = pybind11;

namespace {

// Paired by index with strain_order below: slot 0 is "NT" and no_trumps. The enum itself counts
// spades as 0 and no_trumps as 4, so an index into this table must go through strain_order, not be
// cast to a strain. A change of order in one table needs the same change in the other.
const char* const strain_names[] = {"NT", "S", "H", "D", "C"};
const ddsolve::strain strain_order[] = {ddsolve::strain::no_trumps, ddsolve::strain::spades, ddsolve::strain::hearts,
                                        ddsolve::strain::diamonds, ddsolve::strain::clubs};
// In the enum's own order, which is also the order of declarers in each dict and repr. The repr of
// a Table relies on west being the last entry, players[3].
const ddsolve::player players[] = {ddsolve::player::north, ddsolve::player::east, ddsolve::player::south,
                                   ddsolve::player::west};

// Each Python thread has its own engine, which keeps what it learnt between calls.
ddsolve::solver& thread_solver() {
    // One solver must not be used by two threads at once, and callers run it with the
    // interpreter's lock released, so the lock cannot keep two Python threads apart; separate
    // engines do. The engine lives until its thread ends.
    thread_local std::unique_ptr<ddsolve::solver> engine;
    // Built at the thread's first search, with the default table of 256 << 20 = 268435456 bytes,
    // so a thread that only reads deals or uses the batches reserves none. Callers come here with
    // the lock already released, so nothing in this function may touch a Python object.
    if (!engine) engine = std::make_unique<ddsolve::solver>();
    return *engine;
}

std::string player_name(ddsolve::player p) { return std::string(1, ddsolve::to_char(p)); }

std::vector<std::string> card_names(const std::vector<ddsolve::card>& cards) {
    std::vector<std::string> names;
    for (const ddsolve::card& c : cards) names.push_back(ddsolve::to_string(c));
    return names;
}

// Declarers go in as N, E, S, W, and a Python dict keeps that order. The numbers are copied, so
// changing the dict leaves the Table as it was.
py::dict declarer_dict(const ddsolve::tricks_table& t, ddsolve::strain s) {
    py::dict row;
    for (ddsolve::player p : players) row[py::str(player_name(p))] = t(s, p);
    return row;
}

// Turns Python's threads argument into the library's: None gives 0, which the library takes as one
// per core, and 4 gives 4. A 0 or a negative number written by the caller is refused, so None is
// the one way to ask for all cores.
int thread_count(std::optional<int> threads) {
    if (threads && *threads < 1) throw ddsolve::error("bad_threads");
    return threads.value_or(0);
}

// Serves both as the Python constructor of Position and as the start for calls that take a Deal
// with leader and trumps as text. A name that does not parse throws before there is a position.
ddsolve::position start_of(const ddsolve::deal& d, const std::string& leader, const std::string& trumps) {
    return ddsolve::position(d, ddsolve::parse_player(leader), ddsolve::parse_strain(trumps));
}

// An item of tricks_many: a Position, or a Deal with the leader and trumps given.
ddsolve::position position_of(py::handle item, const std::optional<std::string>& leader,
                              const std::optional<std::string>& trumps) {
    if (py::isinstance<ddsolve::position>(item)) {
        // A Position already carries its leader and trumps, so even one of them given is an error
        // rather than silently ignored. With the check for deals below, one call takes positions
        // alone or deals alone: whichever way the options are set, one of the two kinds is
        // refused.
        if (leader || trumps) throw ddsolve::error("leader_or_trumps_with_position");
        // The cast returns a copy, so a later play() on the Python object does not reach the
        // batch.
        return item.cast<ddsolve::position>();
    }
    // Tested before the options, so a wrong type raises TypeError whatever leader and trumps are;
    // the other refusals here become ValueError.
    if (!py::isinstance<ddsolve::deal>(item)) throw py::type_error("expected a Deal or a Position");
    if (!leader || !trumps) throw ddsolve::error("deal_needs_leader_and_trumps");
    return start_of(item.cast<ddsolve::deal>(), *leader, *trumps);
}

}  // namespace

// No exception translator is needed: ddsolve::error derives from std::invalid_argument, which
// pybind11 raises as ValueError. Each class is registered before the functions that name it, so
// that their signatures show the Python names.
PYBIND11_MODULE(_ddsolve, m) {
    m.doc() = "Exact double-dummy results for bridge deals: the count, the 20-result table, the cards' values.";
    m.attr("__version__") = ddsolve::version();

    // No method changes a Deal, which is what lets it be a dict key or a set member. The hash is
    // taken from the PBN text, so equal deals must keep giving equal text. Pickling goes through
    // the same text and reads it back with from_pbn, so pbn() must stay readable by it.
    py::class_<ddsolve::deal>(m, "Deal", "Four hands of the same number of cards, 1 to 13.")
        .def_static("from_pbn", &ddsolve::deal::from_pbn, py::arg("text"),
                    "The deal of a PBN Deal tag's value, e.g. \"N:AK7.QJT2..96 <east> <south> <west>\": the first "
                    "hand named by its letter, the others clockwise. Raises ValueError with the reason.")
        .def_static("from_hands", &ddsolve::deal::from_hands, py::arg("north"), py::arg("east"), py::arg("south"),
                    py::arg("west"),
                    "The deal of four hands in dot notation, Spades.Hearts.Diamonds.Clubs. Raises ValueError with "
                    "the reason.")
        .def("hand", [](const ddsolve::deal& d, const std::string& p) { return d.hand(ddsolve::parse_player(p)); },
             py::arg("player"), "One hand in dot notation: player \"N\", \"E\", \"S\" or \"W\".")
        .def_property_readonly("cards_per_hand", &ddsolve::deal::cards_per_hand, "Cards each hand holds, 1 to 13.")
        .def("__str__", &ddsolve::deal::pbn, "The deal in PBN, North first.")
        .def("__repr__", [](const ddsolve::deal& d) { return "Deal.from_pbn('" + d.pbn() + "')"; })
        .def("__eq__", [](const ddsolve::deal& a, const ddsolve::deal& b) { return a == b; })
        .def("__hash__", [](const ddsolve::deal& d) { return py::hash(py::str(d.pbn())); })
        .def(py::pickle([](const ddsolve::deal& d) { return d.pbn(); },
                        [](const std::string& text) { return ddsolve::deal::from_pbn(text); }));

    // All or nothing: the first game or line that is no deal raises, and the deals read before it
    // are not returned.
    m.def("read_pbn", &ddsolve::read_pbn_deals, py::arg("text"),
          "The deals of a PBN file's text, one per game (its Deal tag), in order. A game or line that is no deal "
          "raises ValueError: the reason, then \" input_line=<n>\".");

    // Unlike a Deal, a Position changes in place: play() alters the object that every Python name
    // for it shares. To try two cards from one point, take copy() first. No equality is defined
    // here, so Python compares positions by identity.
    py::class_<ddsolve::position>(m, "Position", "A point of the play: a trick start or within a trick.")
        .def(py::init(&start_of), py::arg("deal"), py::arg("leader"), py::arg("trumps"),
             "The deal's start: leader \"N\", \"E\", \"S\" or \"W\" on lead, trumps \"S\", \"H\", \"D\", \"C\" or "
             "\"NT\".")
        .def("play", [](ddsolve::position& p, const std::string& c) { p.play(ddsolve::parse_card(c)); },
             py::arg("card"),
             "Plays a card of the player to move, e.g. \"SA\", \"HT\", \"C2\"; ValueError when that player does "
             "not hold it or must follow suit.")
        .def("legal_cards", [](const ddsolve::position& p) { return card_names(p.legal_cards()); },
             "The cards the player to move may play, suits S H D C, ranks high to low.")
        .def("hand", [](const ddsolve::position& p, const std::string& who) { return p.hand(ddsolve::parse_player(who)); },
             py::arg("player"), "The cards a player still holds, in dot notation.")
        .def("copy", [](const ddsolve::position& p) { return p; }, "An independent copy.")
        .def("__copy__", [](const ddsolve::position& p) { return p; })
        .def_property_readonly("to_move", [](const ddsolve::position& p) { return player_name(p.to_move()); },
                               "The player to move.")
        .def_property_readonly("trick_leader", [](const ddsolve::position& p) { return player_name(p.trick_leader()); },
                               "The player who led, or leads, the current trick.")
        .def_property_readonly("trumps", [](const ddsolve::position& p) { return ddsolve::to_string(p.trumps()); },
                               "The strain: \"S\", \"H\", \"D\", \"C\" or \"NT\".")
        .def_property_readonly("current_trick", [](const ddsolve::position& p) { return card_names(p.current_trick()); },
                               "The cards of the current trick played so far, in order.")
        .def_property_readonly("ns_tricks_won", &ddsolve::position::ns_tricks_won,
                               "Tricks North-South have won so far.")
        .def_property_readonly("tricks_left", &ddsolve::position::tricks_left,
                               "Tricks not yet complete, the current one included.")
        .def("__repr__", [](const ddsolve::position& p) {
            // After North leads the ace of hearts with spades as trumps: <Position to_move=E
            // trumps=S trick=[HA] ns_tricks_won=0>.
            std::string text = "<Position to_move=" + player_name(p.to_move()) + " trumps=" + ddsolve::to_string(p.trumps()) +
                               " trick=[";
            // The text ends in '[' just before the first card, so that card gets no comma: "["
            // becomes "[HA", then "[HA,HT". At a trick start the loop does not run and the
            // brackets stay empty.
            for (const std::string& c : card_names(p.current_trick())) text += (text.back() == '[' ? "" : ",") + c;
            return text + "] ns_tricks_won=" + std::to_string(p.ns_tricks_won()) + ">";
        });

    // Without a constructor bound, Python gets a Table from table() or tables(), not by filling
    // one in.
    py::class_<ddsolve::tricks_table>(m, "Table",
                                      "The 20 results of a deal: t[strain][declarer] is the tricks of the declarer's "
                                      "side with the declarer's left-hand opponent on lead; strains \"NT\", \"S\", "
                                      "\"H\", \"D\", \"C\", declarers \"N\", \"E\", \"S\", \"W\".")
        .def("__getitem__",
             [](const ddsolve::tricks_table& t, const std::string& s) { return declarer_dict(t, ddsolve::parse_strain(s)); },
             py::arg("strain"), "The results of one strain by declarer, e.g. t[\"NT\"][\"N\"].")
        .def("to_dict",
             [](const ddsolve::tricks_table& t) {
                 py::dict all;
                 // For i = 0 this stores the no_trumps row under "NT", though that row is the last
                 // of the five in the library's array.
                 for (int i = 0; i < 5; i++) all[py::str(strain_names[i])] = declarer_dict(t, strain_order[i]);
                 return all;
             },
             "All 20 results as {strain: {declarer: tricks}}, strains NT S H D C, declarers N E S W.")
        .def("__eq__", [](const ddsolve::tricks_table& a, const ddsolve::tricks_table& b) { return a == b; })
        .def("__repr__", [](const ddsolve::tricks_table& t) {
            std::string text = "<Table";
            for (int i = 0; i < 5; i++) {
                text += std::string(" ") + strain_names[i] + "=";
                // West closes a strain's group without a slash, so a row reads like NT=9/4/9/4,
                // declarers N, E, S, W.
                for (ddsolve::player p : players) text += std::to_string(t(strain_order[i], p)) + (p == players[3] ? "" : "/");
            }
            return text + ">";
        });

    // The contracts are handed out as text because par_contract is not registered as a Python
    // type; each read of the property builds a new list.
    py::class_<ddsolve::par_result>(m, "Par", "The par of a deal: its score and its contracts.")
        .def_readonly("score", &ddsolve::par_result::score, "North-South's par score; 0 when passed out.")
        .def_property_readonly("contracts",
                               [](const ddsolve::par_result& p) {
                                   std::vector<std::string> texts;
                                   for (const ddsolve::par_contract& c : p.contracts) texts.push_back(ddsolve::to_string(c));
                                   return texts;
                               },
                               "Every par contract as ddsolve writes it, e.g. \"NS:4SX-1\"; none when passed out.")
        .def("__repr__", [](const ddsolve::par_result& p) {
            std::string text = "<Par score=" + std::to_string(p.score) + " contracts=";
            // The last contract is recognised by its address, so c must stay a reference: a copy
            // would never match back(), and a ';' would follow every contract. back() is reached
            // only inside the loop, hence not for an empty list.
            for (const ddsolve::par_contract& c : p.contracts) text += ddsolve::to_string(c) + (&c == &p.contracts.back() ? "" : ";");
            // A passed-out deal has no contracts and reads <Par score=0 contracts=Pass>.
            return text + (p.contracts.empty() ? "Pass>" : ">");
        });
    // Two overloads share this name, and pybind11 picks by the type of the first argument. This
    // one has its table already and runs no search, so it keeps the lock.
    m.def("par",
          [](const ddsolve::tricks_table& t, const std::string& dealer, const std::string& vul) {
              return ddsolve::par(t, ddsolve::parse_player(dealer), ddsolve::parse_vulnerability(vul));
          },
          py::arg("table"), py::arg("dealer"), py::arg("vul"),
          "The par from a deal's Table: dealer \"N\" \"E\" \"S\" \"W\", vul \"None\" \"NS\" \"EW\" \"All\".");
    m.def("par",
          [](const ddsolve::deal& d, const std::string& dealer, const std::string& vul) {
              // Both names are parsed before the table is solved, so a misspelt dealer or
              // vulnerability fails at once instead of after the search.
              ddsolve::player first = ddsolve::parse_player(dealer);
              ddsolve::vulnerability v = ddsolve::parse_vulnerability(vul);
              ddsolve::tricks_table t;
              {
                  // The inner block ends the release as soon as the table is there. If the search
                  // throws, the destructor takes the lock back too, before pybind11 builds the
                  // Python exception.
                  py::gil_scoped_release free;
                  t = thread_solver().table(d);
              }
              return ddsolve::par(t, first, v);
          },
          py::arg("deal"), py::arg("dealer"), py::arg("vul"),
          "The par of a deal, its table solved first: dealer \"N\" \"E\" \"S\" \"W\", vul \"None\" \"NS\" "
          "\"EW\" \"All\".");

    py::options options;
    // The release must come first, so that building the engine and searching both run without the
    // lock. The result is a plain int, turned into a Python object only after the lambda has
    // returned and the lock is held again.
    m.def("tricks", [](const ddsolve::position& p) { py::gil_scoped_release free; return thread_solver().tricks(p); },
          py::arg("position"), "North-South's tricks in the whole play from this position, best play by all.");
    m.def("tricks",
          [](const ddsolve::deal& d, const std::string& leader, const std::string& trumps) {
              // Built while the lock is still held; the search then works on this local position
              // and needs nothing from Python.
              ddsolve::position p = start_of(d, leader, trumps);
              py::gil_scoped_release free;
              return thread_solver().tricks(p);
          },
          py::arg("deal"), py::arg("leader"), py::arg("trumps"),
          "North-South's tricks with leader on lead and these trumps (\"S\" \"H\" \"D\" \"C\" \"NT\").");
    // The bound counts the whole play, tricks already won included: with 3 won, asking for 9 asks
    // whether 6 more come. Cheaper than tricks() when a yes or no is enough.
    m.def("at_least",
          [](const ddsolve::position& p, int t) { py::gil_scoped_release free; return thread_solver().at_least(p, t); },
          py::arg("position"), py::arg("tricks"), "Whether North-South take at least that many tricks in all.");
    m.def("card_values",
          [](const ddsolve::position& p) {
              // Declared outside the block because the dict below is made of Python objects and
              // needs the lock, while the search must run without it.
              std::vector<ddsolve::card_value> values;
              {
                  py::gil_scoped_release free;
                  values = thread_solver().card_values(p);
              }
              py::dict result;
              for (const ddsolve::card_value& v : values) result[py::str(ddsolve::to_string(v.c))] = v.ns_tricks;
              return result;
          },
          py::arg("position"),
          "Each card the player to move may play, in order S H D C and high to low, with North-South's tricks in "
          "all after it: {\"SA\": 9, ...}.");
    m.def("table",
          [](const ddsolve::deal& d, std::optional<int> threads) {
              // The default here is 1, not None, so all cores are used only when the caller passes
              // None. A bad number throws before the lock is released.
              int n = threads ? thread_count(threads) : 0;
              py::gil_scoped_release free;
              // Helper threads started for n > 1 stay with this thread's engine for its next
              // table, and since clear() is not bound here, they last until the engine ends with
              // its thread.
              return thread_solver().table(d, n);
          },
          py::arg("deal"), py::arg("threads") = 1,
          "The deal's 20 results as a Table, on this thread's engine; threads=N spreads them over N threads, "
          "threads=None over one per core (the same results).");
    m.def("tables",
          [](py::iterable deals, std::optional<int> threads) {
              // Walking the iterable may run Python code, such as a generator, so all deals are
              // copied into C++ under the lock first. One item of another type raises TypeError
              // before any deal is solved.
              std::vector<ddsolve::deal> input;
              for (py::handle d : deals) {
                  if (!py::isinstance<ddsolve::deal>(d)) throw py::type_error("expected a Deal");
                  input.push_back(d.cast<ddsolve::deal>());
              }
              // Checked after the input is read, so a generator is already used up when
              // bad_threads is raised.
              int n = thread_count(threads);
              py::gil_scoped_release free;
              // The batch brings its own solvers, one per thread, and leaves this thread's engine
              // and what it has learnt alone.
              return ddsolve::tables(input, n);
          },
          py::arg("deals"), py::arg("threads") = py::none(),
          "The Tables of the deals, in input order, solved on threads (None: one per core) with the interpreter's "
          "lock released. The results are the same for any number of threads.");
    m.def("tricks_many",
          [](py::iterable items, std::optional<std::string> leader, std::optional<std::string> trumps,
             std::optional<int> threads) {
              std::vector<ddsolve::position> input;
              // leader and trumps apply to every deal of the call alike; deals with different
              // leaders go in as Positions. The first item refused ends the call before any
              // search.
              for (py::handle item : items) input.push_back(position_of(item, leader, trumps));
              int n = thread_count(threads);
              py::gil_scoped_release free;
              return ddsolve::tricks_many(input, n);
          },
          py::arg("items"), py::arg("leader") = py::none(), py::arg("trumps") = py::none(),
          py::arg("threads") = py::none(),
          "North-South's tricks for each item, in input order, on threads (None: one per core) with the "
          "interpreter's lock released: each item a Position, or a Deal when leader and trumps are given.");
    m.def("default_threads", &ddsolve::default_threads, "The threads that threads=None stands for: the cores usable.");
}
