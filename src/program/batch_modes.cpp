/*
 * Solves one job and writes its result as text. solve_in_mode picks the function for the mode; the
 * report goes through analyse, the others through the engine. Table, par and pbn share table_of,
 * and the last two pass its tricks on to find_par. The engine counts for North-South, so code that
 * speaks for another side has to convert.
 */
#include "program/batch_modes.h"

#include <algorithm>
#include <cstdio>

#include "deal/par.h"
#include "deal/pbn_write.h"
#include "explorer/played_line.h"
#include "search/analyse.h"
#include "search/exact_line.h"

// As the report writes a card: suit letter and rank symbol, e.g. SA, HT, C2.
static void append_card(std::string* text, int card) {
    static const char suits[] = "SHDC";
    static const char ranks[] = "??23456789TJQKA";
    // The suit is in the bits from 4 up and the rank, 2 to 14, in the low four: 26 is 16 + 10 and
    // gives HT, 14 gives SA.
    text->push_back(suits[(card >> 4) & 3]);
    text->push_back(ranks[card & 15]);
}

static std::string report_line(const case_deal& deal) {
    report analysed = analyse(deal, deal.goals_of());
    char text[512];
    format_report(analysed, text, sizeof text);
    return text;
}

static std::string count_line(const case_deal& deal, solver::engine* engine) {
    return "north=" + std::to_string(engine->ns_tricks(engine_position(deal)));
}

static solver::deal_table table_of(const case_deal& deal, solver::engine* engine, int threads) {
    return solver::table_on_threads(*engine, engine_position(deal), threads, solver::table_bytes_for_threads(threads));
}

static std::string table_fields(const solver::deal_table& table) {
    static const char* const strains[] = {"S", "H", "D", "C", "NT"};
    // Strains are stored as S H D C NT, 0 to 4, but written with NT first, so the text starts with
    // N.NT and then N.S.
    static const int strain_order[] = {4, 0, 1, 2, 3};
    static const char declarers[] = "NESW";
    std::string text;
    for (int declarer = 0; declarer < 4; declarer++)
        for (int strain : strain_order) {
            if (!text.empty()) text.push_back(' ');
            // The braces make a string of the two characters; a plain + between them would add
            // their codes as numbers.
            text += std::string{declarers[declarer], '.'} + strains[strain] + '=' +
                    std::to_string(table.tricks[strain][declarer]);
        }
    return text;
}

static std::string cards_line(const case_deal& deal, solver::engine* engine) {
    // Room for a full hand, the most cards a leader can hold.
    int cards[13];
    int totals[13];
    int n = engine->card_values(engine_position(deal), cards, totals);
    bool north_south = deal.leader % 2 == 0;
    // The totals are North-South's tricks, so a North or South leader wants the highest and an
    // East or West leader the lowest. Each search starts from the worst value for its side: with
    // East to lead and totals 7, 6, 7, north is 6.
    int best = north_south ? 0 : deal.n_cards;
    std::string list;
    for (int i = 0; i < n; i++) {
        best = north_south ? std::max(best, totals[i]) : std::min(best, totals[i]);
        if (i > 0) list.push_back(',');
        append_card(&list, cards[i]);
        list += ':' + std::to_string(totals[i]);
    }
    return "north=" + std::to_string(best) + " cards=" + list;
}

// Each card of the job's line with what it cost, and the totals by side.
static std::string play_line(const batch_job& job, solver::engine* engine) {
    std::vector<card_cost> costs = line_costs(engine, engine_position(job.deal), job.play, job.declarer, job.deal.n_cards);
    int declarer_cost = 0, defence_cost = 0;
    std::string cards, after;
    // Partners share the low bit of their seat, so cards from dummy count towards declarer_cost as
    // well.
    for (const card_cost& step : costs) {
        if (!cards.empty()) cards.push_back(','), after.push_back(',');
        append_card(&cards, step.card);
        cards += ':' + std::to_string(step.cost);
        after += std::to_string(step.after);
        ((step.player & 1) == (job.declarer & 1) ? declarer_cost : defence_cost) += step.cost;
    }
    int tricks = 0;
    // Without a card played there is no first step to take the count from, so the engine is asked.
    // Its North-South count is turned for an East or West declarer: 4 of 13 tricks become 9.
    if (!costs.empty()) {
        tricks = costs[0].before;
    } else {
        int ns = engine->ns_tricks(engine_position(job.deal));
        tricks = (job.declarer & 1) == 0 ? ns : job.deal.n_cards - ns;
    }
    // The declarer indexes the letters and must be 0 to 3, which complete_play sees to by masking.
    return std::string("declarer=") + "NESW"[job.declarer] + " tricks=" + std::to_string(tricks) +
           " play=" + cards + " after=" + after + " declarer_cost=" + std::to_string(declarer_cost) +
           " defence_cost=" + std::to_string(defence_cost);
}

static std::string par_line(const batch_job& job, solver::engine* engine, int threads) {
    solver::deal_table table = table_of(job.deal, engine, threads);
    // The par needs the tricks of a whole deal; board_of has turned away shorter ones when the job
    // was read.
    par_result par = find_par(table.tricks, job.dealer, job.vul);
    return table_fields(table) + " par=" + std::to_string(par.score) + " contracts=" + par_contracts_text(par, ':', ";");
}

// Works on job.text, the game's own lines, so the result may span several lines where the other
// modes give one.
static std::string pbn_game(const batch_job& job, solver::engine* engine, int threads) {
    solver::deal_table table = table_of(job.deal, engine, threads);
    return set_pbn_tags(job.text, result_tags(table.tricks, find_par(table.tricks, job.dealer, job.vul)));
}

std::string solve_in_mode(batch_mode mode, const batch_job& job, solver::engine* engine, int threads) {
    switch (mode) {
    case batch_mode::report: return report_line(job.deal);
    case batch_mode::count: return count_line(job.deal, engine);
    case batch_mode::table: return table_fields(table_of(job.deal, engine, threads));
    case batch_mode::cards: return cards_line(job.deal, engine);
    case batch_mode::par: return par_line(job, engine, threads);
    case batch_mode::pbn: return pbn_game(job, engine, threads);
    case batch_mode::play: return play_line(job, engine);
    }
    // Reached only by a value outside the enum, as each mode returns above.
    return {};
}
