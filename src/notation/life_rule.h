// Rules as the field writes them, each notation read into one form: the counts of living
// neighbours under which a living cell survives and a dead one is born, the number of states,
// and the neighbourhood where the notation names one.
//
//   S4,5/B5  B5/S4,5  B5  S4,5/   survival and birth in either order; a missing half counts nothing
//   4,5/5                         the same without the letters, survival first
//   3D4,5/5  3D5..7/6F            Golly's 3D rules: survival/birth and a neighbourhood letter,
//                                 F faces, E edges, C corners, none for all 26 (Moore)
//   4555  5766                    ElEuFlFu of the 3D-life literature: survival from El to Eu
//                                 living neighbours, birth from Fl to Fu, among all 26
//   4,5/5/3  S4,5/B5/C3  4/4/4/M  generations: survival/birth/states, and after them M (all 26,
//                                 Moore) or N (faces, von Neumann) in the 3D explorers' way
//
// Counts are listed with commas, ranges written 5..7 or 5-7. Decided from the text alone.
#pragma once

#include <cstdint>
#include <string>

#include "sim/model.h"

namespace notation {

// The most neighbours a cell has: faces, edges, corners and the cell itself.
inline constexpr int kMostCount = 27;

struct LifeRule {
  std::uint32_t survive = 0, birth = 0;  // bit n: n living neighbours, n 0..kMostCount
  // 2: living cells are blue. 3 or 4 ("generations"): a blue cell that does not survive turns
  // red, red turns green with 4 states, the last dying state turns dead; only blue cells live
  // and count as living neighbours.
  int states = 2;
  // The neighbourhood the notation names; without one the rule counts whatever neighbourhood
  // it runs with.
  bool neighbourhoodNamed = false;
  sim::NeighbourhoodEntry neighbourhood{};
  // The most living neighbours a table made for the rule answers for: the named neighbourhood's
  // cells, else kMostCount. A run with a larger neighbourhood raises it.
  int mostCount = kMostCount;
  // A reading the user may not have meant, in one line for a front end to pass on; "" for none:
  // S23 is the count 23 here, where 2D Life's notation means 2 and 3.
  std::string caution;
};

// False, with the reason in one line, for a text no notation reads or a rule the program's cells
// cannot hold (more than four states, a neighbourhood it has not, counts beyond it).
bool ParseRule(const std::string& text, LifeRule& rule, std::string& why);

// The counts as the notations write them: "4,5", "5..7,9"; "" for none.
std::string CountsText(std::uint32_t counts);

}  // namespace notation
