#include "explorer/explorer_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "deal/par.h"
#include "explorer/played_line.h"

namespace {

const char* const player_names[] = {"North", "East", "South", "West"};
const char* const strain_names[] = {"Spades", "Hearts", "Diamonds", "Clubs", "No trumps"};

// Text at a screen column and row, cut at the right edge so nothing wraps
// (and the bottom row's last cell left, as writing there would scroll).
void put(int column, int row, const std::string& text) {
    move_cursor(column, row);
    std::string cut = text.substr(0, static_cast<size_t>(screen_columns - column + (row < screen_rows)));
    console_write(cut.c_str());
}

std::string side_name(int player) { return player & 1 ? "E-W" : "N-S"; }

// A suit as hand records write it: "S AJ8", "S -" for a void.
std::string suit_word(std::uint16_t holding, int suit) {
    std::string word{"SHDC"[suit], ' '};
    for (int rank = 14; rank >= 2; rank--)
        if (holding >> rank & 1) word.push_back(rank_symbol(rank));
    if (holding == 0) word.push_back('-');
    return word;
}

void draw_hand(const solver::position& p, int player, int column, int row, bool to_move) {
    put(column, row, std::string(player_names[player]) + (to_move ? " to play" : ""));
    for (int suit = 0; suit < 4; suit++) put(column, row + 1 + suit, suit_word(p.holding[player][suit], suit));
}

// The cards of the current trick at the compass points, each with what it
// cost against best play; at a trick's start the trick just completed, with
// its winner.
void draw_trick(exploration& state) {
    static const int columns[] = {26, 33, 26, 19};
    static const int rows[] = {10, 12, 14, 12};
    const solver::position& now = state.now();
    int first = state.at() - now.n_played;
    if (now.n_played == 0 && state.at() > 0) {
        first = state.at() - 4;
        put(22, 15, "won by " + std::string(player_names[now.trick_leader]));
    }
    for (int i = first; i < state.at(); i++) {
        int player = state.player_of(i);
        int cost = state.cost_of(i);
        put(columns[player], rows[player], card_name(state.line()[i]) + (cost < 0 ? std::to_string(cost) : ""));
    }
}

// The par by duplicate scoring, from the dealer and the vulnerability of the
// game's tags, else of its board number.
void draw_par(const explorer_game& game, const solver::deal_table& table) {
    if (game.deal.n_cards != 13) return put(58, 10, "Par: full deals only");
    int dealer = player_of_text(game.dealer);
    vulnerability vul = vulnerability::none;
    bool has_vul = vulnerability_of_text(game.vulnerable, &vul);
    if (dealer < 0 && game.board > 0) dealer = board_dealer(game.board);
    if (!has_vul && game.board > 0) vul = board_vulnerability(game.board), has_vul = true;
    if (dealer < 0 || !has_vul) return put(58, 10, "Par: no dealer and vul");
    par_result par = find_par(table.tricks, dealer, vul);
    std::string score = par.score == 0 ? "0" : (par.score > 0 ? "NS +" : "EW +") + std::to_string(std::abs(par.score));
    put(58, 10, "Par " + score);
    std::string contracts = par_contracts_text(par, ' ', ", ");
    if (contracts.size() > 23) contracts = contracts.substr(0, 20) + "...";
    put(58, 11, contracts);
}

void draw_table(exploration& state) {
    static const int strain_order[] = {4, 0, 1, 2, 3};
    const solver::deal_table& table = state.table();
    put(58, 4, "Tricks  NT  S  H  D  C");
    for (int declarer = 0; declarer < 4; declarer++) {
        char row[32];
        std::snprintf(row, sizeof row, "%c     %4d%3d%3d%3d%3d", "NESW"[declarer], table.tricks[strain_order[0]][declarer],
                      table.tricks[strain_order[1]][declarer], table.tricks[strain_order[2]][declarer],
                      table.tricks[strain_order[3]][declarer], table.tricks[strain_order[4]][declarer]);
        put(58, 5 + declarer, row);
    }
    draw_par(state.game(), table);
}

void draw_header(explorer_session& session) {
    exploration& state = session.state();
    const explorer_game& game = state.game();
    std::string title = "ddexplore  " + game.title;
    if (session.game_count() > 1)
        title += " (" + std::to_string(session.game_index() + 1) + " of " + std::to_string(session.game_count()) + ")";
    if (!game.dealer.empty()) title += "  Dealer " + game.dealer;
    if (!game.vulnerable.empty()) title += "  Vul " + game.vulnerable;
    if (!game.contract.empty()) title += "  Contract " + game.contract;
    put(1, 1, title);
    int declarer = state.declarer();
    put(1, 2, std::string(strain_names[state.strain()]) + ", declarer " + player_names[declarer] + ", " +
                  player_names[(declarer + 1) & 3] + " leads");
    put(45, 2, "Tricks won: declarer " + std::to_string(state.declarer_won()) + ", defence " +
                   std::to_string(state.defence_won()));
    // What the cards played so far cost each side, and the last few that cost.
    int lost_declarer = 0, lost_defence = 0;
    std::vector<std::string> costly;
    for (int i = 0; i < state.at(); i++) {
        int cost = state.cost_of(i);
        ((state.player_of(i) & 1) == (declarer & 1) ? lost_declarer : lost_defence) -= cost;
        if (cost < 0)
            costly.push_back("trick " + std::to_string(i / 4 + 1) + ": " + player_names[state.player_of(i)] + " " +
                             card_name(state.line()[i]) + " " + std::to_string(cost));
    }
    put(58, 12, "Card " + std::to_string(state.at()) + " of " + std::to_string(state.line().size()));
    put(58, 13, "Lost against best play:");
    put(58, 14, " declarer " + std::to_string(lost_declarer) + ", defence " + std::to_string(lost_defence));
    size_t shown = std::min<size_t>(costly.size(), 4);
    for (size_t k = 0; k < shown; k++) put(59, 15 + static_cast<int>(k), costly[costly.size() - shown + k]);
}

// The legal cards of the player to move in cells of five columns, the
// declarer's side's tricks after each below it, "*" on those that keep the
// best result and brackets around the selected one; the cursor on it.
void draw_values(explorer_session& session) {
    exploration& state = session.state();
    int declarer = state.declarer();
    if (state.finished()) {
        put(1, 21, "The play is over: " + std::string(player_names[declarer]) + "'s side took " +
                       std::to_string(state.declarer_won()) + " tricks.");
        move_cursor(1, 22);
        return;
    }
    const std::vector<card_value>& values = state.values();
    put(1, 21, std::string(player_names[state.to_move()]) + " to play: " + side_name(declarer) +
                   " tricks after each card, * keeps the best (" + std::to_string(state.best_tricks()) + ")");
    int selected = session.selected();
    for (size_t i = 0; i < values.size(); i++) {
        int column = 1 + 5 * static_cast<int>(i);
        bool chosen = static_cast<int>(i) == selected;
        // The best in reverse video where the terminal has it, and marked in any case.
        put(column, 22, chosen ? "[" : " ");
        set_highlight(values[i].best);
        put(column + 1, 22, card_name(values[i].card));
        set_highlight(false);
        if (chosen) put(column + 3, 22, "]");
        char number[8];
        std::snprintf(number, sizeof number, "%3d%s", values[i].tricks, values[i].best ? "*" : "");
        put(column, 23, number);
    }
    if (selected >= 0) move_cursor(2 + 5 * selected, 22);
}

void draw_help() {
    put(1, 1, "ddexplore keys");
    for (int i = 0; explorer_help[i].keys != nullptr; i++) {
        put(3, 3 + i, explorer_help[i].keys);
        put(19, 3 + i, explorer_help[i].what);
    }
    put(1, 24, "Press any key to go back.");
}

}  // namespace

void draw_explorer(explorer_session& session) {
    set_window(1, 1, screen_columns, screen_rows);
    clear_window();
    if (session.help_shown()) {
        draw_help();
        return;
    }
    exploration& state = session.state();
    const solver::position& now = state.now();
    bool playing = !state.finished();
    static const int columns[] = {22, 40, 22, 2};
    static const int rows[] = {4, 10, 16, 10};
    for (int player = 0; player < 4; player++)
        draw_hand(now, player, columns[player], rows[player], playing && player == state.to_move());
    draw_trick(state);
    draw_table(state);
    put(1, 24, session.message());
    put(1, 25, "? help  Esc quit  U/R undo/redo  B best card  F best line  L replay  N/P game");
    draw_header(session);
    draw_values(session);
}

void run_explorer(explorer_session& session) {
    for (;;) {
        draw_explorer(session);
        int key = read_key();
        int second = key == 0 ? read_key() : 0;
        if (!session.on_key(key, second)) console_exit(0);
    }
}
