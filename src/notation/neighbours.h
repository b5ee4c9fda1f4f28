// Neighbourhood entries as command lines write them: each one or more of F (faces), E (edges),
// C (corners) and Z (the cell itself, "Zentrum"); a cycle of entries separated by commas.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "sim/model.h"

namespace notation {

// "FEC,FE": one to four entries, in any case. False, with the reason, for anything else.
bool ParseNeighbours(const std::string& text, std::vector<sim::NeighbourhoodEntry>& cycle, std::string& why);
// The entry as ParseNeighbours reads it: "FEC", "FZ"; "" for an entry that counts nothing.
std::string NeighboursText(const sim::NeighbourhoodEntry& entry);
// A cycle as ParseNeighbours reads it: "FEC,FE".
std::string CycleText(std::span<const sim::NeighbourhoodEntry> cycle);

}  // namespace notation
