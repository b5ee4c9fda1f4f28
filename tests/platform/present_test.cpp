// The palette registers and the DAC act when a frame is presented, never on the framebuffer;
// the mode set puts them and the graphics controller back.
#include <vector>

#include "platform/graph.h"
#include "platform/mouse_driver.h"
#include "platform/present.h"
#include "platform/video.h"
#include "platform_fixture.h"

namespace {

using namespace platform;
using namespace platform_test;

// Checks how stored colour numbers become the colours of a presented frame: the number selects a
// palette register, that register selects a DAC register, and the DAC's 6-bit levels are scaled to
// 8 bits. The tests draw, change registers, and compare what RenderFrame writes with words packed
// as 0xRRGGBB, while GetPixelAbs confirms that the stored number stayed as it was. The graphics
// controller's registers and the mouse pointer are covered as well, since ResetScreenMode restores
// the first and RenderFrame can lay the second over the picture.
std::uint32_t Packed(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// Each call renders the whole screen again into a new vector, so the same pixel compared across
// two calls shows the effect of the register change between them.
std::vector<std::uint32_t> Rendered(bool withPointer = false) {
  std::vector<std::uint32_t> out(kScreenWidth * kScreenHeight);
  RenderFrame(out.data(), withPointer);
  return out;
}

class PresentTest : public ScreenTest {};

TEST_F(PresentTest, DefaultColoursAreTheSixteenColourModeOnes) {
  struct Case {
    std::uint8_t index, r, g, b;
  };
  // 85 and 170 are the 6-bit levels 21 and 42 scaled up: 42 * 255 / 63 = 170.
  const Case kCases[] = {
      {0, 0, 0, 0},        {1, 0, 0, 170},      {2, 0, 170, 0},     {3, 0, 170, 170},
      {4, 170, 0, 0},      {5, 170, 0, 170},    {6, 170, 85, 0},    {7, 170, 170, 170},
      {8, 85, 85, 85},     {9, 85, 85, 255},    {10, 85, 255, 85},  {11, 85, 255, 255},
      {12, 255, 85, 85},   {13, 255, 85, 255},  {14, 255, 255, 85}, {15, 255, 255, 255},
  };
  for (const Case& c : kCases) {
    // Colour n goes to column n of row 0, which is why the rendered frame is read at out[c.index]
    // below.
    PutPixelAbs(c.index, 0, c.index);
    const Rgb rgb = PresentedColour(c.index);
    EXPECT_EQ(rgb.r, c.r) << int(c.index);
    EXPECT_EQ(rgb.g, c.g) << int(c.index);
    EXPECT_EQ(rgb.b, c.b) << int(c.index);
  }
  std::vector<std::uint32_t> out = Rendered();
  for (const Case& c : kCases) EXPECT_EQ(out[c.index], Packed(c.r, c.g, c.b)) << int(c.index);
}

TEST_F(PresentTest, SetPaletteChangesWhatIsShownNotWhatIsStored) {
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, 9, 9);
  EXPECT_EQ(Rendered()[5 * kScreenWidth + 5], Packed(0, 0, 170));
  // Palette register 1 now points at DAC register 0, which is black; the DAC itself is unchanged,
  // so pointing back at 1 restores the blue.
  SetPalette(1, 0);
  EXPECT_EQ(Rendered()[5 * kScreenWidth + 5], Packed(0, 0, 0));
  EXPECT_EQ(GetPixelAbs(5, 5), 1);
  SetPalette(1, 1);
  EXPECT_EQ(Rendered()[5 * kScreenWidth + 5], Packed(0, 0, 170));
}

TEST_F(PresentTest, SetRGBPaletteSetsSixBitLevelsOfTheDacRegister) {
  SetFillStyle(SolidFill, 6);
  Bar(0, 0, 9, 9);
  // Colour 6 shows DAC register 20.
  SetRGBPalette(20, 63, 0, 32);
  // Levels are rounded to the nearest: 32 * 255 / 63 is about 129.5 and gives 130.
  EXPECT_EQ(Rendered()[0], Packed(255, 0, 130));
  std::uint8_t r, g, b;
  DacRegister(20, r, g, b);
  EXPECT_EQ(r, 63);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 32);
  // A register that no colour shows changes nothing until a palette register points at it.
  SetRGBPalette(200, 10, 20, 30);
  EXPECT_EQ(Rendered()[0], Packed(255, 0, 130));
  SetPalette(6, 63);
  // DAC register 63 still holds its default white here; its level is changed only afterwards.
  EXPECT_EQ(Rendered()[0], Packed(255, 255, 255));
  // Levels keep their low six bits.
  SetRGBPalette(63, 64 + 21, 0, 0);
  DacRegister(63, r, g, b);
  // 64 + 21 is 85, and 85 & 63 leaves 21.
  EXPECT_EQ(r, 21);
}

TEST_F(PresentTest, OutOfRangeRegistersAreRefused) {
  SetPalette(16, 1);
  EXPECT_EQ(GraphResult(), grError);
  SetPalette(2, 64);
  EXPECT_EQ(GraphResult(), grError);
  // A refused call leaves the register alone: it still holds its default 2, not 64 or a masked 0.
  EXPECT_EQ(PaletteRegister(2), 2);
  SetRGBPalette(256, 1, 1, 1);
  EXPECT_EQ(GraphResult(), grError);
  SetRGBPalette(-1, 1, 1, 1);
  EXPECT_EQ(GraphResult(), grError);
}

TEST_F(PresentTest, TheProgramPaletteAppearsAsSet) {
  // The program's own palette: DAC registers of the sixteen colours, 6-bit levels.
  constexpr std::int16_t kRegisters[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) SetRGBPalette(kRegisters[i], 0, 0, std::int16_t(i * 4));
  for (int i = 0; i < 16; ++i) {
    const Rgb c = PresentedColour(std::uint8_t(i));
    // Adding 31, just under half of 63, before the division rounds to the nearest. For i = 15 the
    // level is 60, and (15300 + 31) / 63 gives 243.
    EXPECT_EQ(c.b, (i * 4 * 255 + 31) / 63) << i;
    EXPECT_EQ(c.r, 0) << i;
  }
}

TEST_F(PresentTest, ResetScreenModeClearsTheScreenAndPutsBackPaletteAndRegisters) {
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 639, 479);
  SetPalette(3, 0);
  SetRGBPalette(7, 1, 2, 3);
  // Port 0x3CE selects a register and 0x3CF writes it, so registers 8 and 1 are both moved off
  // their defaults before the reset.
  PortOut(0x3CE, 8);
  PortOut(0x3CF, 0x0F);
  PortOut(0x3CE, 1);
  PortOut(0x3CF, 0x0F);
  ResetScreenMode();
  Frame f = Snapshot();
  EXPECT_EQ(std::count(f.begin(), f.end(), 0), static_cast<long>(f.size()));
  EXPECT_EQ(PaletteRegister(3), 3);
  EXPECT_EQ(PresentedColour(7).r, 170);
  // Register 8 comes back as all ones, not as zero like the other four.
  EXPECT_EQ(GraphicsControllerRegister(8), 0xFF);
  EXPECT_EQ(GraphicsControllerRegister(1), 0x00);
  EXPECT_EQ(GraphicsControllerRegister(5), 0x00);
  EXPECT_EQ(GraphicsControllerRegister(3), 0x00);
  EXPECT_EQ(GraphicsControllerRegister(0), 0x00);
}

TEST_F(PresentTest, GraphicsControllerTakesAnIndexThenData) {
  struct Write {
    std::uint8_t index, value;
  };
  // Every register gets a different value, so a write that reached the wrong one would not pass.
  for (const Write& w : {Write{8, 0x3C}, Write{5, 0x02}, Write{3, 0x18}, Write{0, 0x0C}, Write{1, 0x0F}}) {
    PortOut(0x3CE, w.index);
    PortOut(0x3CF, w.value);
    EXPECT_EQ(GraphicsControllerRegister(w.index), w.value);
  }
  // Other ports and indices past the controller's registers change nothing.
  PortOut(0x3C4, 2);
  PortOut(0x3C5, 0x55);
  PortOut(0x3CE, 20);
  PortOut(0x3CF, 0x77);
  EXPECT_EQ(GraphicsControllerRegister(8), 0x3C);
  EXPECT_EQ(GraphicsControllerRegister(5), 0x02);
  // The 0x77 sent to index 20 is dropped, and reading an index past the registers gives 0.
  EXPECT_EQ(GraphicsControllerRegister(20), 0);
}

TEST_F(PresentTest, ThePointerAppearsOnlyWhenShownAndAskedFor) {
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, 639, 479);
  MouseSetPosition(100, 100);  // the driver's arrow: hot spot at its tip, white edge there
  // One pixel right of the hot spot and one below it, inside the arrow.
  const std::size_t tip = 101 * kScreenWidth + 101;
  const std::uint32_t blue = Packed(0, 0, 170);
  EXPECT_EQ(Rendered(true)[tip], blue) << "hidden";
  MouseShowPointer();
  EXPECT_NE(Rendered(true)[tip], blue);
  // The show count alone is not enough: a shown pointer stays out of a frame rendered without it.
  EXPECT_EQ(Rendered(false)[tip], blue);
  EXPECT_EQ(GetPixelAbs(101, 101), 1) << "the pointer never enters the framebuffer";
}

}  // namespace
