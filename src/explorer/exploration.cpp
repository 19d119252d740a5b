/*
 * Keeps a line of cards as a list of positions and moves an index, at_, along it, so undo and redo
 * step without recomputing anything. positions_ and values_ each hold one entry more than line_,
 * and at_ stays within 0 to the line's length. The engine is asked about a position when its
 * values are first needed, and the answer stays cached until the line is cut before it or rebuilt.
 */
#include "explorer/exploration.h"

#include <algorithm>

#include "explorer/played_line.h"
#include "search/exact_line.h"

void exploration::open(const explorer_game& game) {
    game_ = game;
    declarer_ = game.declarer;
    strain_ = game.strain;
    // Dropped only here: the table covers all strains and declarers, so changing either keeps it.
    table_.reset();
    rebuild({});
}

// The line's positions from the start under the strain and declarer, as far
// as its cards stay legal.
void exploration::rebuild(std::vector<int> cards) {
    deal_setup deal = game_.deal;
    // The player after the declarer leads, wrapping round: declarer 3 gives leader 0.
    deal.leader = (declarer_ + 1) & 3;
    deal.trumps = strain_ == 4 ? -1 : 16 * strain_;
    positions_.assign(1, engine_position(deal));
    // cards is a by-value copy, so this does not empty it when set_strain or set_declarer passes
    // line_ itself.
    line_.clear();
    for (int card : cards) {
        if (!is_legal_card(positions_.back(), card)) break;
        line_.push_back(card);
        positions_.push_back(solver::after_card(positions_.back(), card));
    }
    at_ = std::min(at_, static_cast<int>(line_.size()));
    // Cached tricks count for the declarer's side under one strain, so none survive a change of
    // either.
    values_.assign(line_.size() + 1, std::nullopt);
}

void exploration::set_strain(int strain) {
    if (strain == strain_ || strain < 0 || strain > 4) return;
    strain_ = strain;
    rebuild(line_);
}

void exploration::set_declarer(int declarer) {
    if (declarer == declarer_ || declarer < 0 || declarer > 3) return;
    declarer_ = declarer;
    rebuild(line_);
}

int exploration::declarer_won() const {
    int ns = now().ns_tricks_won;
    int played = at_ / 4;
    return (declarer_ & 1) == 0 ? ns : played - ns;
}

int exploration::defence_won() const { return at_ / 4 - declarer_won(); }

bool exploration::play(int card) {
    if (finished() || !is_legal_card(now(), card)) return false;
    if (at_ < static_cast<int>(line_.size()) && line_[at_] == card) {
        at_++;
        return true;
    }
    // A different card cuts the line at at_; the current position and its cached values stay, as
    // both lists keep at_ + 1 entries.
    line_.resize(at_);
    positions_.resize(at_ + 1);
    values_.resize(at_ + 1);
    line_.push_back(card);
    positions_.push_back(solver::after_card(positions_.back(), card));
    values_.push_back(std::nullopt);
    at_++;
    return true;
}

bool exploration::undo() {
    if (at_ == 0) return false;
    at_--;
    return true;
}

bool exploration::redo() {
    if (at_ == static_cast<int>(line_.size())) return false;
    at_++;
    return true;
}

bool exploration::undo_trick() {
    if (at_ == 0) return false;
    // From 6 cards this goes to 4, and from 8 also to 4, the start of the trick just completed.
    at_ = (at_ - 1) / 4 * 4;
    return true;
}

bool exploration::redo_trick() {
    if (at_ == static_cast<int>(line_.size())) return false;
    at_ = std::min(static_cast<int>(line_.size()), (at_ / 4 + 1) * 4);
    return true;
}

bool exploration::play_best() {
    if (finished()) return false;
    // play may resize values_, which holds the list being walked, so the loop must return at once.
    // Among equal best cards the first listed is played.
    for (const card_value& v : values())
        if (v.best) return play(v.card);
    return false;
}

void exploration::play_best_line() {
    while (play_best()) {
    }
}

const char* exploration::load_game_play() {
    if (!game_.has_play) return "no_play_section";
    std::vector<int> cards;
    const char* reason = played_cards(start(), game_.play_leader, game_.play, &cards);
    if (reason != nullptr) return reason;
    at_ = 0;
    rebuild(cards);
    return nullptr;
}

const std::vector<card_value>& exploration::values_at(int index) {
    std::optional<std::vector<card_value>>& cached = values_[index];
    if (cached) return *cached;
    cached.emplace();
    const solver::position& p = positions_[index];
    if (index == 4 * n_tricks()) return *cached;
    int cards[13], totals[13];
    int n = engine_->card_values(p, cards, totals);
    bool ns_declares = (declarer_ & 1) == 0;
    bool declarer_moves = (solver::player_to_move(p) & 1) == (declarer_ & 1);
    int best = -1;
    for (int i = 0; i < n; i++) {
        // The engine's totals count N-S tricks: with 13 tricks, a total of 8 is 5 for an E-W
        // declarer.
        int tricks = ns_declares ? totals[i] : n_tricks() - totals[i];
        cached->push_back({cards[i], tricks, false});
        if (best < 0 || (declarer_moves ? tricks > best : tricks < best)) best = tricks;
    }
    // Needs a second pass, as the best is known only after all cards are seen; ties are all
    // marked.
    for (card_value& v : *cached) v.best = v.tricks == best;
    return *cached;
}

int exploration::best_at(int index) {
    if (index == 4 * n_tricks()) return (declarer_ & 1) == 0 ? positions_[index].ns_tricks_won
                                                              : n_tricks() - positions_[index].ns_tricks_won;
    for (const card_value& v : values_at(index))
        if (v.best) return v.tricks;
    return 0;
}

int exploration::cost_of(int i) {
    if (i < 0 || i >= static_cast<int>(line_.size())) return 0;
    int before = best_at(i);
    int after = before;
    for (const card_value& v : values_at(i))
        if (v.card == line_[i]) after = v.tricks;
    bool declarer_side = (solver::player_to_move(positions_[i]) & 1) == (declarer_ & 1);
    // Negative for a loss by either side: from 9 tricks, a declarer's card leaving 8 gives -1, and
    // so does a defender's card allowing 10.
    return declarer_side ? after - before : before - after;
}

const solver::deal_table& exploration::table() {
    // Spread over the cores: the table is what the screen waits for when a
    // deal opens.
    if (!table_) table_ = solver::table_on_threads(*engine_, start());
    return *table_;
}
