// The picture that leaves out the hidden cubes against the picture of every cube: for random
// universes of every extent and density, random views across the main screen's range (and the
// dialogs' small views), every cell spacing, frames and grid on and off, both pictures are the
// same pixel for pixel, the poll runs as often and at the same places (the drawing-order flags
// it sees are the same), and the colours are left the same; also with a notice shown and taken
// away by a poll in the middle of the picture. Compiled once and run on both real types.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "harness/frame.h"
#include "harness/program_state.h"
#include "platform/graph.h"
#include "sim/model.h"
#include "ui/message_box.h"
#include "ui/view_port.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace {

struct Picture {
  sim::UniverseExtents extents;
  double density;
  view::ViewSettings settings;
  bool wholeScreen;  // a full-screen run's view port
  std::uint8_t grid, frames;
};

// The main screen's controls: distance 600..1500, zoom 50..300, turn -50..40, tilt -60..60, each
// in its steps; spacing 0..6; a quarter of the views as a full-screen run shows them, and a few
// as the plane editor's and the neighbourhood dialog's.
Picture RandomPicture(std::mt19937& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Picture p{};
  p.extents = {static_cast<std::uint8_t>(pick(1, 28)), static_cast<std::uint8_t>(pick(1, 28)),
               static_cast<std::uint8_t>(pick(1, 28))};
  const int densityKind = pick(0, 9);
  p.density = densityKind == 0 ? 0.0 : densityKind == 1 ? 1.0 : std::uniform_real_distribution<double>(0, 1)(rng);
  view::ViewSettings& v = p.settings;
  v.distance = static_cast<std::uint16_t>(600 + 100 * pick(0, 9));
  v.zoom = static_cast<std::int16_t>(50 + 10 * pick(0, 25));
  v.turnAngle = static_cast<std::int16_t>(-50 + 5 * pick(0, 18));
  v.tiltAngle = static_cast<std::int16_t>(-60 + 5 * pick(0, 24));
  v.cellSpacing = static_cast<std::int8_t>(pick(0, 6));
  v.centreX = 270;
  v.centreY = 200;
  const int port = pick(0, 19);
  if (port < 5) {
    p.wholeScreen = true;
    v.centreX = 320;
    v.centreY = 215;
    v.zoom = static_cast<std::int16_t>(v.zoom + 25);
  } else if (port == 5) {
    p.wholeScreen = true;
    v = {400, -30, 20, 65, 1, 535, 98};
  } else if (port == 6) {
    p.wholeScreen = true;
    v = {230, -30, 30, 44, 4, 230, 208};
  }
  p.grid = static_cast<std::uint8_t>(pick(0, 1));
  p.frames = static_cast<std::uint8_t>(pick(0, 1));
  return p;
}

std::string Describe(const Picture& p) {
  const view::ViewSettings& v = p.settings;
  std::ostringstream s;
  s << "extents " << int(p.extents.x) << "x" << int(p.extents.y) << "x" << int(p.extents.z) << ", density " << p.density
    << ", distance " << v.distance << ", zoom " << v.zoom << ", turn " << v.turnAngle << ", tilt " << v.tiltAngle
    << ", spacing " << int(v.cellSpacing) << ", centre " << v.centreX << "," << v.centreY
    << (p.wholeScreen ? ", whole screen" : ", view area") << ", grid " << int(p.grid) << ", frames " << int(p.frames);
  return s.str();
}

void FillUniverse(const Picture& p, std::mt19937& rng) {
  sim::ClearUniverse();
  sim::universe.extents = p.extents;
  std::bernoulli_distribution living(p.density);
  std::uniform_int_distribution<int> state(sim::Blue, sim::Green);
  for (int x = 1; x <= p.extents.x; ++x)
    for (int y = 1; y <= p.extents.y; ++y)
      for (int z = 1; z <= p.extents.z; ++z)
        if (living(rng)) sim::universe.current[sim::SlotIndex(x, y, z)] = static_cast<sim::CellState>(state(rng));
  sim::universe.next = sim::universe.current;
}

// What the poll sees: the drawing-order flags at every call, as top * 2 + highY.
std::vector<std::uint8_t> flagsAtPolls;
// The poll after which a notice comes and goes, as the run's poll shows one after a click; 0 for
// none.
std::size_t noticeAfter = 0;
std::uint8_t noticeFlag = 0;
int noticesShown = 0;

void Poll() {
  flagsAtPolls.push_back(static_cast<std::uint8_t>(view::topFacesShown * 2 + view::highYFacesShown));
  if (flagsAtPolls.size() != noticeAfter) return;
  platform::ViewPortType vp{};
  platform::GetViewSettings(vp);
  // No button is held, so the notice goes at its first poll of the mouse.
  ui::SwitchWithNotice("ABBRUCH"_cp, noticeFlag);
  ++noticesShown;
  platform::SetViewPort(vp.x1, vp.y1, vp.x2, vp.y2, vp.clip);
}

struct Drawn {
  harness::Frame frame;
  std::vector<std::uint8_t> flagsAtPolls;
  std::uint16_t colour;
  platform::FillSettingsType fill;
};

Drawn Draw(const Picture& p, void (*drawAllCells)(std::uint8_t), std::size_t notice) {
  ui::SelectWholeScreen();
  platform::ClearViewPort();
  if (!p.wholeScreen) view::SelectViewArea();
  // Colours a skipped cube would not set.
  platform::SetColor(15);
  platform::SetFillStyle(platform::SolidFill, 15);
  view::DrawGrid(p.grid);
  flagsAtPolls.clear();
  noticeAfter = notice;
  drawAllCells(1);
  Drawn d{harness::Snapshot(), flagsAtPolls, platform::GetColor(), {}};
  platform::GetFillSettings(d.fill);
  EXPECT_EQ(view::topFacesShown, 1);
  EXPECT_EQ(view::highYFacesShown, 1);
  return d;
}

void ExpectSame(const Drawn& full, const Drawn& visible, const Picture& p, const char* what) {
  SCOPED_TRACE(::testing::Message() << what << ": " << Describe(p));
  // The frames compared whole first: the pixel by pixel comparison only tells where they differ.
  if (full.frame != visible.frame) {
    EXPECT_TRUE(harness::SameFrame(full.frame, visible.frame));
  }
  EXPECT_EQ(visible.flagsAtPolls, full.flagsAtPolls);
  EXPECT_EQ(visible.colour, full.colour);
  EXPECT_EQ(visible.fill.pattern, full.fill.pattern);
  EXPECT_EQ(visible.fill.colour, full.fill.colour);
}

class Visibility : public harness::ScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    harness::ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    sim::SetStartupDefaults();
    view::runPoll = &Poll;
  }
};

constexpr int kViewsPerBlock = 64;

// Each view with two universes, the second drawn with what the first left kept (a run's next
// generation), and now and then a notice in the second.
TEST_P(Visibility, SamePictureAsEveryCubeDrawn) {
  std::mt19937 rng(static_cast<std::uint32_t>(1400 + GetParam()));
  for (int n = 0; n < kViewsPerBlock; ++n) {
    const Picture p = RandomPicture(rng);
    sim::displayOptions.gridShown = p.grid;
    sim::displayOptions.cellFrames = p.frames;
    view::viewSettings = p.settings;
    view::ComputeViewTransform();
    for (const char* universe : {"first universe", "second universe"}) {
      FillUniverse(p, rng);
      const Drawn full = Draw(p, &view::DrawAllCellsInFull, 0);
      const Drawn visible = Draw(p, &view::DrawAllCells, 0);
      ExpectSame(full, visible, p, universe);
      bool turned = false;
      for (std::uint8_t f : full.flagsAtPolls) turned = turned || f != 3;
      if (!turned) {
        EXPECT_EQ(full.flagsAtPolls.size(), std::size_t{p.extents.x} * p.extents.y * p.extents.z) << Describe(p);
      }
      if (n % 4 == 0 && universe[0] == 's') {
        const std::size_t at = 1 + rng() % full.flagsAtPolls.size();
        const int shownBefore = noticesShown;
        const Drawn fullWithNotice = Draw(p, &view::DrawAllCellsInFull, at);
        const Drawn visibleWithNotice = Draw(p, &view::DrawAllCells, at);
        ExpectSame(fullWithNotice, visibleWithNotice, p, "with a notice");
        EXPECT_EQ(noticesShown, shownBefore + 2);
        EXPECT_TRUE(full.frame == fullWithNotice.frame) << "the notice left a trace: " << Describe(p);
      }
    }
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, Visibility, ::testing::Range(0, 8));

// A living cell of a state without colours draws nothing but turns the order as a cube would:
// both pictures turn at it, in every direction it can turn them, when it comes first.
TEST_F(Visibility, ACellWithoutColoursTurnsTheOrderInBothPictures) {
  struct View {
    std::int16_t turn, tilt;
  };
  for (const View& v : {View{-30, 20}, View{20, 20}, View{-30, -30}, View{20, -30}}) {
    Picture p{};
    p.extents = {9, 9, 9};
    p.density = 0.5;
    p.settings = view::kInitialViewSettings;
    p.settings.turnAngle = v.turn;
    p.settings.tiltAngle = v.tilt;
    std::mt19937 rng(static_cast<std::uint32_t>(v.turn * 100 + v.tilt));
    FillUniverse(p, rng);
    for (int x = 1; x <= 9; ++x) sim::universe.current[sim::SlotIndex(x, 1, 1)] = 200;
    sim::universe.next = sim::universe.current;
    view::viewSettings = p.settings;
    view::ComputeViewTransform();
    const Drawn full = Draw(p, &view::DrawAllCellsInFull, 0);
    const Drawn visible = Draw(p, &view::DrawAllCells, 0);
    ExpectSame(full, visible, p, "state 200 along the first row");
  }
}

// Flags left cleared by a DrawCell of its own before the picture (the neighbourhood dialog's
// kind of caller) start both pictures in the same turned order.
TEST_F(Visibility, FlagsClearedBeforeThePictureTurnBothPicturesAlike) {
  Picture p{};
  p.extents = {8, 8, 8};
  p.density = 0.7;
  p.settings = view::kInitialViewSettings;
  std::mt19937 rng(8);
  FillUniverse(p, rng);
  view::viewSettings = p.settings;
  view::ComputeViewTransform();
  struct Flags {
    std::uint8_t top, highY;
  };
  for (const Flags f : {Flags{0, 1}, Flags{1, 0}, Flags{0, 0}}) {
    view::topFacesShown = f.top;
    view::highYFacesShown = f.highY;
    const Drawn full = Draw(p, &view::DrawAllCellsInFull, 0);
    view::topFacesShown = f.top;
    view::highYFacesShown = f.highY;
    const Drawn visible = Draw(p, &view::DrawAllCells, 0);
    ExpectSame(full, visible, p, f.top ? "high-y flag cleared" : f.highY ? "top flag cleared" : "both cleared");
    // A layer sets the high-y flag again as it starts; a cleared top flag turns the layers at once.
    EXPECT_EQ(full.flagsAtPolls.size() > std::size_t{8 * 8 * 8}, f.top == 0);
  }
}

// The corners and pixels kept from one picture to the next are those of the projection as it
// is now: after every change of what the projection reads, with or without the transform
// computed again, and of the spacing and the view port, the picture is still every cube's.
TEST_F(Visibility, KeptCornersFollowEveryChangeOfTheProjection) {
  Picture p{};
  p.extents = {12, 12, 12};
  p.density = 0.6;
  p.settings = view::kInitialViewSettings;
  p.grid = 1;
  p.frames = 1;
  std::mt19937 rng(14);
  FillUniverse(p, rng);
  view::viewSettings = p.settings;
  view::ComputeViewTransform();
  struct Change {
    const char* name;
    void (*apply)(Picture&);
  };
  const Change changes[] = {
      {"nothing", [](Picture&) {}},
      {"centre x", [](Picture&) { view::viewSettings.centreX += 7; }},
      {"centre y", [](Picture&) { view::viewSettings.centreY -= 5; }},
      {"zoom, transform not computed", [](Picture&) { view::viewSettings.zoom += 10; }},
      {"the transform for that zoom", [](Picture&) { view::ComputeViewTransform(); }},
      {"distance", [](Picture&) { view::viewSettings.distance += 100; }},
      {"spacing", [](Picture&) { view::viewSettings.cellSpacing = 4; }},
      {"turn", [](Picture&) {
         view::viewSettings.turnAngle = -25;
         view::ComputeViewTransform();
       }},
      {"tilt", [](Picture&) {
         view::viewSettings.tiltAngle = -20;
         view::ComputeViewTransform();
       }},
      {"extents", [](Picture& q) {
         q.extents = {10, 12, 9};
         sim::universe.extents = q.extents;
         view::ComputeViewTransform();
       }},
      {"the whole screen as view port", [](Picture& q) { q.wholeScreen = true; }},
      {"the view area again", [](Picture& q) { q.wholeScreen = false; }},
      {"the start-up view again", [](Picture&) {
         view::viewSettings = view::kInitialViewSettings;
         view::ComputeViewTransform();
       }},
  };
  for (const Change& c : changes) {
    c.apply(p);
    p.settings = view::viewSettings;
    const Drawn visible = Draw(p, &view::DrawAllCells, 0);
    const Drawn full = Draw(p, &view::DrawAllCellsInFull, 0);
    ExpectSame(full, visible, p, c.name);
  }
}

}  // namespace
