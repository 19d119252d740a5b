// The table of a deal given in PBN, and the cards' values for West's lead
// in spades: an example of the installed library.
#include <ddsolve/ddsolve.h>

#include <iostream>

int main(int argc, char** argv) {
    try {
        auto deal = ddsolve::deal::from_pbn(argc > 1 ? argv[1]
            : "N:QJ654..96.AT9874 A9.762.AQJT32.KQ T832.AKJ3.K.J652 K7.QT9854.8754.3");
        ddsolve::solver engine;
        ddsolve::tricks_table table = engine.table(deal);
        for (auto declarer : {ddsolve::player::north, ddsolve::player::east, ddsolve::player::south, ddsolve::player::west})
            std::cout << ddsolve::to_char(declarer) << " NT=" << table(ddsolve::strain::no_trumps, declarer)
                      << " S=" << table(ddsolve::strain::spades, declarer) << '\n';
        ddsolve::position lead(deal, ddsolve::player::west, ddsolve::strain::spades);
        for (const auto& value : engine.card_values(lead))
            std::cout << ddsolve::to_string(value.c) << ':' << value.ns_tricks << ' ';
        std::cout << '\n';
    } catch (const ddsolve::error& bad) {
        std::cerr << "error=" << bad.what() << '\n';
        return 1;
    }
}
