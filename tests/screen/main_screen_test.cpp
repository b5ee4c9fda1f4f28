// The main screen as drawn at start-up: panels, buttons, labels, the status numbers and the
// presented colours, read back from the framebuffer.
#include "screen/main_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "harness/frame.h"
#include "harness/program_state.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/present.h"
#include "screen/start_up.h"
#include "sim/model.h"
#include "sim/step.h"
#include "ui/number_text.h"

namespace {

using harness::ReadText;

std::string Bytes(const platform::ShortText& text) { return std::string(text.Bytes()); }

class MainScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    harness::ResetProgramState();
    ASSERT_EQ(platform::RunGuarded([] { screen::StartUp(); }), 0);
  }
};

struct Rect {
  int x1, y1, x2, y2;
};

struct PanelCase {
  const char* name;
  Rect r;
  bool raised;
};

// Each panel's two-pixel bevel, read halfway along every edge.
TEST_F(MainScreenTest, PanelsHaveTheirBevels) {
  const PanelCase cases[] = {
      {"menu bar", {0, 0, 639, 30}, true},         {"control panel", {0, 31, 100, 479}, true},
      {"status box", {4, 35, 96, 124}, false},     {"view box", {4, 128, 96, 356}, false},
      {"run box", {4, 360, 96, 475}, false},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint8_t light = c.raised ? 15 : 13, dark = c.raised ? 13 : 15;
    // Points on the edges away from the buttons and labels inside.
    const int mx = c.r.x1 + 3, my = c.r.y1 + 3;
    for (int d = 0; d < 2; ++d) {
      EXPECT_EQ(platform::GetPixelAbs(mx, c.r.y1 + d), light);
      EXPECT_EQ(platform::GetPixelAbs(c.r.x1 + d, my), light);
      EXPECT_EQ(platform::GetPixelAbs(mx, c.r.y2 - d), dark);
      EXPECT_EQ(platform::GetPixelAbs(c.r.x2 - d, my), dark);
    }
    EXPECT_EQ(platform::GetPixelAbs(c.r.x1 + 2, c.r.y1 + 2), 14);
    // The dark bevel is drawn last and owns the two corners it shares with the light one.
    EXPECT_EQ(platform::GetPixelAbs(c.r.x2, c.r.y1), dark);
    EXPECT_EQ(platform::GetPixelAbs(c.r.x1, c.r.y2), dark);
  }
}

struct ButtonCase {
  Rect r;
  platform::ShortText label;
};

// Raised buttons: light top-left edges, dark bottom-right ones, and the label centred by integer
// division, light at (tx, ty) over its black copy at (tx + 1, ty + 1).
TEST_F(MainScreenTest, ButtonsShowTheirCentredLabels) {
  const ButtonCase cases[] = {
      {{28, 322, 48, 342}, "+"_cp},      {{52, 322, 72, 342}, "-"_cp},     {{40, 158, 60, 178}, "\x1e"_cp},
      {{40, 202, 60, 222}, "\x1f"_cp},   {{18, 180, 38, 200}, "\x11"_cp},  {{62, 180, 82, 200}, "\x10"_cp},
      {{40, 180, 60, 200}, "S"_cp},      {{28, 262, 48, 282}, "+"_cp},     {{52, 262, 72, 282}, "-"_cp},
      {{10, 4, 90, 26}, "DATEI"_cp},     {{100, 4, 204, 26}, "OPTIONEN"_cp},
      {{214, 4, 302, 26}, "EDITOR"_cp},  {{312, 4, 456, 26}, "KONFIGURATION"_cp},
      {{466, 4, 538, 26}, "INFO"_cp},    {{14, 445, 86, 465}, "Start"_cp},
      {{14, 420, 86, 440}, "Sprung"_cp}, {{14, 395, 86, 415}, "Zeichnen"_cp},
      {{15, 371, 85, 389}, "Vollbild"_cp},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(Bytes(c.label));
    const Rect& r = c.r;
    EXPECT_EQ(platform::GetPixelAbs(r.x1, r.y1), 15);
    EXPECT_EQ(platform::GetPixelAbs(r.x1 + 1, r.y1), 15);
    EXPECT_EQ(platform::GetPixelAbs(r.x1, r.y1 + 1), 15);
    EXPECT_EQ(platform::GetPixelAbs(r.x2, r.y1), 13);
    EXPECT_EQ(platform::GetPixelAbs(r.x1, r.y2), 13);
    EXPECT_EQ(platform::GetPixelAbs(r.x2, r.y2), 13);
    EXPECT_EQ(platform::GetPixelAbs(r.x1 + 1, r.y1 + 1), 14);
    const int n = static_cast<int>(c.label.size());
    const int tx = r.x1 + ((r.x2 - r.x1) - 8 * n) / 2;
    const int ty = r.y1 + ((r.y2 - r.y1) - 8) / 2;
    EXPECT_EQ(ReadText(tx, ty, n, 15), Bytes(c.label));
  }
}

// The toggle's socket keeps its pressed look around the raised face.
TEST_F(MainScreenTest, FullScreenToggleSitsInAPressedSocket) {
  EXPECT_EQ(platform::GetPixelAbs(14, 370), 13);
  EXPECT_EQ(platform::GetPixelAbs(50, 370), 13);
  EXPECT_EQ(platform::GetPixelAbs(14, 380), 13);
  EXPECT_EQ(platform::GetPixelAbs(86, 380), 15);
  EXPECT_EQ(platform::GetPixelAbs(50, 390), 15);
}

struct LabelCase {
  int x, y;
  std::uint8_t colour;
  platform::ShortText text;
};

TEST_F(MainScreenTest, LabelsStandAtTheirPlacesAndColours) {
  // The number column starts at x 51 and cuts off the right half of each colon, so the labels
  // are read up to the colon and the colon's left column is checked on its own.
  const LabelCase cases[] = {
      // Section titles, centred in the 100-pixel panel.
      {22, 302, 0, "DISTANZ"_cp}, {18, 138, 0, "POSITION"_cp}, {34, 242, 0, "ZOOM"_cp}, {26, 45, 0, "STATUS"_cp},
      {7, 65, 0, "Datum"_cp}, {7, 78, 1, "Zelle"_cp}, {7, 91, 4, "Zelle"_cp}, {7, 104, 7, "Zelle"_cp},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(Bytes(c.text));
    EXPECT_EQ(ReadText(c.x, c.y, static_cast<int>(c.text.size()), c.colour), Bytes(c.text));
  }
  for (const LabelCase& c : {LabelCase{50, 65, 0, {}}, LabelCase{50, 78, 1, {}}, LabelCase{50, 91, 4, {}},
                             LabelCase{50, 104, 7, {}}}) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(platform::GetPixelAbs(c.x, c.y + 1), c.colour);
    EXPECT_EQ(platform::GetPixelAbs(c.x, c.y + 5), c.colour);
  }
}

// The section titles stand over a light shadow one pixel down and right.
TEST_F(MainScreenTest, SectionTitlesHaveALightShadow) {
  const LabelCase cases[] = {
      {22, 302, 0, "DISTANZ"_cp}, {18, 138, 0, "POSITION"_cp}, {34, 242, 0, "ZOOM"_cp}, {26, 45, 0, "STATUS"_cp}};
  const std::uint8_t* font = platform::BuiltInFont();
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(Bytes(c.text));
    // Every glyph pixel of the shadow that the black text does not cover is light.
    for (std::size_t n = 0; n < c.text.size(); ++n)
      for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
          const int x = c.x + 8 * static_cast<int>(n) + b, y = c.y + r;
          const bool shadow = (font[8 * c.text[n] + r] & (0x80 >> b)) != 0;
          if (shadow && platform::GetPixelAbs(x + 1, y + 1) != 0) {
            EXPECT_EQ(platform::GetPixelAbs(x + 1, y + 1), 15);
          }
        }
  }
}

struct StatusLine {
  int y;
  std::uint8_t colour;
};
constexpr StatusLine kCounterLine{65, 0}, kBlueLine{78, 1}, kRedLine{91, 4}, kGreenLine{104, 7};

std::string StatusNumber(const StatusLine& line) { return ReadText(54, line.y, 5, line.colour); }

TEST_F(MainScreenTest, EmptyUniverseShowsZerosInTheFifthPlace) {
  for (const StatusLine& line : {kCounterLine, kBlueLine, kRedLine, kGreenLine}) {
    SCOPED_TRACE(line.y);
    EXPECT_EQ(StatusNumber(line), "    0");
  }
}

TEST_F(MainScreenTest, FullBlueUniverseFillsTheFiveCharacterField) {
  sim::universe.extents = {28, 28, 28};
  for (int x = 1; x <= 28; ++x)
    for (int y = 1; y <= 28; ++y)
      for (int z = 1; z <= 28; ++z) sim::universe.current[sim::SlotIndex(x, y, z)] = sim::Blue;
  screen::DrawStatusPanel();
  EXPECT_EQ(StatusNumber(kBlueLine), "21952");
  EXPECT_EQ(StatusNumber(kRedLine), "    0");
}

// Only the slots 1..extent of each axis are cells; the others are never counted.
TEST_F(MainScreenTest, CountsOnlyTheCellsInsideTheExtents) {
  sim::universe.extents = {10, 12, 15};
  auto put = [](int x, int y, int z, sim::CellState s) { sim::universe.current[sim::SlotIndex(x, y, z)] = s; };
  put(1, 1, 1, sim::Blue);
  put(10, 12, 15, sim::Blue);
  put(11, 1, 1, sim::Blue);  // beyond extent X
  put(0, 5, 5, sim::Blue);   // slot 0
  put(5, 13, 5, sim::Red);   // beyond extent Y
  put(5, 5, 16, sim::Red);   // beyond extent Z
  put(5, 5, 5, sim::Red);
  put(2, 3, 4, sim::Green);
  put(3, 3, 4, sim::Green);
  put(4, 3, 4, sim::Green);
  sim::generationCounter = -12;
  screen::DrawStatusPanel();
  EXPECT_EQ(StatusNumber(kCounterLine), "  -12");
  EXPECT_EQ(StatusNumber(kBlueLine), "    2");
  EXPECT_EQ(StatusNumber(kRedLine), "    1");
  EXPECT_EQ(StatusNumber(kGreenLine), "    3");
}

// The number column is cleared before the numbers are written, so a shorter number leaves no
// digits of the longer one behind.
TEST_F(MainScreenTest, RedrawClearsTheNumberColumn) {
  sim::generationCounter = 32767;
  screen::DrawStatusPanel();
  ASSERT_EQ(StatusNumber(kCounterLine), "32767");
  sim::generationCounter = 5;
  screen::DrawStatusPanel();
  EXPECT_EQ(StatusNumber(kCounterLine), "    5");
  EXPECT_EQ(platform::GetPixelAbs(51, 65), 14);
  EXPECT_EQ(platform::GetPixelAbs(93, 110), 14);
}

// A counter below -9999 has a sixth character, beyond the number column, over the right edges of
// the status box and the control panel, its last column on the view area. From -32768 upward,
// after each generation, the six cells from x 54 show exactly the new value: the first five read
// as text, and the sixth holds the pixels of its digit (or none) in colour 0 and everywhere else
// what the main screen shows there.
TEST_F(MainScreenTest, TheCounterBelowMinus9999LeavesNothingBehind) {
  const harness::Frame before = harness::Snapshot();
  const std::uint8_t* font = platform::BuiltInFont();
  const auto check = [&] {
    const int value = sim::generationCounter;
    std::string text = Bytes(ui::RightAligned(value, 5));
    text.resize(6, ' ');
    ASSERT_EQ(ReadText(54, 65, 5, 0), text.substr(0, 5)) << value;
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b) {
        const int x = 94 + b, y = 65 + r;
        const bool set = (font[8 * static_cast<std::uint8_t>(text[5]) + r] & (0x80 >> b)) != 0;
        ASSERT_EQ(platform::GetPixelAbs(x, y), set ? 0 : before[y * 640 + x]) << value << " at " << x << "," << y;
      }
  };
  sim::generationCounter = -32768;
  screen::DrawStatusPanel();
  check();
  while (sim::generationCounter < -9990 && !HasFatalFailure()) {
    sim::AdvanceGeneration();
    screen::DrawStatusPanel();
    check();
  }
  // "Datum auf Null setzen" after a six-character value, then one generation.
  sim::generationCounter = 0;
  screen::DrawStatusPanel();
  sim::AdvanceGeneration();
  screen::DrawStatusPanel();
  check();
  EXPECT_EQ(ReadText(54, 65, 5, 0), "    1");
}

// With "Vollbild" on the panel is left as it was; off, it shows the numbers of now.
TEST_F(MainScreenTest, UnlessFullScreenDrawsOnlyWithoutFullScreen) {
  for (const std::uint8_t fullScreen : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "full screen " << int(fullScreen));
    const harness::Frame before = harness::Snapshot();
    sim::universe.current[sim::SlotIndex(3, 3, 3)] = sim::Green;
    sim::generationCounter = 99;
    sim::runFlags.fullScreen = fullScreen;
    screen::DrawStatusPanelUnlessFullScreen();
    if (fullScreen) {
      EXPECT_TRUE(harness::SameFrame(before, harness::Snapshot()));
    } else {
      EXPECT_EQ(ReadText(54, 65, 5, 0), "   99");
      EXPECT_EQ(ReadText(54, 104, 5, 7), "    1");
    }
  }
}

struct ColourCase {
  std::uint8_t index, dacRegister, red, green, blue;
};

// The 16 colours as the user sees them: each index through its palette register and the DAC
// register it names, 6-bit levels widened to 8 bits.
TEST_F(MainScreenTest, PaletteShowsTheProgramsColours) {
  const ColourCase cases[] = {
      {0, 0, 0, 0, 0},      {1, 1, 0, 0, 30},     {2, 2, 0, 0, 40},     {3, 3, 0, 0, 50},
      {4, 4, 30, 0, 0},     {5, 5, 40, 0, 0},     {6, 20, 50, 0, 0},    {7, 7, 0, 30, 0},
      {8, 56, 0, 40, 0},    {9, 57, 0, 50, 0},    {10, 58, 0, 0, 35},   {11, 59, 35, 0, 0},
      {12, 60, 0, 35, 0},   {13, 61, 20, 20, 20}, {14, 62, 40, 40, 40}, {15, 63, 60, 60, 60},
  };
  auto widen = [](int level) { return static_cast<std::uint8_t>((level * 255 + 31) / 63); };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.index));
    EXPECT_EQ(platform::PaletteRegister(c.index), c.dacRegister);
    std::uint8_t r = 0, g = 0, b = 0;
    platform::DacRegister(c.dacRegister, r, g, b);
    EXPECT_EQ(r, c.red);
    EXPECT_EQ(g, c.green);
    EXPECT_EQ(b, c.blue);
    const platform::Rgb shown = platform::PresentedColour(c.index);
    EXPECT_EQ(shown.r, widen(c.red));
    EXPECT_EQ(shown.g, widen(c.green));
    EXPECT_EQ(shown.b, widen(c.blue));
  }
}

}  // namespace
