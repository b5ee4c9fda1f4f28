// The screen drawn smaller than itself, on numbers: every picture pixel is the rounded average
// of the screen area it covers.
#include "platform/sdl/detail/shrink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480;

std::vector<std::uint32_t> Shrunk(const std::vector<std::uint32_t>& screen, int w, int h) {
  platform::sdl::Shrink shrink;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0xDEADBEEF);
  shrink.Apply(screen.data(), w, h, out.data(), w);
  return out;
}

int Channel(std::uint32_t p, int c) { return static_cast<int>(p >> (16 - 8 * c) & 0xFF); }

TEST(Shrink, OneColourStaysExactlyThatColour) {
  const std::vector<std::uint32_t> screen(kW * kH, 0x55AAFF);
  for (auto [w, h] : {std::pair{533, 400}, {320, 240}, {639, 479}, {7, 5}, {1, 1}})
    for (std::uint32_t p : Shrunk(screen, w, h)) ASSERT_EQ(p, 0x55AAFFu) << w << " x " << h;
}

TEST(Shrink, HalfSizeIsTheRoundedMeanOfEachTwoByTwoBlock) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> screen(kW * kH);
  for (auto& p : screen) p = random() & 0xFFFFFF;
  const std::vector<std::uint32_t> out = Shrunk(screen, 320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) sum += Channel(screen[(2 * y + dy) * kW + 2 * x + dx], c);
        ASSERT_EQ(Channel(out[y * 320 + x], c), (sum + 2) / 4) << x << "," << y << " channel " << c;
      }
}

// No light is lost or made up, and no single pixel disappears, at sizes of every kind.
TEST(Shrink, KeepsTheLightOfEveryPixel) {
  std::mt19937 random(11);
  for (auto [w, h] : {std::pair{533, 400}, {601, 451}, {100, 75}, {7, 5}, {1, 1}}) {
    for (int trial = 0; trial < 20; ++trial) {
      const int px = static_cast<int>(random() % kW), py = static_cast<int>(random() % kH);
      std::vector<std::uint32_t> screen(kW * kH, 0);
      screen[py * kW + px] = 0xFF0000;
      const std::vector<std::uint32_t> out = Shrunk(screen, w, h);
      // The pixel's light, 255 over the screen's area, spread over picture pixels that each
      // stand for (640 * 480) / (w * h) of it; every share rounds by at most half a level.
      double light = 0;
      int lit = 0;
      for (std::uint32_t p : out) {
        light += Channel(p, 0);
        lit += Channel(p, 0) > 0;
        ASSERT_EQ(p & 0xFFFF, 0u);
      }
      const double expected = 255.0 * w * h / (kW * kH);
      EXPECT_NEAR(light, expected, 2.0) << w << " x " << h << " pixel " << px << "," << py;
      if (expected >= 2) {
        EXPECT_GE(lit, 1) << w << " x " << h << " pixel " << px << "," << py;
      }
    }
  }
}

TEST(Shrink, SizesOneAfterAnotherGiveWhatEachGivesAlone) {
  std::mt19937 random(3);
  std::vector<std::uint32_t> screen(kW * kH);
  for (auto& p : screen) p = random() & 0xFFFFFF;
  platform::sdl::Shrink reused;
  for (auto [w, h] : {std::pair{533, 400}, {100, 75}, {533, 400}, {639, 479}}) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    reused.Apply(screen.data(), w, h, out.data(), w);
    EXPECT_EQ(out, Shrunk(screen, w, h)) << w << " x " << h;
  }
}

}  // namespace
