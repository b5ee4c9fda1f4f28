#include "dialogs/detail/neighbourhood_choice.h"

namespace dialogs {

namespace {

// How many coordinates of (x, y, z) differ from the centre's: 0 the centre, 1 a face neighbour,
// 2 an edge neighbour, 3 a corner neighbour.
int Distance(int x, int y, int z) { return (x != 2) + (y != 2) + (z != 2); }

}  // namespace

sim::CellState PictureCell(const sim::NeighbourhoodEntry& entry, int x, int y, int z) {
  switch (Distance(x, y, z)) {
    case 0: return entry.centre ? sim::Green : sim::Dead;
    case 1: return entry.face ? sim::Blue : sim::Dead;
    case 2: return entry.edge ? sim::Red : sim::Dead;
    default: return entry.corner ? sim::Green : sim::Dead;
  }
}

EntryChoice AfterShorter(EntryChoice choice) {
  if (choice.cycleLength <= 1) return choice;
  --choice.cycleLength;
  // With {3, 3} the result is {2, 2}; with {3, 1} the chosen entry stays and the result is {2, 1}.
  if (choice.chosenEntry > choice.cycleLength) choice.chosenEntry = choice.cycleLength;
  return choice;
}

EntryChoice AfterLonger(EntryChoice choice) {
  if (choice.cycleLength < sim::kNeighbourhoodEntries) ++choice.cycleLength;
  return choice;
}

bool ChoosesEntry(EntryChoice choice, int n) { return n >= 1 && n <= choice.cycleLength && n != choice.chosenEntry; }

EntryButtonLook LookOf(EntryChoice choice, int n) {
  // Tested first, so a button beyond the cycle is hidden whatever the chosen entry is.
  if (n > choice.cycleLength) return EntryButtonLook::Hidden;
  return n == choice.chosenEntry ? EntryButtonLook::Pressed : EntryButtonLook::Raised;
}

}  // namespace dialogs
