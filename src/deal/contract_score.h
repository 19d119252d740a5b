// Duplicate scores of contracts: what a declarer's side scores for a
// contract and the tricks it took.
#pragma once

// Strains as the double-dummy table indexes them: 0 Spades, 1 Hearts,
// 2 Diamonds, 3 Clubs, 4 no trumps.
constexpr int no_trumps_strain = 4;

// The score of the declarer's side (negative when it goes down): level 1 to
// 7, tricks 0 to 13; doubled counts only for a contract that goes down or
// makes doubled.
int contract_score(int level, int strain, bool doubled, bool vulnerable, int tricks);
