// The public library against the engine and the readers it wraps: the same
// deal, position and results through the public types, batches equal to
// single calls for any thread count, and the readers' reasons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddsolve/ddsolve.h"
#include "deal/hand_text.h"
#include "deal/pbn.h"
#include "par_reference.h"
#include "../bench/random_pbn.h"
#include "solver_support.h"

namespace {

// A negative trump value means no trumps; otherwise the suit sits above the low four bits, so 32
// gives strain 2. The cast needs the library's strains to number the suits as the engine does.
ddsolve::strain strain_of(const case_deal& deal) {
    return deal.trumps < 0 ? ddsolve::strain::no_trumps : static_cast<ddsolve::strain>(deal.trumps >> 4);
}

TEST(Library, GivesTheEnginesResultsForTheSameDealAtEveryPointOfThePlay) {
    deal_stream deals{{7}};
    solver::engine engine;
    ddsolve::solver library;
    for (int i = 0; i < 30; i++) {
        SCOPED_TRACE(i);
        // Hands run from 1 to 7 cards, and 30 deals give each size at least four times.
        case_deal setup = deals.deal(1 + i % 7, false);
        ddsolve::deal deal = ddsolve::deal::from_pbn(pbn_deal_value(setup));
        EXPECT_EQ(deal.pbn(), pbn_deal_value(setup));
        ddsolve::position position(deal, static_cast<ddsolve::player>(setup.leader), strain_of(setup));
        // The library's position and the engine's p describe the same state and must advance
        // together, since each check below compares one with the other.
        solver::position p = engine_position(setup);

        solver::deal_table table = engine.table(p);
        ddsolve::tricks_table t = library.table(deal);
        for (int s = 0; s < 5; s++)
            for (int d = 0; d < 4; d++) EXPECT_EQ(t.tricks[s][d], table.tricks[s][d]);
        // Down the play, the first legal card each time, through the middle of tricks.
        for (int played = 0; played < 4 * setup.n_cards; played++) {
            EXPECT_EQ(library.tricks(position), engine.ns_tricks(p)) << played;
            EXPECT_EQ(library.at_least(position, 2), engine.ns_at_least(p, 2)) << played;
            int cards[13], totals[13];
            int n = engine.card_values(p, cards, totals);
            std::vector<ddsolve::card_value> values = library.card_values(position);
            // The loop indexes the library's values by the engine's count, so a different size has
            // to end the test first.
            ASSERT_EQ(values.size(), static_cast<std::size_t>(n));
            for (int k = 0; k < n; k++) {
                // Cards are compared index by index, so the two lists must agree in order as well
                // as in content.
                EXPECT_EQ(solver::make_card(static_cast<int>(values[k].c.suit), values[k].c.rank), cards[k]);
                EXPECT_EQ(values[k].ns_tricks, totals[k]);
            }
            int legal[13];
            // This call also fills legal, whose first card the engine plays two lines down.
            ASSERT_EQ(position.legal_cards().size(), static_cast<std::size_t>(legal_cards(p, legal)));
            // The library's position changes in place, while the engine's play_card returns the
            // next position, which has to be assigned back.
            position.play(position.legal_cards()[0]);
            p = play_card(p, legal[0]);
            EXPECT_EQ(position.ns_tricks_won(), p.ns_tricks_won);
            EXPECT_EQ(static_cast<int>(position.to_move()), solver::player_to_move(p));
        }
        EXPECT_EQ(position.tricks_left(), 0);
        // With every card played there is nothing left to search, so the result is just the tricks
        // North-South already won.
        EXPECT_EQ(library.tricks(position), p.ns_tricks_won);
    }
}

TEST(Library, BatchesEqualTheSingleCallsForAnyThreadCount) {
    deal_stream stream{{11}};
    std::vector<ddsolve::deal> deals;
    std::vector<ddsolve::position> positions;
    for (int i = 0; i < 40; i++) {
        // Sizes cycle through 4 to 8 cards a hand, eight deals of each.
        case_deal setup = stream.deal(4 + i % 5, false);
        deals.push_back(ddsolve::deal::from_pbn(pbn_deal_value(setup)));
        positions.emplace_back(deals.back(), static_cast<ddsolve::player>(setup.leader), strain_of(setup));
    }
    ddsolve::solver single;
    std::vector<ddsolve::tricks_table> tables;
    std::vector<int> counts;
    // The expected results are stored in deal order, so the vector comparisons below also require
    // a batch to return its results in the order of its input.
    for (std::size_t i = 0; i < deals.size(); i++) {
        tables.push_back(single.table(deals[i]));
        counts.push_back(single.tricks(positions[i]));
    }
    for (int threads : {1, 3, 0}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(ddsolve::tables(deals, threads), tables);
        // A single table takes a thread count too; deal 7 has 6 cards a hand.
        EXPECT_EQ(single.table(deals[7], threads), tables[7]);
        EXPECT_EQ(ddsolve::tricks_many(positions, threads), counts);
    }
    EXPECT_TRUE(ddsolve::tables({}, 4).empty());
}

TEST(Library, RefusesBadInputWithTheReadersReasons) {
    // In turn: a hand with three suits instead of four, the ace of spades held twice, only three
    // hands, hands of unequal length, and a deal without cards.
    for (const char* value : {"N:AK.. Q... J... T...", "N:AK... AQ... T9... 87...", "N:AK... QJ... T9...",
                              "N:AK... QJ... T9... 8...", "N:... ... ... ..."}) {
        SCOPED_TRACE(value);
        deal_setup setup{};
        // Stays 0 unless the reader names a card, which decides below whether the expected message
        // ends in a card.
        int card = 0;
        const char* reason = read_pbn_deal(value, &setup, &card);
        // The reason is turned into a string below, which a null pointer would not allow.
        ASSERT_NE(reason, nullptr);
        try {
            ddsolve::deal::from_pbn(value);
            ADD_FAILURE() << "read";
        } catch (const ddsolve::error& refused) {
            EXPECT_EQ(refused.what(), card == 0 ? std::string(reason) : std::string(reason) + " card=" + card_text(card));
        }
    }
    // Hands go clockwise from North, so West, who leads, holds the jack of spades and the five of
    // hearts.
    ddsolve::position position(ddsolve::deal::from_pbn("N:A.2.. K.3.. Q.4.. J.5.."), ddsolve::player::west,
                               ddsolve::strain::no_trumps);
    EXPECT_THROW(position.play(ddsolve::parse_card("SA")), ddsolve::error);  // North's
    position.play(ddsolve::parse_card("SJ"));
    EXPECT_THROW(position.play(ddsolve::parse_card("H2")), ddsolve::error);  // North holds a spade
    // Both refused plays must leave the position untouched: the trick holds only West's jack.
    EXPECT_EQ(position.current_trick(), std::vector<ddsolve::card>{ddsolve::parse_card("SJ")});
    EXPECT_THROW(ddsolve::parse_card("S1"), ddsolve::error);
    EXPECT_THROW(ddsolve::parse_player("X"), ddsolve::error);
    EXPECT_THROW(ddsolve::parse_strain("NX"), ddsolve::error);
}

TEST(Library, GivesTheParOfTheReferenceBoards) {
    const char* const vul_names[] = {"None", "NS", "EW", "All"};
    std::vector<par_reference> boards = read_par_reference();
    // The exact count keeps a missing or shortened reference from passing with few or no boards
    // compared.
    ASSERT_EQ(boards.size(), 200u);
    for (const par_reference& board : boards) {
        SCOPED_TRACE(board.board);
        // The tricks come from the reference itself, so this tests the par calculation apart from
        // any search.
        ddsolve::tricks_table table;
        for (int s = 0; s < 5; s++)
            for (int d = 0; d < 4; d++) table.tricks[s][d] = board.tricks[s][d];
        // The board's vulnerability indexes vul_names, so the names must stay in the order of its
        // values: 2 picks EW.
        ddsolve::par_result par = ddsolve::par(table, static_cast<ddsolve::player>(board.dealer),
                                               ddsolve::parse_vulnerability(vul_names[static_cast<int>(board.vul)]));
        std::string text = std::to_string(par.score) + " ";
        for (const ddsolve::par_contract& c : par.contracts) {
            // Comparing addresses finds the first contract, which works only while c is a
            // reference into the vector. Two contracts give the score, a space, then both joined
            // by a semicolon.
            if (&c != &par.contracts[0]) text += ';';
            text += ddsolve::to_string(c);
        }
        // Without contracts the loop adds nothing and the text is the score followed by Pass.
        EXPECT_EQ(par.contracts.empty() ? text + "Pass" : text, board.par);
    }
    EXPECT_THROW(ddsolve::parse_vulnerability("Some"), ddsolve::error);
}

}  // namespace
