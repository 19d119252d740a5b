// The fourth hand: completes the trick, settles the last trick or starts the
// next one, and reports the progress of the search.
#include <algorithm>

#include "search/search.h"
#include "search/search_level.h"

// The trick just completed took a bound from 1 to 0: winner (bound
// losable_winner) leads in the b family, with L tricks left. After such a trick
// any value 0..L is a sound answer for the winning side, so the b family's
// value only has to exist (a -1 means the failed side's run ended: the winner
// takes the rest), and it may not claim the winner's goal met beyond its bound.
int enter_b_family(int card_n, int length, int winner, int losable_winner) {
    int ret_tricks_won = eval_1b(card_n, length, winner, losable_winner, 0);
    if (!exact_b_family_entry) return ret_tricks_won;
    int L = n_cards_left_per_hand;
    if (ret_tricks_won == -1) ret_tricks_won = L;
    if (losable_winner <= L && ret_tricks_won > L - losable_winner) ret_tricks_won = L - losable_winner;
    return ret_tricks_won;
}

// The next trick's leader level: its family, the bound of the trick winner's
// side and that of the losing side, which passes on its bound less 1. False
// when the line ends with this trick.
struct next_lead {
    family f;
    int losable_winner;
    int losable_loser;
};

template <family F>
static inline bool next_leader(bool ours, int losable_player, int losable_non_player, next_lead& next) {
    if constexpr (F == family::plain) {
        int losable_winner = ours ? losable_player : losable_non_player;
        int losable_loser = ours ? losable_non_player : losable_player;
        next = {losable_loser == 1 ? family::b : family::plain, losable_winner, losable_loser - 1};
    } else if constexpr (F == family::b) {
        // The failed side took the trick; at a winning-side bound of 1 the line ends.
        if (losable_non_player == 1) return false;
        next = {family::a, losable_player, losable_non_player - 1};
    } else {
        if (losable_player == 1) return false;
        next = {family::a, losable_non_player, losable_player - 1};
    }
    return true;
}

// The tricks of the fourth hand's side from the next trick on, the current
// one included, or -1 when the card is passed over or finds no line.
template <family F>
static inline int next_trick(int card_n, int length, int winner, bool ours, int best_possible,
                             int losable_player, int losable_non_player) {
    next_lead next;
    if (!next_leader<F>(ours, losable_player, losable_non_player, next)) return -1;
    int ret_tricks_won =
        next.f == family::plain ? eval_1(card_n + 1, length - 1, winner, next.losable_winner, next.losable_loser)
        : next.f == family::b   ? enter_b_family(card_n + 1, length - 1, winner, next.losable_winner)
                                : eval_1a(card_n + 1, length - 1, winner, next.losable_winner, next.losable_loser);
    if (ret_tricks_won == -1) return -1;
    return ours ? ret_tricks_won + 1 : best_possible - 1 - ret_tricks_won;
}

// The buckets of the next tricks' leader levels, all asked for before the
// first is needed, so that their loads from memory overlap.
template <family F>
static void prefetch_next_leaders(const signed char* legal_nonequiv_cards, int n, int card_n, int w, int side,
                                  int losable_player, int losable_non_player) {
    int tricks_left = n_cards_left_per_hand - 1;
    if (!use_transposition_table || tricks_left <= 1 || card_n + 1 < first_memo_position) return;
    for (int j = 0; j < n; j++) {
        int x = legal_nonequiv_cards[j];
        int winner = owner[beats(w, x, trumps)];
        next_lead next;
        if (!next_leader<F>((winner & 1) == side, losable_player, losable_non_player, next)) continue;
        int bound_loser = next.f == family::b ? 0 : next.losable_loser;
        prefetch_entry(leader_key(held_cards ^ card_bit(x), static_cast<int>(next.f), winner,
                                  std::min(next.losable_winner, tricks_left), std::min(bound_loser, tricks_left)));
    }
}

// plain tries its options from the last; b (the failed side) plays only cards
// that take the trick; a (the winning side) is settled by the first that does.
template <family F>
static int fourth_hand(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
                       int losable_non_player) {
    search_calls++;
    int best_possible = n_cards_left_per_hand;
    int best_res = -1;
    int w = current_winning_card[card_n - 1];
    int n = options[card_n];
    int side = player & 1;
    list best_card;
    if (n > 1) prefetch_next_leaders<F>(legal_nonequiv_cards, n, card_n, w, side, losable_player, losable_non_player);
    for (int j = 0; j < n; j++) {
        int card_played = legal_nonequiv_cards[F == family::plain ? n - 1 - j : j];
        int trick_winner = owner[beats(w, card_played, trumps)];
        bool ours = (trick_winner & 1) == side;
        if constexpr (F == family::b) {
            if (!ours) continue;
        } else if constexpr (F == family::a) {
            if (ours) return best_possible;
        }
        play_card(player, card_played, card_n);
        if (card_n == 4 * n_cards_per_hand - 25 && search_progress != nullptr) {
            search_progress(card.list, card_n + 1);
            note_display_write();
        }
        n_cards_left_per_hand--;
        int tricks_won_by_player;
        if (n_cards_left_per_hand == 1) {
            bool last_ours = (eval_last_trick_f(trick_winner, card_n + 1) & 1) == side;
            if constexpr (F == family::plain) {
                tricks_won_by_player = (ours ? 1 : 0) + (last_ours ? 1 : 0);
            } else if constexpr (F == family::b) {
                tricks_won_by_player = last_ours ? 2 : -1;
            } else {
                if (last_ours) {
                    n_cards_left_per_hand++;
                    take_back_card(player, card_played);
                    return best_possible;
                }
                tricks_won_by_player = 0;
            }
        } else {
            tricks_won_by_player = next_trick<F>(card_n, length, trick_winner, ours, best_possible, losable_player,
                                                 losable_non_player);
        }
        n_cards_left_per_hand++;
        bool settled = tricks_won_by_player != -1 && select_line(tricks_won_by_player, best_res, best_possible,
                                                                 losable_player, losable_non_player, best_card);
        take_back_card(player, card_played);
        if (settled) return best_res;
    }
    return finish_level(best_res, best_card);
}

int eval_4(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
           int losable_non_player) {
    return fourth_hand<family::plain>(legal_nonequiv_cards, card_n, length, player, losable_player,
                                      losable_non_player);
}

int eval_4a(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
            int losable_non_player) {
    return fourth_hand<family::b>(legal_nonequiv_cards, card_n, length, player, losable_player, losable_non_player);
}

int eval_4b(signed char* legal_nonequiv_cards, int card_n, int length, int player, int losable_player,
            int losable_non_player) {
    return fourth_hand<family::a>(legal_nonequiv_cards, card_n, length, player, losable_player, losable_non_player);
}
