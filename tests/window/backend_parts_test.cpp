#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/detail/keys.h"
#include "platform/sdl/detail/layout.h"
#include "platform/sdl/detail/tone.h"

namespace {

using platform::sdl::Rect;

// At 1300 x 1000 scale 2 fits, leaving margins of 20 / 2 = 10 and 40 / 2 = 20. An odd margin
// rounds down: (1279 - 640) / 2 gives 319. Even an empty window gets a 1 x 1 rectangle.
TEST(PresentationRect, WholeScalesCentredAndSmallerWindowsScaledDown) {
  struct Case {
    int w, h;
    Rect expected;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},     {1280, 960, {0, 0, 1280, 960}},  {1300, 1000, {10, 20, 1280, 960}},
      {1279, 959, {319, 239, 640, 480}}, {1920, 1080, {320, 60, 1280, 960}}, {1000, 500, {180, 10, 640, 480}},
      {2560, 1440, {320, 0, 1920, 1440}}, {320, 480, {0, 120, 320, 240}},  {640, 240, {160, 0, 320, 240}},
      {1, 1, {0, 0, 1, 1}},              {0, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    Rect r = platform::sdl::PresentationRect(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
  }
}

// At half size, window x 479 gives (479 - 160) * 640 / 320 = 638, so odd screen columns are not
// reached. Points in the margins clamp to the nearest edge.
TEST(WindowToScreen, MapsBackAndClampsOutsideThePicture) {
  struct Case {
    Rect picture;
    int wx, wy, sx, sy;
  } cases[] = {
      {{0, 0, 640, 480}, 0, 0, 0, 0},           {{0, 0, 640, 480}, 639, 479, 639, 479},
      {{0, 0, 1280, 960}, 401, 301, 200, 150},  {{0, 0, 1280, 960}, 1279, 959, 639, 479},
      {{180, 10, 640, 480}, 280, 60, 100, 50},  {{180, 10, 640, 480}, 179, 9, 0, 0},
      {{180, 10, 640, 480}, 5, -30, 0, 0},      {{180, 10, 640, 480}, 990, 499, 639, 479},
      {{160, 0, 320, 240}, 161, 1, 2, 2},       {{160, 0, 320, 240}, 479, 239, 638, 478},
      {{319, 239, 640, 480}, 318, 238, 0, 0},
  };
  for (const Case& c : cases) {
    // No expected coordinate is negative, so an output left unwritten fails.
    int x = -1, y = -1;
    platform::sdl::WindowToScreen(c.picture, c.wx, c.wy, x, y);
    EXPECT_EQ(x, c.sx) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.sy) << c.wx << "," << c.wy;
  }
}

// The tighter side decides: 3000 x 1000 has room for 4 widths but only 2 heights. 600 x 400 holds
// no whole picture and still gives 1.
TEST(InitialScale, LargestWholeMultipleThatFitsAtLeastOne) {
  EXPECT_EQ(platform::sdl::InitialScale(1440, 1080), 2);
  EXPECT_EQ(platform::sdl::InitialScale(3000, 1000), 2);
  EXPECT_EQ(platform::sdl::InitialScale(1919, 1439), 2);
  EXPECT_EQ(platform::sdl::InitialScale(1920, 1440), 3);
  EXPECT_EQ(platform::sdl::InitialScale(600, 400), 1);
}

// Extended keys give two bytes, 0 and then a scan code; plain letters and space give none here
// because they arrive as text.
TEST(DosKeyCodes, KeysWithoutTextGiveDosCodes) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    std::vector<int> codes;
  } cases[] = {
      {SDLK_BACKSPACE, 0, {8}},       {SDLK_RETURN, 0, {13}},        {SDLK_KP_ENTER, 0, {13}},
      {SDLK_ESCAPE, 0, {27}},         {SDLK_TAB, 0, {9}},            {SDLK_UP, 0, {0, 72}},
      {SDLK_DOWN, 0, {0, 80}},        {SDLK_LEFT, 0, {0, 75}},       {SDLK_RIGHT, 0, {0, 77}},
      {SDLK_HOME, 0, {0, 71}},        {SDLK_END, 0, {0, 79}},        {SDLK_PAGEUP, 0, {0, 73}},
      {SDLK_PAGEDOWN, 0, {0, 81}},    {SDLK_INSERT, 0, {0, 82}},     {SDLK_DELETE, 0, {0, 83}},
      {SDLK_F1, 0, {0, 59}},          {SDLK_F10, 0, {0, 68}},        {SDLK_F12, 0, {0, 134}},
      {SDLK_c, KMOD_LCTRL, {3}},      {SDLK_z, KMOD_RCTRL, {26}},    {SDLK_c, KMOD_LCTRL | KMOD_LALT, {}},
      {SDLK_a, 0, {}},                {SDLK_LSHIFT, KMOD_LSHIFT, {}}, {SDLK_SPACE, 0, {}},
  };
  for (const Case& c : cases) {
    std::uint8_t out[2] = {0xEE, 0xEE};
    std::size_t n = platform::sdl::DosKeyCodes(c.key, c.mod, out);
    // Only the n bytes reported are compared, so n must not exceed the two bytes of out.
    std::vector<int> got(out, out + n);
    EXPECT_EQ(got, c.codes) << SDL_GetKeyName(c.key);
  }
}

TEST(DosTextCodes, TypedTextInCodePage437) {
  struct Case {
    const char* utf8;
    std::vector<int> codes;
  } cases[] = {
      {"a", {'a'}},
      {"Grüße", {'G', 'r', 0x81, 0xE1, 'e'}},
      {"Ä½", {0x8E, 0xAB}},
      {"€x", {'x'}},         // no euro sign in the code page
      {"\t\x7f", {}},        // control characters come as keys, not as text
      {"\xC3", {}},          // a cut sequence
  };
  for (const Case& c : cases) {
    std::uint8_t out[32];
    std::size_t n = platform::sdl::DosTextCodes(c.utf8, out, sizeof out);
    EXPECT_EQ(std::vector<int>(out, out + n), c.codes) << c.utf8;
  }
  // Three characters into room for two: the result counts what was stored, not what was needed.
  std::uint8_t two[2];
  EXPECT_EQ(platform::sdl::DosTextCodes("abc", two, 2), 2u);
}

std::vector<std::int16_t> Wave(std::uint32_t hz, int rate, int count, double& phase) {
  // The non-zero fill exposes samples that SquareWave leaves unwritten, above all where silence is
  // expected.
  std::vector<std::int16_t> s(static_cast<std::size_t>(count), 12345);
  platform::sdl::SquareWave(s.data(), count, hz, rate, phase);
  return s;
}

TEST(SquareWave, HighForHalfOfEachPeriod) {
  double phase = 0;
  std::vector<std::int16_t> s = Wave(441, 44100, 300, phase);  // 100 samples a period
  for (int i = 0; i < 300; ++i) EXPECT_EQ(s[i] > 0, i % 100 < 50) << i;
  for (int i = 1; i < 300; ++i) EXPECT_EQ(std::abs(s[i]), std::abs(s[0])) << i;
  EXPECT_GT(s[0], 0);
}

TEST(SquareWave, FrequencyCountsOverOneSecond) {
  for (std::uint32_t hz : {37u, 440u, 1000u, 2500u, 8000u}) {
    double phase = 0;
    std::vector<std::int16_t> s = Wave(hz, 48000, 48000, phase);
    int rises = 0;
    // The wave starts high, so its first period has no rise: 37 Hz can count 36, hence the
    // tolerance of 1.
    for (int i = 1; i < 48000; ++i) rises += s[i - 1] < 0 && s[i] > 0;
    EXPECT_NEAR(rises, static_cast<int>(hz), 1) << hz;
  }
}

// A period is 44100 / 700 = 63 samples, so the cut at 333 falls 18 samples into one; restarting
// the phase there would show.
TEST(SquareWave, CarriesOnAcrossBuffers) {
  double whole = 0, parts = 0;
  std::vector<std::int16_t> one = Wave(700, 44100, 1000, whole);
  std::vector<std::int16_t> a = Wave(700, 44100, 333, parts);
  std::vector<std::int16_t> b = Wave(700, 44100, 667, parts);
  a.insert(a.end(), b.begin(), b.end());
  EXPECT_EQ(a, one);
}

TEST(SquareWave, SilentWhenOffOrBeyondTheSampleRate) {
  struct Case {
    std::uint32_t hz;
    int rate;
  } cases[] = {{0, 44100}, {22050, 44100}, {30000, 44100}, {440, 0}};
  for (const Case& c : cases) {
    // A phase in mid-period shows that silence also resets it to 0. Half the sample rate, 22050,
    // already counts as too high.
    double phase = 0.3;
    std::vector<std::int16_t> s = Wave(c.hz, c.rate, 64, phase);
    EXPECT_EQ(s, std::vector<std::int16_t>(64, 0)) << c.hz << " Hz at " << c.rate;
    EXPECT_EQ(phase, 0);
  }
}

}  // namespace
