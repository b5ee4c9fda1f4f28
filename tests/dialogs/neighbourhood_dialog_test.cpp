// The neighbourhood dialog driven as a user clicks: its layout, dots, count and picture as it
// opens and after every kind of press, the picture beside the scene drawing of the same block,
// the cycle length and the chosen entry, "STANDARD", and everything it borrowed given back bit for
// bit at "OK".
#include "dialogs/neighbourhood_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "harness/frame.h"
#include "harness/poll_steps.h"
#include "harness/stamps.h"
#include "harness/state_checks.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "settings_test_support.h"
#include "sim/model.h"
#include "ui/mouse.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace {

using harness::Frame;
using settings_test::Press;
using Entries = std::array<sim::NeighbourhoodEntry, 4>;

// Compares the dialog with a second drawing of the same state: Expected stamps the panels, buttons
// and texts, then lets the graphics library draw the dots and the scene code draw a block built by
// hand. Arrange fills the global table and cycle length before Run, and ExpectTable reads them
// back afterwards. Expected overwrites the screen, the universe, the view settings and the cell
// frames, so checks of what the dialog gave back have to come before it. Entry takes the flags in
// the order face, edge, corner, centre and narrows them to bytes.
constexpr sim::NeighbourhoodEntry Entry(int face, int edge, int corner, int centre) {
  return {static_cast<std::uint8_t>(face), static_cast<std::uint8_t>(edge), static_cast<std::uint8_t>(corner),
          static_cast<std::uint8_t>(centre)};
}
// Every neighbour but not the cell itself: 6 + 12 + 8 = 26.
constexpr sim::NeighbourhoodEntry kStandard = Entry(1, 1, 1, 0);
constexpr sim::NeighbourhoodEntry kFace = Entry(1, 0, 0, 0), kEdge = Entry(0, 1, 0, 0), kCorner = Entry(0, 0, 1, 0),
                                  kCentre = Entry(0, 0, 0, 1), kAll = Entry(1, 1, 1, 1), kNone = Entry(0, 0, 0, 0);
constexpr Entries kStandardTable{kStandard, kStandard, kStandard, kStandard};

// Where a user clicks the controls.
constexpr Press CheckBoxAt(int k) { return {310, 165 + 25 * k}; }
// Entries count from 1, as on their buttons: entry 3 is pressed at x = 315 + 80 = 395, the middle
// of its button at 380..410.
constexpr Press EntryAt(int n) { return {315 + 40 * (n - 1), 315}; }
constexpr Press kShorterAt{190, 321}, kLongerAt{242, 321}, kStandardAt{240, 357}, kOkAt{400, 357};

// The cells of the block by kind, as a user counts them around the centre (2, 2, 2).
struct Cell {
  int x, y, z;
};
std::vector<Cell> FaceCells() { return {{1, 2, 2}, {3, 2, 2}, {2, 1, 2}, {2, 3, 2}, {2, 2, 1}, {2, 2, 3}}; }
// An edge cell has exactly one coordinate at the centre's 2. Each of the four pairs (a, b) gives
// three cells, one for each place of the 2: a = 1, b = 3 adds (1, 3, 2), (1, 2, 3) and (2, 1, 3).
// That makes 12 without repeats.
std::vector<Cell> EdgeCells() {
  std::vector<Cell> cells;
  for (int a : {1, 3})
    for (int b : {1, 3}) cells.insert(cells.end(), {{a, b, 2}, {a, 2, b}, {2, a, b}});
  return cells;
}
// No coordinate is at the centre's 2, which leaves 2 x 2 x 2 = 8 cells.
std::vector<Cell> CornerCells() {
  std::vector<Cell> cells;
  for (int x : {1, 3})
    for (int y : {1, 3})
      for (int z : {1, 3}) cells.push_back({x, y, z});
  return cells;
}

// What the dialog must show.
struct Shown {
  sim::NeighbourhoodEntry entry;  // of the chosen entry: the dots and the picture
  // `chosen` counts from 1 and is at most `cycle`, since only the entries within the cycle have a
  // button.
  int chosen, cycle;
  // Two characters wide, with a space before a single digit, so that the units stay in the same
  // column.
  const char* count;
};

class NeighbourhoodDialog : public settings_test::DialogTest {
 protected:
  // The dialog over the screen beneath, with the dots drawn by the graphics library and the
  // picture by the scene drawing of a block the test builds itself. Leaves the model and the
  // view settings holding that picture.
  Frame Expected(const Shown& s) {
    Frame f = before_;
    harness::StampPanel(f, 150, 120, 490, 380, 15, 14, 13);
    for (const ui::Rect& strip : {ui::Rect{154, 124, 486, 139}, ui::Rect{154, 143, 486, 292}, ui::Rect{154, 296, 486, 334}})
      harness::StampPanel(f, strip.x1, strip.y1, strip.x2, strip.y2, 13, 14, 15);
    StampButton(f, {180, 345, 300, 369}, "STANDARD"_cp, false);
    StampButton(f, {340, 345, 460, 369}, "OK"_cp, false);
    // Each box is an empty button stamped as pressed. Its centre is at y = 165 + 25 k, the point
    // where the dot is drawn and where CheckBoxAt clicks.
    for (int k = 0; k < 4; ++k)
      StampButton(f, {300, static_cast<std::int16_t>(155 + 25 * k), 320, static_cast<std::int16_t>(175 + 25 * k)},
                  platform::ShortText{}, true);
    const platform::ShortText numbers[4] = {"1"_cp, "2"_cp, "3"_cp, "4"_cp};
    for (int n = 1; n <= 4; ++n) {
      const ui::Rect r{static_cast<std::int16_t>(300 + 40 * (n - 1)), 305, static_cast<std::int16_t>(330 + 40 * (n - 1)),
                       325};
      // Entries beyond the cycle show no button, only a plain area of colour 14. With a cycle of
      // 2, the places at x = 380 and x = 420 are filled this way.
      if (n <= s.cycle)
        StampButton(f, r, numbers[n - 1], n == s.chosen);
      else
        harness::FillRect(f, r.x1, r.y1, r.x2, r.y2, 14);
    }
    StampButton(f, {170, 315, 210, 327}, "\x11"_cp, false);
    StampButton(f, {222, 315, 262, 327}, "\x10"_cp, false);
    harness::ShadowStamp(f, 325, 161, "Flächennachbarn"_cp, 0, 15);
    harness::ShadowStamp(f, 325, 186, "Kantennachbarn"_cp, 0, 15);
    harness::ShadowStamp(f, 325, 211, "Ecknachbarn"_cp, 0, 15);
    harness::ShadowStamp(f, 325, 236, "Zelle im Zentrum"_cp, 0, 15);
    harness::ShadowStamp(f, 300, 265, "Aktive Nachbarn:"_cp, 0, 15);
    harness::ShadowStamp(f, 170, 303, "Reihenfolge:"_cp, 0, 15);
    harness::ShadowStamp(f, 440, 265, platform::ShortText::FromAscii(s.count), 15, 0);
    harness::ShadowStamp(f, 272, 128, "Zellnachbarn"_cp, 15, 0);

    // FillEllipse and the scene code draw on the screen and not into `f`, so the stamped frame has
    // to be there first; copied later, it would wipe out the dots and the block.
    std::copy(f.begin(), f.end(), platform::ScreenPixels());
    const std::uint8_t flags[4] = {s.entry.face, s.entry.edge, s.entry.corner, s.entry.centre};
    for (int k = 0; k < 4; ++k) {
      // A flag that is off still gets its dot, drawn in 14 instead of black.
      const std::uint8_t colour = flags[k] ? 0 : 14;
      platform::SetColor(colour);
      platform::SetFillStyle(platform::SolidFill, colour);
      platform::FillEllipse(310, static_cast<std::int16_t>(165 + 25 * k), 5, 5);
    }
    // Cleared first, because put() only adds living cells, and anything left from the dialog or an
    // earlier test would appear in the block.
    sim::universe.current = {};
    auto put = [](const std::vector<Cell>& cells, sim::CellState state) {
      for (const Cell& c : cells) sim::universe.current[sim::SlotIndex(c.x, c.y, c.z)] = state;
    };
    // The kinds are told apart by colour: faces blue, edges red, corners green. The centre shares
    // the corners' green.
    if (s.entry.face) put(FaceCells(), sim::Blue);
    if (s.entry.edge) put(EdgeCells(), sim::Red);
    if (s.entry.corner) put(CornerCells(), sim::Green);
    if (s.entry.centre) put({{2, 2, 2}}, sim::Green);
    sim::universe.extents = {3, 3, 3};
    // The settings have to be in place before ComputeViewTransform, and the transform before the
    // drawing that uses it.
    view::viewSettings = {230, -30, 30, 44, 4, 230, 208};
    sim::displayOptions.cellFrames = 1;
    view::ComputeViewTransform();
    // The grid goes first, so that the cells cover the lines behind them.
    view::DrawGrid(1);
    view::DrawAllCells(0);
    return harness::Snapshot();
  }

  void Arrange(const Entries& entries, int cycle) {
    // All four entries are written, also those beyond the cycle, because the tests check that
    // these keep their flags.
    for (int i = 0; i < 4; ++i) sim::neighbourhoodTable.entries[i] = entries[i];
    sim::neighbourhoodCycleLength = static_cast<std::uint8_t>(cycle);
  }

  static void ExpectTable(const Entries& entries, int cycle) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "entry " << i + 1);
      const sim::NeighbourhoodEntry& e = sim::neighbourhoodTable.entries[i];
      EXPECT_EQ(e.face, entries[i].face);
      EXPECT_EQ(e.edge, entries[i].edge);
      EXPECT_EQ(e.corner, entries[i].corner);
      EXPECT_EQ(e.centre, entries[i].centre);
    }
    EXPECT_EQ(sim::neighbourhoodCycleLength, cycle);
  }
};

// ---- The picture of each kind ----

struct PictureCase {
  const char* name;
  sim::NeighbourhoodEntry entry;
  const char* count;
  // A set without counts: it tells which kinds of cell are visible, not how many pixels each has.
  std::set<int> colours;  // the cell colours the picture holds: fills and frames
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class NeighbourhoodPicture : public NeighbourhoodDialog, public testing::WithParamInterface<PictureCase> {};

TEST_P(NeighbourhoodPicture, IsTheSceneDrawingOfTheBlockAsTheDialogOpens) {
  const PictureCase& c = GetParam();
  // The other entries stay standard, so a dialog that showed the wrong one would draw all three
  // kinds and the count 26.
  Arrange({c.entry, kStandard, kStandard, kStandard}, 1);
  Frame shown;
  const settings_test::Outcome o =
      Run(dialogs::RunNeighbourhoodDialog, {}, [&] { shown = harness::Snapshot(); }, kOkAt);
  ASSERT_TRUE(o.returned);
  std::set<int> colours;
  // The scan covers the picture area left of the check boxes, which start at x = 300. Only 1..12
  // are collected; 0 and 13..15 belong to the panels, texts and grid surroundings rather than to
  // cells.
  for (int y = 150; y <= 280; ++y)
    for (int x = 157; x <= 298; ++x)
      if (const int p = harness::At(shown, x, y); p >= 1 && p <= 12) colours.insert(p);
  // Expected uses the scene drawing itself, so a mistake made there would appear in both frames
  // alike. This check does not depend on it.
  EXPECT_EQ(colours, c.colours);
  EXPECT_TRUE(harness::SameFrame(Expected({c.entry, 1, 1, c.count}), shown));
}

// Each state brings four colours: blue 1, 2, 3 and 10, red 4, 5, 6 and 11, green 7, 8, 9 and 12.
// The standard entry shows all three states and so all twelve, while an entry without flags must
// leave the area without any cell colour.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NeighbourhoodPicture,
    testing::Values(PictureCase{"Standard", kStandard, "26", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                    PictureCase{"FaceOnlySixBlue", kFace, " 6", {1, 2, 3, 10}},
                    PictureCase{"EdgeOnlyTwelveRed", kEdge, "12", {4, 5, 6, 11}},
                    PictureCase{"CornerOnlyEightGreen", kCorner, " 8", {7, 8, 9, 12}},
                    PictureCase{"CentreOnlyOneGreen", kCentre, " 1", {7, 8, 9, 12}},
                    PictureCase{"Nothing", kNone, " 0", {}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// ---- Presses ----

struct PressCase {
  const char* name;
  Entries entries;
  int cycle;
  std::vector<Press> presses;
  Shown shown;
  Entries entriesAfter;
  int cycleAfter;
  // Set where the presses must not change the screen at all. Left false, it makes no claim either
  // way.
  bool drawsNothing = false;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class NeighbourhoodPresses : public NeighbourhoodDialog, public testing::WithParamInterface<PressCase> {};

TEST_P(NeighbourhoodPresses, ShowAndKeepTheirChange) {
  const PressCase& c = GetParam();
  Arrange(c.entries, c.cycle);
  Frame shown;
  std::uint64_t changesAtOpening = 0, changesAtLook = 0;
  // Keeps the first non-zero change count the watcher sees and ignores later ones; 0 means that
  // none has been taken yet.
  harness::SetWatcher([&] {
    if (changesAtOpening == 0) changesAtOpening = platform::ScreenChangeCount();
  });
  const settings_test::Outcome o = Run(dialogs::RunNeighbourhoodDialog, c.presses,
                                       [&] {
                                         shown = harness::Snapshot();
                                         // Read after the row's presses, so the difference from
                                         // the first count is what they drew.
                                         changesAtLook = platform::ScreenChangeCount();
                                       },
                                       kOkAt);
  ASSERT_TRUE(o.returned);
  ExpectTable(c.entriesAfter, c.cycleAfter);
  if (c.drawsNothing) {
    EXPECT_EQ(changesAtLook, changesAtOpening);
  }
  // This and the caller's state are checked before Expected runs, which draws over the same screen
  // and changes the view settings.
  EXPECT_TRUE(harness::SameFrame(before_, harness::Snapshot()));
  ExpectCallerStateBack();
  EXPECT_TRUE(harness::SameFrame(Expected(c.shown), shown));
}

// The counts are sums: CentreOn gives 26 + 1 = 27, OnAgain 6 + 8 = 14 with the edges off.
// ShorterTakesTheChosenEntryDown goes from entry 3 of 3 to entry 2 of 2, since the chosen entry
// may not lie beyond the cycle. EntriesAboveTheCycleKeepTheirFlags runs the length 3, 2, 1, 2, 3
// and finds entry 3 with its new face flag: 6 + 8 + 1 = 15. BesideTheBoxes clicks right of the
// first box, in the gap below it and above it.
INSTANTIATE_TEST_SUITE_P(
    Presses, NeighbourhoodPresses,
    testing::Values(
        PressCase{"StandardTable", kStandardTable, 1, {}, {kStandard, 1, 1, "26"}, kStandardTable, 1},
        PressCase{"CentreOn", kStandardTable, 1, {CheckBoxAt(3)}, {kAll, 1, 1, "27"},
                  {kAll, kStandard, kStandard, kStandard}, 1},
        PressCase{"AllOff", kStandardTable, 1, {CheckBoxAt(0), CheckBoxAt(1), CheckBoxAt(2)}, {kNone, 1, 1, " 0"},
                  {kNone, kStandard, kStandard, kStandard}, 1},
        PressCase{"OnAgain", kStandardTable, 1, {CheckBoxAt(1), CheckBoxAt(2), CheckBoxAt(2)}, {Entry(1, 0, 1, 0), 1, 1, "14"},
                  {Entry(1, 0, 1, 0), kStandard, kStandard, kStandard}, 1},
        // The box edits the chosen entry only.
        PressCase{"AnotherEntryChosen", {kStandard, kFace, kEdge, kCorner}, 3, {EntryAt(2), CheckBoxAt(3)},
                  {Entry(1, 0, 0, 1), 2, 3, " 7"}, {kStandard, Entry(1, 0, 0, 1), kEdge, kCorner}, 3},
        PressCase{"ShorterTakesTheChosenEntryDown", {kStandard, kFace, kEdge, kCorner}, 3, {EntryAt(3), kShorterAt},
                  {kFace, 2, 2, " 6"}, {kStandard, kFace, kEdge, kCorner}, 2},
        PressCase{"ShorterKeepsAnEntryStillInTheCycle", {kStandard, kFace, kEdge, kCorner}, 3, {EntryAt(2), kShorterAt},
                  {kFace, 2, 2, " 6"}, {kStandard, kFace, kEdge, kCorner}, 2},
        PressCase{"EntriesAboveTheCycleKeepTheirFlags", {kStandard, kFace, Entry(0, 0, 1, 1), kCorner}, 3,
                  {EntryAt(3), CheckBoxAt(0), kShorterAt, kShorterAt, kLongerAt, kLongerAt, EntryAt(3)},
                  {Entry(1, 0, 1, 1), 3, 3, "15"}, {kStandard, kFace, Entry(1, 0, 1, 1), kCorner}, 3},
        PressCase{"LongerShowsAnotherEntryButton", kStandardTable, 1, {kLongerAt}, {kStandard, 1, 2, "26"},
                  kStandardTable, 2},
        PressCase{"StandardResetsEveryEntry", {kCentre, kFace, kEdge, kCorner}, 4, {EntryAt(4), kStandardAt},
                  {kStandard, 1, 1, "26"}, kStandardTable, 1},
        PressCase{"ShorterAtOne", {kEdge, kFace, kFace, kFace}, 1, {kShorterAt}, {kEdge, 1, 1, "12"},
                  {kEdge, kFace, kFace, kFace}, 1},
        PressCase{"LongerAtFour", {kEdge, kFace, kCentre, kCorner}, 4, {kLongerAt}, {kEdge, 1, 4, "12"},
                  {kEdge, kFace, kCentre, kCorner}, 4},
        PressCase{"ThePressedEntry", {kEdge, kFace, kFace, kFace}, 2, {EntryAt(1)}, {kEdge, 1, 2, "12"},
                  {kEdge, kFace, kFace, kFace}, 2, true},
        PressCase{"AnEntryOutsideTheCycle", {kEdge, kFace, kCorner, kFace}, 2, {EntryAt(3)}, {kEdge, 1, 2, "12"},
                  {kEdge, kFace, kCorner, kFace}, 2, true},
        PressCase{"RightButtonOnABox", kStandardTable, 1, {{310, 165, 2}, {242, 321, 2}}, {kStandard, 1, 1, "26"},
                  kStandardTable, 1, true},
        PressCase{"BesideTheBoxes", kStandardTable, 1, {{322, 165}, {310, 177}, {310, 152}}, {kStandard, 1, 1, "26"},
                  kStandardTable, 1, true}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(NeighbourhoodDialog, TheDotShowsTheNewStateAtThePress) {
  // Held down: the dot is already off while the flag still waits for the release.
  platform::headless::QueueMouse(310, 165, 0, 1);
  // Held for three polls, which gives the dialog time to redraw before the last of them is looked
  // at.
  platform::headless::QueueMouse(310, 165, 1, 3);
  std::vector<std::pair<std::uint8_t, std::uint8_t>> whileHeld;  // dot colour, flag
  harness::SetWatcher([&] {
    // With one poll left in the queue the button is still down, so dot and flag are read in the
    // same moment, before the release.
    if (platform::headless::QueuedMousePolls() == 1)
      whileHeld.push_back({platform::GetPixelAbs(310, 165), sim::neighbourhoodTable.entries[0].face});
  });
  const settings_test::Outcome o = Run(dialogs::RunNeighbourhoodDialog, {}, [] {}, kOkAt);
  ASSERT_TRUE(o.returned);
  // Must stop the test if it fails, as the lines below index the first element.
  ASSERT_EQ(whileHeld.size(), 1u);
  EXPECT_EQ(whileHeld[0].first, 14);
  EXPECT_EQ(whileHeld[0].second, 1);
  // The release has stored the change that the dot already showed.
  EXPECT_EQ(sim::neighbourhoodTable.entries[0].face, 0);
}

TEST_F(NeighbourhoodDialog, AnEntryButtonActsAtThePress) {
  // Held down on entry 2: it is already pressed and its flags (no faces) already shown.
  Arrange({kStandard, kEdge, kStandard, kStandard}, 2);
  const Press at = EntryAt(2);
  platform::headless::QueueMouse(at.x, at.y, 0, 1);
  platform::headless::QueueMouse(at.x, at.y, 1, 3);
  // Entry 2's top-left corner and the face dot, at the last poll of the press.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> whileHeld;
  harness::SetWatcher([&] {
    // Only the first match is kept, so a later poll with the same queue length cannot add a second
    // reading.
    if (platform::headless::QueuedMousePolls() == 1 && whileHeld.empty())
      whileHeld.push_back({platform::GetPixelAbs(340, 305), platform::GetPixelAbs(310, 165)});
  });
  const settings_test::Outcome o = Run(dialogs::RunNeighbourhoodDialog, {}, [] {}, kOkAt);
  ASSERT_EQ(whileHeld.size(), 1u);
  // The dark colour at the top left corner means pressed; a raised button has 15 there.
  EXPECT_EQ(whileHeld[0].first, 13);
  // Entry 2 has edges only, so its face dot is off. Entry 1 is standard and would show black here.
  EXPECT_EQ(whileHeld[0].second, 14);
  EXPECT_TRUE(o.returned);
}

// ---- What the dialog borrows ----

TEST_F(NeighbourhoodDialog, GivesBackEverythingItBorrowedBitForBit) {
  // The fixed seed fills the universe alike at each run, so a failure can be repeated.
  std::mt19937 random(13);
  std::uniform_int_distribution<int> state(0, 3);
  for (sim::CellState& c : sim::universe.current) c = static_cast<sim::CellState>(state(random));
  sim::universe.next = sim::universe.current;
  // The extents, frames and view settings are chosen to differ from those the dialog's picture
  // uses; a value that was not given back would otherwise go unnoticed.
  sim::universe.extents = {28, 28, 28};
  sim::displayOptions = {1, 0, 0};
  view::viewSettings = {900, -15, 45, 200, 3, 300, 220};
  view::ComputeViewTransform();
  const sim::Universe universe = sim::universe;
  const view::ViewSettings settings = view::viewSettings;
  std::int16_t px[2], py[2];
  // The transform is compared through two projected points, one at the origin and one far out with
  // offsets. Settings given back without computing the transform again would pass the comparison
  // of settings but fail here.
  view::ProjectPoint(0, 0, 0, 0, 0, 0, px[0], py[0]);
  view::ProjectPoint(28, 11, 28, 6, -6, 3, px[1], py[1]);

  sim::UniverseExtents extentsWhileOpen{};
  std::uint8_t framesWhileOpen = 0;
  const settings_test::Outcome o =
      Run(dialogs::RunNeighbourhoodDialog,
          {CheckBoxAt(3), kLongerAt, EntryAt(2), CheckBoxAt(0), kLongerAt, EntryAt(3), kShorterAt, kStandardAt},
          [&] {
            // Shows that the dialog really did replace the extents and frames; without that,
            // finding them unchanged at the end would prove little.
            extentsWhileOpen = sim::universe.extents;
            framesWhileOpen = sim::displayOptions.cellFrames;
          },
          kOkAt);
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(extentsWhileOpen.x, 3);
  EXPECT_EQ(framesWhileOpen, 1);

  EXPECT_TRUE(sim::universe.current == universe.current);
  EXPECT_TRUE(sim::universe.next == universe.next);
  EXPECT_EQ(sim::universe.extents.x, 28);
  EXPECT_EQ(sim::universe.extents.y, 28);
  EXPECT_EQ(sim::universe.extents.z, 28);
  EXPECT_TRUE(harness::SameViewSettings(settings, view::viewSettings));
  EXPECT_EQ(sim::displayOptions.cellFrames, 0);
  EXPECT_EQ(sim::displayOptions.gridShown, 1);
  EXPECT_EQ(sim::displayOptions.infiniteUniverse, 0);
  // The transform is the one of the settings given back.
  std::int16_t qx[2], qy[2];
  view::ProjectPoint(0, 0, 0, 0, 0, 0, qx[0], qy[0]);
  view::ProjectPoint(28, 11, 28, 6, -6, 3, qx[1], qy[1]);
  EXPECT_EQ(qx[0], px[0]);
  EXPECT_EQ(qy[0], py[0]);
  EXPECT_EQ(qx[1], px[1]);
  EXPECT_EQ(qy[1], py[1]);
  EXPECT_TRUE(harness::SameFrame(before_, harness::Snapshot()));
  ExpectCallerStateBack();
  // Only the neighbourhoods keep what was done: "STANDARD" came last.
  ExpectTable(kStandardTable, 1);
}

TEST_F(NeighbourhoodDialog, ConfinesThePointerToTheDialogWhileItStands) {
  ui::Rect range{};
  const settings_test::Outcome o =
      Run(dialogs::RunNeighbourhoodDialog, {}, [&] { range = harness::PointerRange(); }, kOkAt);
  ASSERT_TRUE(o.returned);
  // The same rectangle as the dialog's outer panel, borders included.
  EXPECT_TRUE(harness::SameRect({150, 120, 490, 380}, range));
}

TEST_F(NeighbourhoodDialog, TheWindowsCloseButtonEndsTheProgramAtOnce) {
  // A check box is pressed first, so the window is closed on a dialog already in use. The call
  // must not return, and the exit code is 0.
  const settings_test::Outcome o = Run(dialogs::RunNeighbourhoodDialog, {CheckBoxAt(0)}, [] {}, kOkAt, true);
  EXPECT_TRUE(o.looked);
  EXPECT_FALSE(o.returned);
  EXPECT_EQ(o.exitCode, 0);
}

}  // namespace
