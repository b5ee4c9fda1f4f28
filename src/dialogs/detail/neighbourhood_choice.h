// The neighbourhood dialog's decisions, apart from the drawing that shows them: what the 3 x 3 x 3
// picture holds for an entry, how many cells the entry counts, and how the cycle length and the
// chosen entry move under the dialog's buttons. Internal to the dialogs.
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace dialogs {

// The picture's cell (x, y, z), each 1..3, for the entry: the centre (2, 2, 2) green, the face
// neighbours blue, the edge neighbours red, the corner neighbours green, each only while its
// kind is counted; dead otherwise.
sim::CellState PictureCell(const sim::NeighbourhoodEntry& entry, int x, int y, int z);

// The entries in use and the one the check boxes show; chosenEntry never above cycleLength.
struct EntryChoice {
  std::uint8_t cycleLength;  // 1..4
  std::uint8_t chosenEntry;  // 1..cycleLength
};

// One entry fewer, never below 1; the chosen entry follows down when it falls out of the cycle.
EntryChoice AfterShorter(EntryChoice choice);
// One entry more, never above 4; the chosen entry stays.
EntryChoice AfterLonger(EntryChoice choice);
// A press on entry button n (1..4) chooses it when it is in use and not chosen already.
bool ChoosesEntry(EntryChoice choice, int n);

enum class EntryButtonLook { Raised, Pressed, Hidden };
// The chosen entry pressed, the others in use raised, those beyond the cycle not shown.
EntryButtonLook LookOf(EntryChoice choice, int n);

}  // namespace dialogs
