// Image blocks: a saved rectangle comes back exactly, in every put mode, clipped like any
// other drawing, and the block is never written past its size.
#include <algorithm>
#include <random>
#include <vector>

#include "platform/graph.h"
#include "platform_fixture.h"

namespace {

using namespace platform;
using namespace platform_test;

// Copies rectangles from the screen into memory blocks with GetImage, puts them back with
// PutImage, and compares the result with a frame taken earlier or with a pixel rule. ImageSize
// comes first, because it gives the number of bytes the caller must provide before GetImage
// writes. The helpers supply a picture with enough variety to reveal misplaced pixels, and a
// buffer with a marked tail that shows writing past that size. Block and put positions are
// relative to the view port, whereas the checks read absolute pixels.
class ImageTest : public ScreenTest {
 protected:
  // A busy picture: random pixels with lines, a polygon and text over them.
  void DrawBusyPicture() {
    // The fixed seed gives the same picture on every call and every run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) PutPixelAbs(x, y, static_cast<std::uint8_t>(rng() & 15));
    SetColor(14);
    Line(0, 0, 639, 479);
    SetFillStyle(SolidFill, 2);
    // The first corner is repeated as the fifth point to close the outline.
    const PointType face[] = {{60, 50}, {120, 40}, {140, 110}, {70, 120}, {60, 50}};
    FillPoly(5, face);
    OutTextXY(40, 60, "Bild laden..."_cp);
  }

  // A block of ImageSize bytes followed by guard bytes that must stay untouched.
  static constexpr std::uint8_t kGuard = 0xA5;
  // The whole buffer, not just its tail, starts as guard bytes; GetImage overwrites the first size
  // bytes, and GuardIntact looks only at the 64 after them.
  static std::vector<std::uint8_t> GuardedBlock(std::uint32_t size) {
    return std::vector<std::uint8_t>(size + 64, kGuard);
  }
  static bool GuardIntact(const std::vector<std::uint8_t>& block, std::uint32_t size) {
    return std::all_of(block.begin() + size, block.end(), [](std::uint8_t b) { return b == kGuard; });
  }
};

TEST_F(ImageTest, RoundTripRestoresTheRectangleExactly) {
  struct Rect {
    std::int16_t x1, y1, x2, y2;
  };
  // The rectangles cover an inner area, the full width, a strip down to the bottom edge, a single
  // pixel and the bottom right corner.
  for (const Rect& r : {Rect{37, 41, 180, 133}, Rect{0, 0, 639, 30}, Rect{0, 31, 100, 479}, Rect{5, 5, 5, 5},
                        Rect{589, 439, 639, 479}}) {
    DrawBusyPicture();
    Frame before = Snapshot();
    const std::uint32_t size = ImageSize(r.x1, r.y1, r.x2, r.y2);
    std::vector<std::uint8_t> block = GuardedBlock(size);
    GetImage(r.x1, r.y1, r.x2, r.y2, block.data());
    EXPECT_TRUE(GuardIntact(block, size));
    // The area is painted over before the put, otherwise a PutImage that did nothing would pass.
    SetFillStyle(SolidFill, 9);
    Bar(r.x1, r.y1, r.x2, r.y2);
    PutImage(r.x1, r.y1, block.data(), NormalPut);
    EXPECT_TRUE(SameFrame(before, Snapshot())) << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2;
  }
}

TEST_F(ImageTest, BlocksAreTakenAndPutRelativeToTheViewPort) {
  DrawBusyPicture();
  Frame before = Snapshot();
  SetViewPort(101, 31, 639, 479, ClipOn);
  const std::uint32_t size = ImageSize(10, 10, 59, 39);
  std::vector<std::uint8_t> block = GuardedBlock(size);
  GetImage(10, 10, 59, 39, block.data());
  PutImage(200, 300, block.data(), NormalPut);
  // With the origin at (101, 31), the block is taken from (111, 41) and put at (301, 331).
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x)
      ASSERT_EQ(GetPixelAbs(301 + x, 331 + y), At(before, 111 + x, 41 + y)) << x << "," << y;
  EXPECT_TRUE(GuardIntact(block, size));
}

TEST_F(ImageTest, CornersMayBeGivenInEitherOrder) {
  DrawBusyPicture();
  const std::uint32_t size = ImageSize(80, 90, 20, 30);
  // The size is the same for both orders, so one size serves both buffers.
  EXPECT_EQ(size, ImageSize(20, 30, 80, 90));
  std::vector<std::uint8_t> a = GuardedBlock(size), b = GuardedBlock(size);
  GetImage(80, 90, 20, 30, a.data());
  GetImage(20, 30, 80, 90, b.data());
  // Equal blocks mean that pixels are stored from the top left corner whichever corner is named
  // first.
  EXPECT_EQ(a, b);
}

// Every combination of a block pixel s and a screen pixel d.
TEST_F(ImageTest, PutModesCombineBlockAndScreenPixels) {
  struct Mode {
    std::uint16_t mode;
    const char* name;
    std::uint8_t (*expect)(std::uint8_t s, std::uint8_t d);
  };
  // Each function states the expected pixel. For s = 12 and d = 10, xor gives 6, or gives 14 and
  // and gives 8. The complement is masked to four bits, so s = 5 gives 10.
  const Mode kModes[] = {
      {NormalPut, "copy", [](std::uint8_t s, std::uint8_t) { return s; }},
      {XORPut, "xor", [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s ^ d); }},
      {OrPut, "or", [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s | d); }},
      {AndPut, "and", [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s & d); }},
      {NotPut, "not", [](std::uint8_t s, std::uint8_t) { return std::uint8_t(~s & 15); }},
  };
  for (const Mode& m : kModes) {
    ClearScreen();
    // Two patches of 16 by 16 are laid out so that putting the first over the second makes each
    // pair of s and d meet at exactly one pixel.
    for (int s = 0; s < 16; ++s)
      for (int d = 0; d < 16; ++d) {
        PutPixelAbs(s, d, static_cast<std::uint8_t>(s));        // the source block: column = s
        PutPixelAbs(100 + s, d, static_cast<std::uint8_t>(d));  // the screen: row = d
      }
    const std::uint32_t size = ImageSize(0, 0, 15, 15);
    std::vector<std::uint8_t> block = GuardedBlock(size);
    GetImage(0, 0, 15, 15, block.data());
    PutImage(100, 0, block.data(), m.mode);
    for (int s = 0; s < 16; ++s)
      for (int d = 0; d < 16; ++d)
        ASSERT_EQ(GetPixelAbs(100 + s, d), m.expect(std::uint8_t(s), std::uint8_t(d)))
            << m.name << " s=" << s << " d=" << d;
  }
}

TEST_F(ImageTest, XorPutTwiceRestoresTheScreen) {
  DrawBusyPicture();
  Frame before = Snapshot();
  std::vector<std::uint8_t> block = GuardedBlock(ImageSize(0, 0, 99, 99));
  GetImage(0, 0, 99, 99, block.data());
  // Applying the same block twice cancels out, since s ^ d ^ s is d again.
  PutImage(250, 200, block.data(), XORPut);
  PutImage(250, 200, block.data(), XORPut);
  EXPECT_TRUE(SameFrame(before, Snapshot()));
}

TEST_F(ImageTest, PutImageIsClippedToTheScreenAndTheViewPort) {
  DrawBusyPicture();
  std::vector<std::uint8_t> block = GuardedBlock(ImageSize(0, 0, 49, 49));
  GetImage(0, 0, 49, 49, block.data());
  // The frame is kept before the cases clear the screen. As the block was taken at (0, 0), its
  // pixel (x, y) is also the frame's.
  Frame source = Snapshot();

  struct Case {
    ViewPortType vp;
    std::int16_t x, y;
  };
  for (const Case& c : {Case{{0, 0, 639, 479, true}, 610, 460}, Case{{0, 0, 639, 479, true}, -20, -30},
                        Case{{200, 200, 229, 219, true}, -10, -10}, Case{{200, 200, 229, 219, false}, -10, -10},
                        Case{{0, 0, 639, 479, true}, 700, 10}}) {
    ClearScreen();
    SetViewPort(c.vp.x1, c.vp.y1, c.vp.x2, c.vp.y2, c.vp.clip);
    PutImage(c.x, c.y, block.data(), NormalPut);
    // The visible area is the view port with clipping on and the whole screen with it off.
    const int cx1 = c.vp.clip ? c.vp.x1 : 0, cy1 = c.vp.clip ? c.vp.y1 : 0;
    const int cx2 = c.vp.clip ? c.vp.x2 : 639, cy2 = c.vp.clip ? c.vp.y2 : 479;
    // The origin shifts the block whether or not clipping is on. With the view port at 200 and x =
    // -10 it covers columns 190 to 239, of which clipping leaves 200 to 229.
    const int ax = c.vp.x1 + c.x, ay = c.vp.y1 + c.y;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool inBlock = x >= ax && x < ax + 50 && y >= ay && y < ay + 50;
        const bool inClip = x >= cx1 && x <= cx2 && y >= cy1 && y <= cy2;
        // The source is read only for pixels within the block, which keeps its coordinates between
        // 0 and 49.
        const std::uint8_t expected = inBlock && inClip ? At(source, x - ax, y - ay) : 0;
        ASSERT_EQ(GetPixelAbs(x, y), expected) << "put at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
  }
}

// The widest rectangle the coordinates allow has no block: ImageSize says 0 and GetImage
// writes nothing, so a block allocated by that size is never overrun.
TEST_F(ImageTest, RectangleTooWideForABlockIsRefused) {
  // From -32768 to 32767 is 65536 pixels, one more than the widest block accepted.
  EXPECT_EQ(ImageSize(-32768, 0, 32767, 0), 0u);
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_EQ(ImageSize(0, 32767, 0, -32768), 0u);
  EXPECT_EQ(GraphResult(), grError);
  // A size of 0 leaves nothing but guard bytes, so even a header written by GetImage would be
  // noticed.
  std::vector<std::uint8_t> block = GuardedBlock(0);
  GetImage(-32768, 0, 32767, 0, block.data());
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_TRUE(GuardIntact(block, 0));
  // One pixel narrower still has its block.
  EXPECT_EQ(ImageSize(-32767, 0, 32767, 0), 4u + 65535u);
  EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(ImageTest, PixelsOffTheScreenReadAsBlack) {
  SetFillStyle(SolidFill, 6);
  Bar(0, 0, 639, 479);
  SetViewPort(0, 0, 639, 479, ClipOff);
  // The block is 20 by 20, but the screen ends at 639 and 479, so only its first 10 columns and
  // rows hold the bar's colour.
  const std::uint32_t size = ImageSize(630, 470, 649, 489);
  std::vector<std::uint8_t> block = GuardedBlock(size);
  GetImage(630, 470, 649, 489, block.data());
  EXPECT_TRUE(GuardIntact(block, size));
  ClearScreen();
  PutImage(0, 0, block.data(), NormalPut);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(GetPixelAbs(x, y), x < 10 && y < 10 ? 6 : 0) << x << "," << y;
}

}  // namespace
