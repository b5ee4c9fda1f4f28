// The dialog borrows the program's own picture: the universe's current grid is kept in `next`
// while the 27 cells of the block are written into `current`, the extents, the view settings
// and the cell frames option are set for the block, and all of it is put back at "OK".
#include "dialogs/neighbourhood_dialog.h"

#include <cstdint>

#include "dialogs/detail/neighbourhood_choice.h"
#include "platform/graph.h"
#include "platform/short_text.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/helpers.h"
#include "ui/mouse.h"
#include "ui/number_text.h"
#include "ui/press.h"
#include "ui/rect.h"
#include "ui/saved_area.h"
#include "ui/widgets.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace dialogs {

namespace {

using platform::ShortText;
using ui::Rect;

constexpr Rect kDialog{150, 120, 490, 380};
constexpr Rect kTitleStrip{154, 124, 486, 139};
constexpr Rect kBody{154, 143, 486, 292};
constexpr Rect kOrderStrip{154, 296, 486, 334};
constexpr Rect kPictureArea{157, 150, 298, 280};
// Room for the two characters of the count, which is at most 27.
constexpr Rect kCountStretch{440, 265, 456, 273};

const ui::Button kStandard{{180, 345, 300, 369}, "STANDARD"_cp};
const ui::Button kOk{{340, 345, 460, 369}, "OK"_cp};
const ui::Button kShorter{{170, 315, 210, 327}, "\x11"_cp};
const ui::Button kLonger{{222, 315, 262, 327}, "\x10"_cp};

struct Text {
  std::int16_t x, y;
  ShortText text;
};

// The check boxes in the order of an entry's flags, each with its label.
constexpr int kKinds = 4;
// Index k ties this table to kKindLabels, CheckBox(k) and DotY(k), so a reordering here must be
// repeated in the labels.
constexpr std::uint8_t sim::NeighbourhoodEntry::*kKindFlags[kKinds] = {
    &sim::NeighbourhoodEntry::face, &sim::NeighbourhoodEntry::edge, &sim::NeighbourhoodEntry::corner,
    &sim::NeighbourhoodEntry::centre};
const Text kKindLabels[kKinds] = {
    {325, 161, "Flächennachbarn"_cp},
    {325, 186, "Kantennachbarn"_cp},
    {325, 211, "Ecknachbarn"_cp},
    {325, 236, "Zelle im Zentrum"_cp},
};
const Text kCountLabel{300, 265, "Aktive Nachbarn:"_cp};
const Text kOrderLabel{170, 303, "Reihenfolge:"_cp};
const ShortText kTitle = "Zellnachbarn"_cp;
const ShortText kEntryLabels[sim::kNeighbourhoodEntries] = {"1"_cp, "2"_cp, "3"_cp, "4"_cp};

// Boxes stand 25 pixels apart: k = 2 gives y from 205 to 225, and DotY(2) = 215 is its middle.
constexpr Rect CheckBox(int k) {
  return {300, static_cast<std::int16_t>(155 + 25 * k), 320, static_cast<std::int16_t>(175 + 25 * k)};
}
constexpr std::int16_t DotY(int k) { return static_cast<std::int16_t>(165 + 25 * k); }
// n counts from 1 and the buttons stand 40 pixels apart: n = 3 spans x from 380 to 410.
constexpr Rect EntryButton(int n) {
  return {static_cast<std::int16_t>(300 + 40 * (n - 1)), 305, static_cast<std::int16_t>(330 + 40 * (n - 1)), 325};
}

// The block, seen from above on its high-y side, inside the picture area.
constexpr view::ViewSettings kPictureView{230, -30, 30, 44, 4, 230, 208};
// Matches the loops over 1..3 in BuildPicture and the centre (2, 2, 2) that PictureCell assumes.
constexpr sim::UniverseExtents kPictureExtents{3, 3, 3};

// What the picture borrows, as it was when the dialog opened.
struct Borrowed {
  // The cells are not kept here; they wait in the universe's `next` grid.
  view::ViewSettings view;
  sim::UniverseExtents extents;
  std::uint8_t cellFrames;
};

struct Dialog {
  // Counts from 1, like the button labels. The cycle length is not held here but in
  // sim::neighbourhoodCycleLength, and ChoiceOf joins the two.
  std::uint8_t chosenEntry = 1;
  // Set by a check box and cleared by the main loop, which then redraws the picture.
  std::uint8_t flagsChanged = 0;
  Borrowed saved{};
  ui::SavedArea area;
};

sim::NeighbourhoodEntry& ChosenEntry(const Dialog& d) { return sim::neighbourhoodTable.entries[d.chosenEntry - 1]; }

EntryChoice ChoiceOf(const Dialog& d) { return {sim::neighbourhoodCycleLength, d.chosenEntry}; }

// Writes both halves together, so the chosen entry is not left above the cycle length.
void Apply(Dialog& d, EntryChoice choice) {
  sim::neighbourhoodCycleLength = choice.cycleLength;
  d.chosenEntry = choice.chosenEntry;
}

// Must run before the first BuildPicture, which overwrites 27 cells of `current`. Nothing may
// write to `next` until GiveBack, as it holds the only copy of the universe's cells.
void Borrow(Dialog& d) {
  sim::Universe& u = sim::universe;
  d.saved = {view::viewSettings, u.extents, sim::displayOptions.cellFrames};
  u.next = u.current;
  view::viewSettings = kPictureView;
  u.extents = kPictureExtents;
  sim::displayOptions.cellFrames = 1;
  // Comes last, once the picture's view settings and extents are in place.
  view::ComputeViewTransform();
}

void GiveBack(const Dialog& d) {
  sim::Universe& u = sim::universe;
  view::viewSettings = d.saved.view;
  u.extents = d.saved.extents;
  sim::displayOptions.cellFrames = d.saved.cellFrames;
  // Copies rather than swaps, so `next` and `current` are equal afterwards.
  u.current = u.next;
  view::ComputeViewTransform();
}

void BuildPicture(const Dialog& d) {
  const sim::NeighbourhoodEntry& entry = ChosenEntry(d);
  // Writes all 27 cells, dead ones included, so nothing of the previously shown entry remains.
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 3; ++y)
      for (int z = 1; z <= 3; ++z) sim::universe.current[sim::SlotIndex(x, y, z)] = PictureCell(entry, x, y, z);
}

void DrawDot(int k, bool on) {
  // Switching off paints the same disc in another colour, which covers the old dot completely.
  const std::uint8_t colour = on ? 0 : 14;
  platform::SetColor(colour);
  platform::SetFillStyle(platform::SolidFill, colour);
  platform::FillEllipse(310, DotY(k), 5, 5);
}

void DrawDots(const Dialog& d) {
  const sim::NeighbourhoodEntry& entry = ChosenEntry(d);
  for (int k = 0; k < kKinds; ++k) DrawDot(k, entry.*kKindFlags[k] != 0);
}

void DrawEntryButtons(const Dialog& d) {
  // Goes through all four buttons, not just those in use, so that one dropped from the cycle is
  // wiped from the screen.
  for (int n = 1; n <= sim::kNeighbourhoodEntries; ++n) {
    switch (LookOf(ChoiceOf(d), n)) {
      case EntryButtonLook::Pressed: ui::DrawButtonPressed(EntryButton(n), kEntryLabels[n - 1]); break;
      case EntryButtonLook::Raised: ui::DrawButton(EntryButton(n), kEntryLabels[n - 1]); break;
      case EntryButtonLook::Hidden: ui::ClearToGrey(EntryButton(n)); break;
    }
  }
}

void DrawCount(const Dialog& d) {
  ui::ClearToGrey(kCountStretch);
  ui::ShadowText(kCountStretch.x1, kCountStretch.y1, ui::RightAligned(sim::NeighbourCount(ChosenEntry(d)), 2), 15, 0);
}

void DrawText(const Text& t, std::uint8_t colour, std::uint8_t shadow) { ui::ShadowText(t.x, t.y, t.text, colour, shadow); }

void RedrawPicture(const Dialog& d) {
  const ui::HiddenPointer hidden;
  ui::ClearToGrey(kPictureArea);
  view::DrawGrid(1);
  BuildPicture(d);
  DrawCount(d);
  view::DrawAllCells(0);
}

// Expects the picture already built, the view borrowed and the pointer hidden. The panels are
// drawn from the outside in, since each later one covers part of an earlier one.
void DrawDialog(const Dialog& d) {
  ui::DrawPanel(kDialog, ui::RaisedPanel);
  ui::DrawPanel(kTitleStrip, ui::SunkenPanel);
  ui::DrawPanel(kBody, ui::SunkenPanel);
  ui::DrawPanel(kOrderStrip, ui::SunkenPanel);
  ui::DrawButton(kStandard);
  ui::DrawButton(kOk);
  for (int k = 0; k < kKinds; ++k) ui::DrawButtonPressed(CheckBox(k), ShortText{});
  DrawEntryButtons(d);
  ui::DrawButton(kShorter);
  ui::DrawButton(kLonger);
  for (const Text& label : kKindLabels) DrawText(label, 0, 15);
  DrawText(kCountLabel, 0, 15);
  DrawText(kOrderLabel, 0, 15);
  DrawDots(d);
  DrawCount(d);
  // 340 is the width of kDialog, so the title is centred over the whole dialog: a text 100 pixels
  // wide starts at 120 + 150 = 270.
  const int titleX = (340 - platform::TextWidth(kTitle)) / 2 + kDialog.x1;
  ui::ShadowText(static_cast<std::int16_t>(titleX), 128, kTitle, 15, 0);
  view::DrawGrid(1);
  view::DrawAllCells(0);
}

// Acts at the press: the dot shows the new state before the flag changes, the picture follows
// in the same pass.
void TrackCheckBox(Dialog& d, int k, const ui::MouseState& m) {
  std::uint8_t& flag = ChosenEntry(d).*kKindFlags[k];
  if (!ui::TrackPress(CheckBox(k), 1, m, ui::PressActs::AtPress, [&] { DrawDot(k, flag == 0); })) return;
  flag = ui::Toggled(flag);
  d.flagsChanged = 1;
}

// Acts at the press, and only on another entry in use.
void TrackEntryButton(Dialog& d, int n, const ui::MouseState& m) {
  if (!ChoosesEntry(ChoiceOf(d), n)) return;
  ui::TrackPress(EntryButton(n), 1, m, ui::PressActs::AtPress, [&] {
    d.chosenEntry = static_cast<std::uint8_t>(n);
    DrawEntryButtons(d);
    DrawDots(d);
    RedrawPicture(d);
  });
}

void Shorter(Dialog& d) {
  const EntryChoice before = ChoiceOf(d), after = AfterShorter(before);
  if (after.cycleLength == before.cycleLength) return;
  Apply(d, after);
  if (after.chosenEntry != before.chosenEntry) {
    ui::ShowMouse(false);
    DrawDots(d);
    RedrawPicture(d);
  }
  const ui::HiddenPointer hidden;
  DrawEntryButtons(d);
}

void Longer(Dialog& d) {
  const EntryChoice before = ChoiceOf(d), after = AfterLonger(before);
  if (after.cycleLength == before.cycleLength) return;
  Apply(d, after);
  const ui::HiddenPointer hidden;
  DrawEntryButtons(d);
}

void Standard(Dialog& d) {
  sim::ResetNeighbourhoods();
  // Entry 1 is part of a cycle of any permitted length, so the choice stays valid after the reset.
  d.chosenEntry = 1;
  ui::ShowMouse(false);
  DrawEntryButtons(d);
  DrawDots(d);
  // Also brings the pointer back, which is why no ShowMouse(true) follows.
  RedrawPicture(d);
}

}  // namespace

void RunNeighbourhoodDialog() {
  Dialog d;
  Borrow(d);
  BuildPicture(d);
  {
    const ui::HiddenPointer hidden;
    ui::SaveArea(d.area, kDialog);
    DrawDialog(d);
    ui::SetMouseRange(kDialog);
  }

  std::uint8_t standard = 0, ok = 0, shorter = 0, longer = 0;
  ui::MouseState& m = ui::mouse;
  do {
    ui::PollMouse(m.x, m.y, m.buttons);
    for (int k = 0; k < kKinds; ++k) TrackCheckBox(d, k, m);
    ui::TrackButton(kStandard, 1, m.x, m.y, m.buttons, standard);
    ui::TrackButton(kOk, 1, m.x, m.y, m.buttons, ok);
    ui::TrackButton(kShorter, 1, m.x, m.y, m.buttons, shorter);
    ui::TrackButton(kLonger, 1, m.x, m.y, m.buttons, longer);
    for (int n = 1; n <= sim::neighbourhoodCycleLength; ++n) TrackEntryButton(d, n, m);
    if (shorter) {
      shorter = 0;
      Shorter(d);
    } else if (longer) {
      longer = 0;
      Longer(d);
    } else if (d.flagsChanged) {
      d.flagsChanged = 0;
      RedrawPicture(d);
    } else if (standard) {
      standard = 0;
      Standard(d);
    }
  } while (!ok);

  const ui::HiddenPointer hidden;
  ui::SetMouseRange({0, 0, platform::GetMaxX(), platform::GetMaxY()});
  ui::RestoreArea(d.area);
  GiveBack(d);
}

}  // namespace dialogs
