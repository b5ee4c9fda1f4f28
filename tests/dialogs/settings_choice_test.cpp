// The settings dialogs' decisions on plain numbers: the neighbourhood picture and its count, the
// cycle length and the chosen entry under the dialog's buttons, and the cell spacing's steps.
#include <gtest/gtest.h>

#include <array>

#include "dialogs/detail/cell_spacing_choice.h"
#include "dialogs/detail/neighbourhood_choice.h"

namespace {

using dialogs::EntryButtonLook;
using dialogs::EntryChoice;

// Cells of each state in the picture of one entry.
std::array<int, 4> StatesOf(const sim::NeighbourhoodEntry& entry) {
  std::array<int, 4> states{};
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 3; ++y)
      for (int z = 1; z <= 3; ++z) ++states[dialogs::PictureCell(entry, x, y, z)];
  return states;
}

struct PictureCase {
  sim::NeighbourhoodEntry entry;
  std::array<int, 4> states;  // dead, blue, red, green
  int counted;  // the number the dialog writes beside the picture: the cells the step counts
};

TEST(NeighbourhoodPicture, EachKindHasItsColourAndItsCells) {
  const PictureCase cases[] = {
      {{1, 0, 0, 0}, {21, 6, 0, 0}, 6},   {{0, 1, 0, 0}, {15, 0, 12, 0}, 12},
      {{0, 0, 1, 0}, {19, 0, 0, 8}, 8},   {{0, 0, 0, 1}, {26, 0, 0, 1}, 1},
      {{1, 1, 1, 0}, {1, 6, 12, 8}, 26},  {{1, 1, 1, 1}, {0, 6, 12, 9}, 27},
      {{0, 0, 0, 0}, {27, 0, 0, 0}, 0},   {{7, 0, 255, 0}, {13, 6, 0, 8}, 14},  // any non-zero is on
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << +c.entry.face << +c.entry.edge << +c.entry.corner
                                    << +c.entry.centre);
    EXPECT_EQ(StatesOf(c.entry), c.states);
    EXPECT_EQ(sim::NeighbourCount(c.entry), c.counted);
  }
}

TEST(NeighbourhoodPicture, KindsLieWhereTheyTouchTheCentre) {
  // The number of coordinates equal to 2 decides the kind: three make the centre, two a face, one
  // an edge, none a corner. So (2, 1, 2) is a face and (1, 3, 2) an edge.
  const sim::NeighbourhoodEntry all{1, 1, 1, 1};
  EXPECT_EQ(dialogs::PictureCell(all, 2, 2, 2), sim::Green);
  EXPECT_EQ(dialogs::PictureCell(all, 2, 1, 2), sim::Blue);
  EXPECT_EQ(dialogs::PictureCell(all, 2, 2, 3), sim::Blue);
  EXPECT_EQ(dialogs::PictureCell(all, 1, 3, 2), sim::Red);
  EXPECT_EQ(dialogs::PictureCell(all, 3, 2, 1), sim::Red);
  EXPECT_EQ(dialogs::PictureCell(all, 1, 1, 1), sim::Green);
  EXPECT_EQ(dialogs::PictureCell(all, 3, 1, 3), sim::Green);
}

struct CycleCase {
  const char* what;
  EntryChoice before;
  EntryChoice afterShorter;
  EntryChoice afterLonger;
};

TEST(NeighbourhoodCycle, ShorterAndLongerStayInRangeAndKeepTheChoiceInTheCycle) {
  // Both steps start from the same `before`. The length stops at 1 and 4. Shortening pulls a
  // choice that falls out of the cycle back to the new last entry: {3, 3} becomes {2, 2}, while
  // {3, 1} keeps entry 1. Lengthening leaves the choice alone.
  const CycleCase cases[] = {
      {"length 1", {1, 1}, {1, 1}, {2, 1}},
      {"length 2, entry 2", {2, 2}, {1, 1}, {3, 2}},
      {"length 3, entry 3", {3, 3}, {2, 2}, {4, 3}},
      {"length 3, entry 1", {3, 1}, {2, 1}, {4, 1}},
      {"length 4, entry 4", {4, 4}, {3, 3}, {4, 4}},
      {"length 4, entry 2", {4, 2}, {3, 2}, {4, 2}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const EntryChoice s = dialogs::AfterShorter(c.before), l = dialogs::AfterLonger(c.before);
    EXPECT_EQ(s.cycleLength, c.afterShorter.cycleLength);
    EXPECT_EQ(s.chosenEntry, c.afterShorter.chosenEntry);
    EXPECT_EQ(l.cycleLength, c.afterLonger.cycleLength);
    EXPECT_EQ(l.chosenEntry, c.afterLonger.chosenEntry);
  }
}

TEST(NeighbourhoodCycle, EntryButtonsChooseOnlyAnotherEntryInUse) {
  // Entries count from 1, so index 0 of both arrays is filler. Entry 2 is already chosen and shows
  // pressed; entry 4 lies beyond the length of 3 and is hidden. Neither can be chosen.
  const EntryChoice choice{3, 2};
  const bool chooses[5] = {false, true, false, true, false};
  const EntryButtonLook looks[5] = {EntryButtonLook::Hidden, EntryButtonLook::Raised, EntryButtonLook::Pressed,
                                    EntryButtonLook::Raised, EntryButtonLook::Hidden};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(dialogs::ChoosesEntry(choice, n), chooses[n]);
    EXPECT_EQ(dialogs::LookOf(choice, n), looks[n]);
  }
}

TEST(CellSpacing, StepsByOneWithinZeroToSix) {
  struct Case {
    std::int8_t before;
    bool up, down;
    std::int8_t after;
  };
  // With both buttons set at 6 the result is 5, not the 6 that cancelling them out would give.
  const Case cases[] = {
      {1, true, false, 2}, {5, true, false, 6}, {6, true, false, 6},  {1, false, true, 0},
      {0, false, true, 0}, {6, false, true, 5}, {3, false, false, 3}, {6, true, true, 5},
  };
  for (const Case& c : cases) {
    // The unary plus prints the int8_t as a number instead of a character.
    SCOPED_TRACE(testing::Message() << +c.before << (c.up ? " up" : "") << (c.down ? " down" : ""));
    EXPECT_EQ(dialogs::SpacingAfter(c.before, c.up, c.down), c.after);
  }
}

}  // namespace
