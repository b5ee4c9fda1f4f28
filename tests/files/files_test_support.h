// Shared by the file tests: a headless screen as after start-up, the model's defaults, a fresh
// current directory, and reading texts and boxes back from the framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "harness/headless_screen.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "platform/short_text.h"
#include "platform/video.h"
#include "sim/model.h"
#include "temp_dir.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "view/view_settings.h"

namespace files_test {

using Frame = std::vector<std::uint8_t>;

inline Frame CopyScreen() {
  const std::uint8_t* p = platform::ScreenPixels();
  return Frame(p, p + platform::kScreenWidth * platform::kScreenHeight);
}

// Whether glyph c of the built-in font stands at (x, y) in colour: its set pixels in that colour
// and its clear pixels in any other.
inline bool GlyphAt(const Frame& f, int x, int y, std::uint8_t c, std::uint8_t colour) {
  const std::uint8_t* font = platform::BuiltInFont();
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 8; ++k) {
      int px = x + k, py = y + r;
      if (px < 0 || py < 0 || px >= platform::kScreenWidth || py >= platform::kScreenHeight) return false;
      bool set = font[8 * c + r] & (0x80 >> k);
      bool painted = f[static_cast<std::size_t>(py * platform::kScreenWidth + px)] == colour;
      if (set != painted) return false;
    }
  return true;
}

inline bool TextAt(const Frame& f, int x, int y, const platform::ShortText& t, std::uint8_t colour) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!GlyphAt(f, x + 8 * static_cast<int>(i), y, t[i], colour)) return false;
  return true;
}

// Whether the text stands anywhere on the frame in colour (for boxes whose place the toolkit
// computes).
inline bool TextAnywhere(const Frame& f, const platform::ShortText& t, std::uint8_t colour) {
  for (int y = 0; y + 8 <= platform::kScreenHeight; ++y)
    for (int x = 0; x + 8 * static_cast<int>(t.size()) <= platform::kScreenWidth; ++x)
      if (TextAt(f, x, y, t, colour)) return true;
  return false;
}

inline std::uint8_t PixelAt(int x, int y) { return platform::GetPixelAbs(x, y); }

// Records the frame at every poll whose screen differs from the last one recorded.
struct FrameLog {
  static inline std::vector<Frame> frames;
  static inline std::uint64_t lastChange = ~std::uint64_t{0};
  static void Hook() {
    if (platform::ScreenChangeCount() == lastChange) return;
    lastChange = platform::ScreenChangeCount();
    frames.push_back(CopyScreen());
  }
  static void Start() {
    frames.clear();
    lastChange = ~std::uint64_t{0};
    platform::headless::SetPollHook(&Hook);
  }
  static bool Shown(const platform::ShortText& t, std::uint8_t colour) {
    for (const Frame& f : frames)
      if (TextAnywhere(f, t, colour)) return true;
    return false;
  }
  // A notice or question box with this title and text: both centred on x = 320, the title in
  // colour 6 at y = 208, the text in colour 15 at y = 233.
  // The screen as it is now counts too: a box that does not wait is left standing.
  static bool BoxShown(const platform::ShortText& title, const platform::ShortText& text) {
    std::vector<Frame> all = frames;
    all.push_back(CopyScreen());
    for (const Frame& f : all)
      if (TextAt(f, 320 - 4 * static_cast<int>(title.size()), 208, title, 6) &&
          TextAt(f, 320 - 4 * static_cast<int>(text.size()), 233, text, 15))
        return true;
    return false;
  }
};

// A fresh headless machine with the screen open, the font captured, the mouse set up and the
// model at its start-up defaults, working in a fresh current directory.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness::OpenHeadlessScreen(font_));
    platform::headless::SetPollBudget(200000);
    ui::SetupMouse();
    sim::SetStartupDefaults();
    sim::ClearUniverse();
    view::viewSettings = view::kInitialViewSettings;
    view::ComputeViewTransform();
    dir_ = std::make_unique<TempDir>();
  }
  void TearDown() override {
    platform::headless::SetPollHook(nullptr);
    platform::headless::Reset();
    dir_.reset();
  }
  std::string Path(const std::string& relative) const { return dir_->Path(relative); }
  const TempDir& Dir() const { return *dir_; }

 private:
  ui::ScreenFont font_{};
  std::unique_ptr<TempDir> dir_;
};

// Where the driver has the pointer now; valid once the queued mouse states are used up.
inline std::pair<int, int> PointerPosition() {
  std::int16_t x = 0, y = 0, b = 0;
  platform::MouseGetState(x, y, b);
  return {x, y};
}

}  // namespace files_test
