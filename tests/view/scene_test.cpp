// The scene on the headless screen: which faces each cube shows, in which colours, in which
// order the cells are drawn, the per-cell poll, the grid and the universe frame.
// Compiled once and run on both real types.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "harness/program_state.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "sim/model.h"
#include "ui/view_port.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace {

using platform::PointType;

constexpr int kViewLeft = 101;
constexpr int kViewTop = 31;

// Taken before any test runs: the settings the program starts with.
const view::ViewSettings kSettingsAtStart = view::viewSettings;

struct PollRecord {
  std::uint64_t screenChanges;
  std::uint8_t topFacesShown, highYFacesShown;
};
std::vector<PollRecord> polls;

void RecordPoll() { polls.push_back({platform::ScreenChangeCount(), view::topFacesShown, view::highYFacesShown}); }

std::uint8_t ViewPixel(const PointType& p) { return platform::GetPixelAbs(kViewLeft + p.x, kViewTop + p.y); }

PointType Project(std::int16_t i, std::int16_t j, std::int16_t k, int di, int dj, int dk) {
  PointType p{};
  view::ProjectPoint(i, j, k, static_cast<std::int8_t>(di), static_cast<std::int8_t>(dj), static_cast<std::int8_t>(dk),
                     p.x, p.y);
  return p;
}

PointType Centre(const PointType& a, const PointType& b, const PointType& c, const PointType& d) {
  return {static_cast<std::int16_t>((a.x + b.x + c.x + d.x) / 4), static_cast<std::int16_t>((a.y + b.y + c.y + d.y) / 4)};
}

// The centre of each face of cube (x, y, z), from its corners as the cube is built.
struct FaceCentres {
  PointType top, bottom, highX, highY, lowY, cornerD;
};

FaceCentres FacesOf(std::int16_t x, std::int16_t y, std::int16_t z) {
  const int s = view::viewSettings.cellSpacing;
  const auto x0 = static_cast<std::int16_t>(x - 1), y0 = static_cast<std::int16_t>(y - 1),
             z0 = static_cast<std::int16_t>(z - 1);
  PointType C = Project(x0, y0, z, s, s, s), A = Project(x, y0, z, -s, s, s), D = Project(x, y, z, -s, -s, s),
            B = Project(x0, y, z, s, -s, s), E = Project(x, y, z0, -s, -s, -s), F = Project(x, y0, z0, -s, s, -s),
            G = Project(x0, y, z0, s, -s, -s), H = Project(x0, y0, z0, s, s, -s);
  return {Centre(C, A, D, B), Centre(H, F, E, G), Centre(A, D, E, F), Centre(E, G, B, D), Centre(F, H, C, A), D};
}

class Scene : public harness::ScreenTest {
 protected:
  void SetUp() override {
    harness::ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    sim::SetStartupDefaults();
    sim::ResetNeighbourhoods();
    sim::ClearUniverse();
    view::topFacesShown = 1;
    view::highYFacesShown = 1;
    view::runPoll = &RecordPoll;
    polls.clear();
    view::SelectViewArea();
    platform::ClearViewPort();
    view::ComputeViewTransform();
  }

  static void SetCell(int x, int y, int z, sim::CellState s) {
    sim::universe.current[sim::SlotIndex(x, y, z)] = s;
    sim::universe.next[sim::SlotIndex(x, y, z)] = s;
  }
  static void FillUniverse() {
    const auto& e = sim::universe.extents;
    for (int x = 1; x <= e.x; ++x)
      for (int y = 1; y <= e.y; ++y)
        for (int z = 1; z <= e.z; ++z) SetCell(x, y, z, static_cast<sim::CellState>(1 + (x + y + z) % 3));
  }
  // drawAllCells(1), then the 1-based poll numbers after which the screen had changed since
  // the poll before.
  static std::vector<std::size_t> DrawAndListDrawingPolls(void (*drawAllCells)(std::uint8_t)) {
    polls.clear();
    std::uint64_t before = platform::ScreenChangeCount();
    drawAllCells(1);
    std::vector<std::size_t> at;
    for (std::size_t n = 0; n < polls.size(); ++n) {
      if (polls[n].screenChanges != before) at.push_back(n + 1);
      before = polls[n].screenChanges;
    }
    return at;
  }
};

TEST_F(Scene, SettingsAtStartAndTheViewAreas) {
  EXPECT_EQ(kSettingsAtStart.distance, 600);
  EXPECT_EQ(kSettingsAtStart.turnAngle, -30);
  EXPECT_EQ(kSettingsAtStart.tiltAngle, 20);
  EXPECT_EQ(kSettingsAtStart.zoom, 140);
  EXPECT_EQ(kSettingsAtStart.cellSpacing, 1);
  EXPECT_EQ(kSettingsAtStart.centreX, 270);
  EXPECT_EQ(kSettingsAtStart.centreY, 200);

  platform::ViewPortType vp{};
  ui::SelectWholeScreen();
  platform::GetViewSettings(vp);
  EXPECT_EQ((std::vector<int>{vp.x1, vp.y1, vp.x2, vp.y2}), (std::vector<int>{0, 0, 639, 479}));
  EXPECT_TRUE(vp.clip);
  view::SelectViewArea();
  platform::GetViewSettings(vp);
  EXPECT_EQ((std::vector<int>{vp.x1, vp.y1, vp.x2, vp.y2}), (std::vector<int>{101, 31, 639, 479}));
  EXPECT_TRUE(vp.clip);
}

TEST_F(Scene, ProjectPointGivesTheWorkedExampleAndKeepsItsStepUntilRecomputed) {
  struct Case {
    std::int16_t i, j, k;
    int sx, sy;
  };
  for (const Case& c : {Case{0, 0, 0, 233, 248}, Case{0, 0, 15, 228, 47}, Case{15, 15, 15, 343, 105}}) {
    PointType p = Project(c.i, c.j, c.k, 0, 0, 0);
    EXPECT_EQ(p.x, c.sx);
    EXPECT_EQ(p.y, c.sy);
  }
  EXPECT_EQ(view::CellStep, 18);
  EXPECT_EQ(view::LargestExtent, 15);

  sim::universe.extents = {28, 28, 28};
  PointType stale = Project(15, 15, 15, 0, 0, 0);
  EXPECT_EQ(stale.x, 343);
  EXPECT_EQ(stale.y, 105);
  view::ComputeViewTransform();
  EXPECT_EQ(view::CellStep, 10);
  EXPECT_EQ(view::LargestExtent, 28);
  PointType fresh = Project(15, 15, 15, 0, 0, 0);
  EXPECT_FALSE(fresh.x == 343 && fresh.y == 105);
}

TEST_F(Scene, InitialViewShowsTopHighXAndHighYInPlainOrder) {
  FillUniverse();
  for (auto draw : {&view::DrawAllCellsInFull, &view::DrawAllCells}) {
    const std::size_t drawn = DrawAndListDrawingPolls(draw).size();
    ASSERT_EQ(polls.size(), 15u * 15u * 15u);
    for (std::size_t n = 0; n < polls.size(); ++n) {
      ASSERT_EQ(polls[n].topFacesShown, 1) << "poll " << n + 1;
      ASSERT_EQ(polls[n].highYFacesShown, 1) << "poll " << n + 1;
    }
    if (draw == &view::DrawAllCellsInFull) {
      // Every position held a living cell, and each was drawn once, at its own poll.
      EXPECT_EQ(drawn, polls.size());
    } else {
      // The cubes in front hide most of the others.
      EXPECT_GT(drawn, 0u);
      EXPECT_LT(drawn, polls.size() / 2);
    }
  }
}

// One living cell; where the drawing order turns round, that cell is drawn a second time (and
// a third and fourth where both turns meet in its layer). Leaving out the hidden cubes draws it
// only the last time: the earlier drawings are painted over by that one.
struct OrderCase {
  const char* name;
  std::int16_t turn, tilt;
  std::size_t polls;
  std::vector<std::size_t> drawnAt;
};

class SceneOrder : public Scene, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SceneOrder, OneCellAtFiveSixSeven) {
  const OrderCase& c = GetParam();
  view::viewSettings.turnAngle = c.turn;
  view::viewSettings.tiltAngle = c.tilt;
  view::ComputeViewTransform();
  SetCell(5, 6, 7, sim::Blue);
  EXPECT_EQ(DrawAndListDrawingPolls(&view::DrawAllCellsInFull), c.drawnAt);
  EXPECT_EQ(polls.size(), c.polls);
  EXPECT_EQ(view::topFacesShown, 1);
  EXPECT_EQ(view::highYFacesShown, 1);
  EXPECT_EQ(DrawAndListDrawingPolls(&view::DrawAllCells), std::vector<std::size_t>{c.drawnAt.back()});
  EXPECT_EQ(polls.size(), c.polls);
  EXPECT_EQ(view::topFacesShown, 1);
  EXPECT_EQ(view::highYFacesShown, 1);
}

// 15 x 15 x 15: a layer is 225 positions, a row 15. The cell's position in its layer is
// 5 * 15 + 5 = 80, and layer 7 starts after 6 * 225 = 1350 positions.
INSTANTIATE_TEST_SUITE_P(
    Views, SceneOrder,
    ::testing::Values(
        OrderCase{"initial", -30, 20, 3375, {1350 + 80}},
        // Bottom face: layers 1..7, then 15 down to 7: 16 layers, the cell in the first and the last.
        OrderCase{"tilt_minus_30", -30, -30, 16 * 225, {1350 + 80, 1575 + 8 * 225 + 80}},
        // Low-y face: in layer 7 rows 1..6, then 15 down to 6: one row more than plain.
        OrderCase{"turn_20", 20, 20, 3375 + 15, {1350 + 80, 1350 + 6 * 15 + 9 * 15 + 5}},
        // Both: layer 7 turns its rows (240 positions), and so does its second drawing at the end.
        OrderCase{"turn_20_tilt_minus_30", 20, -30, 16 * 225 + 2 * 15,
                  {1350 + 80, 1350 + 230, 1350 + 240 + 8 * 225 + 80, 1350 + 240 + 8 * 225 + 230}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scene, FullUniverseSeenFromBelowDrawsTheFirstLayerTwice) {
  view::viewSettings.tiltAngle = -30;
  view::ComputeViewTransform();
  FillUniverse();
  for (auto draw : {&view::DrawAllCellsInFull, &view::DrawAllCells}) {
    const std::vector<std::size_t> drawnAt = DrawAndListDrawingPolls(draw);
    // The very first cube shows its bottom: layer 1, then layers 15 down to 1.
    ASSERT_EQ(polls.size(), 16u * 225u);
    EXPECT_EQ(polls[0].topFacesShown, 0);
    EXPECT_EQ(polls[0].highYFacesShown, 1);
    if (draw == &view::DrawAllCellsInFull) {
      EXPECT_EQ(drawnAt.size(), polls.size());
    } else {
      // Layer 1's first drawing is painted over by its second, and most of the rest by the
      // cubes below them.
      ASSERT_FALSE(drawnAt.empty());
      EXPECT_GT(drawnAt.front(), 225u);
      EXPECT_LT(drawnAt.size(), polls.size() / 2);
    }
  }
}

struct FaceCase {
  const char* name;
  std::int16_t turn, tilt;
  bool bottom, lowY;
};

class SceneFaces : public Scene, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(SceneFaces, EachStateInItsShadesWithAndWithoutFrames) {
  const FaceCase& c = GetParam();
  struct Colours {
    sim::CellState state;
    std::uint8_t yFace, xFace, horizontal, frame;
  };
  const Colours colours[] = {{sim::Blue, 3, 2, 1, 10}, {sim::Red, 6, 5, 4, 11}, {sim::Green, 9, 8, 7, 12}};
  view::viewSettings.turnAngle = c.turn;
  view::viewSettings.tiltAngle = c.tilt;
  view::ComputeViewTransform();
  for (const Colours& col : colours) {
    for (std::uint8_t frames : {1, 0}) {
      SCOPED_TRACE(::testing::Message() << "state " << int(col.state) << " frames " << int(frames));
      sim::displayOptions.cellFrames = frames;
      platform::ClearViewPort();
      sim::ClearUniverse();
      SetCell(8, 8, 8, col.state);
      view::DrawAllCells(0);
      FaceCentres f = FacesOf(8, 8, 8);
      EXPECT_EQ(ViewPixel(c.bottom ? f.bottom : f.top), col.horizontal);
      EXPECT_EQ(ViewPixel(f.highX), col.xFace);
      EXPECT_EQ(ViewPixel(c.lowY ? f.lowY : f.highY), col.yFace);
      // Corner D is on the outline of the top face (and of both side faces seen from above).
      if (!c.bottom) {
        EXPECT_EQ(ViewPixel(f.cornerD), frames ? col.frame : col.horizontal);
      }
    }
  }
  EXPECT_TRUE(polls.empty());
}

INSTANTIATE_TEST_SUITE_P(Views, SceneFaces,
                         ::testing::Values(FaceCase{"initial", -30, 20, false, false},
                                           FaceCase{"tilt_minus_30", -30, -30, true, false},
                                           FaceCase{"turn_20", 20, 20, false, true},
                                           FaceCase{"turn_20_tilt_minus_30", 20, -30, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scene, DrawCellOfADeadCellDrawsNothingButSetsTheFlags) {
  view::viewSettings.tiltAngle = -30;
  view::viewSettings.turnAngle = 20;
  view::ComputeViewTransform();
  std::uint64_t before = platform::ScreenChangeCount();
  view::DrawCell(3, 3, 3);
  EXPECT_EQ(platform::ScreenChangeCount(), before);
  EXPECT_EQ(view::topFacesShown, 0);
  EXPECT_EQ(view::highYFacesShown, 0);
}

TEST_F(Scene, AnEmptyUniverseDrawsNothingButPollsAtEveryPosition) {
  struct Case {
    sim::UniverseExtents extents;
    std::uint8_t poll;
    std::size_t polls;
  };
  const Case cases[] = {
      {{15, 15, 15}, 1, 3375}, {{4, 28, 4}, 1, 448}, {{1, 1, 1}, 1, 1}, {{28, 28, 28}, 1, 21952}, {{15, 15, 15}, 0, 0},
  };
  for (const Case& c : cases) {
    sim::universe.extents = c.extents;
    view::ComputeViewTransform();
    polls.clear();
    std::uint64_t before = platform::ScreenChangeCount();
    view::DrawAllCells(c.poll);
    EXPECT_EQ(polls.size(), c.polls);
    EXPECT_EQ(platform::ScreenChangeCount(), before);
  }
  // Without a poll installed the drawing still runs.
  view::runPoll = nullptr;
  SetCell(1, 1, 1, sim::Red);
  std::uint64_t before = platform::ScreenChangeCount();
  view::DrawAllCells(1);
  EXPECT_NE(platform::ScreenChangeCount(), before);
}

TEST_F(Scene, CellsOutsideTheExtentsAreNotDrawn) {
  sim::universe.extents = {10, 15, 15};
  view::ComputeViewTransform();
  SetCell(11, 5, 5, sim::Green);
  std::uint64_t before = platform::ScreenChangeCount();
  view::DrawAllCells(1);
  EXPECT_EQ(platform::ScreenChangeCount(), before);
  EXPECT_EQ(polls.size(), 10u * 15u * 15u);
}

TEST_F(Scene, GridIsDrawnOnlyForFlagOne) {
  for (std::uint8_t flag : {0, 2, 255}) {
    std::uint64_t before = platform::ScreenChangeCount();
    view::DrawGrid(flag);
    EXPECT_EQ(platform::ScreenChangeCount(), before) << int(flag);
  }
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) ASSERT_EQ(platform::GetPixelAbs(x, y), 0);

  view::DrawGrid(1);
  const auto& e = sim::universe.extents;
  const std::int16_t X = e.x, Y = e.y, Z = e.z;
  struct Corner {
    std::int16_t i, j, k;
  };
  for (const Corner& c : {Corner{0, 0, 0}, Corner{X, 0, 0}, Corner{0, Y, 0}, Corner{0, 0, Z}, Corner{X, Y, 0},
                          Corner{0, Y, Z}, Corner{X, 0, Z}, Corner{7, 0, 4}, Corner{0, 9, 11}, Corner{3, 12, 0}}) {
    EXPECT_EQ(ViewPixel(Project(c.i, c.j, c.k, 0, 0, 0)), 13) << c.i << "," << c.j << "," << c.k;
  }
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      std::uint8_t p = platform::GetPixelAbs(x, y);
      ASSERT_TRUE(p == 0 || p == 13) << x << "," << y;
    }
}

struct FrameCase {
  std::uint8_t kind, plane;
  // Both ends of both marker segments (grid point; offsets); empty for no marker.
  std::vector<std::array<int, 6>> markerEnds;
};

class SceneFrame : public Scene, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SceneFrame, BoxOutlineAndPlaneMarker) {
  const FrameCase& c = GetParam();
  view::DrawUniverseFrame(c.kind, c.plane);
  const std::int16_t X = 15, Y = 15, Z = 15;
  // Box corners where two thick edges meet are in the frame colour unless a marker ends there.
  struct End {
    std::int16_t i, j, k;
    int di, dj, dk;
  };
  for (const End& e : {End{X, 0, 0, 4, 0, 0}, End{0, 0, Z, 0, 0, -4}, End{0, Y, 0, 0, 4, 0}, End{X, 0, Z, 4, 0, -4},
                       End{0, Y, Z, 0, 4, -4}, End{X, Y, 0, 4, 4, 0}}) {
    bool markerEnd = false;
    for (const auto& m : c.markerEnds)
      if (m[0] == e.i && m[1] == e.j && m[2] == e.k && m[3] == e.di && m[4] == e.dj && m[5] == e.dk) markerEnd = true;
    if (!markerEnd) {
      EXPECT_EQ(ViewPixel(Project(e.i, e.j, e.k, e.di, e.dj, e.dk)), 14) << e.i << "," << e.j << "," << e.k;
    }
  }
  int markerPixels = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) markerPixels += platform::GetPixelAbs(x, y) == 15;
  if (c.markerEnds.empty()) {
    EXPECT_EQ(markerPixels, 0);
  } else {
    EXPECT_GT(markerPixels, 0);
    for (const auto& m : c.markerEnds) {
      PointType p = Project(static_cast<std::int16_t>(m[0]), static_cast<std::int16_t>(m[1]),
                            static_cast<std::int16_t>(m[2]), m[3], m[4], m[5]);
      EXPECT_EQ(ViewPixel(p), 15) << m[0] << "," << m[1] << "," << m[2];
    }
  }
  // Lines drawn afterwards are of normal width again.
  ui::SelectWholeScreen();
  platform::SetColor(7);
  platform::Line(10, 10, 60, 10);
  EXPECT_EQ(platform::GetPixelAbs(30, 10), 7);
  EXPECT_NE(platform::GetPixelAbs(30, 11), 7);
  EXPECT_NE(platform::GetPixelAbs(30, 9), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneFrame,
    ::testing::Values(FrameCase{0, 5, {}}, FrameCase{4, 5, {}}, FrameCase{255, 1, {}},
                      FrameCase{3, 1, {{0, 0, 15, 0, 0, -4}, {1, 0, 15, 0, 0, -4}, {0, 15, 0, 0, 4, 0}, {1, 15, 0, 0, 4, 0}}},
                      FrameCase{3, 9, {{8, 0, 15, 0, 0, -4}, {9, 0, 15, 0, 0, -4}, {8, 15, 0, 0, 4, 0}, {9, 15, 0, 0, 4, 0}}},
                      FrameCase{2, 4, {{15, 3, 0, 4, 0, 0}, {15, 4, 0, 4, 0, 0}, {0, 3, 15, 0, 0, -4}, {0, 4, 15, 0, 0, -4}}},
                      FrameCase{1, 15, {{15, 0, 14, 4, 0, 0}, {15, 0, 15, 4, 0, 0}, {0, 15, 14, 0, 4, 0}, {0, 15, 15, 0, 4, 0}}}),
    [](const auto& info) { return "kind" + std::to_string(info.param.kind) + "_plane" + std::to_string(info.param.plane); });

TEST_F(Scene, CellColoursFollowTheFramesOption) {
  struct Case {
    std::uint8_t cellFrames, fill, frame, expectedColour;
  };
  for (const Case& c : {Case{1, 3, 10, 10}, Case{0, 3, 10, 3}, Case{7, 5, 11, 11}, Case{0, 9, 12, 9}}) {
    sim::displayOptions.cellFrames = c.cellFrames;
    view::SetCellColours(c.fill, c.frame);
    platform::FillSettingsType fs{};
    platform::GetFillSettings(fs);
    EXPECT_EQ(fs.pattern, platform::SolidFill);
    EXPECT_EQ(fs.colour, c.fill);
    EXPECT_EQ(platform::GetColor(), c.expectedColour);
  }
}

}  // namespace
