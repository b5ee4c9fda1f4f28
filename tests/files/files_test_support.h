// Shared by the file tests: the harness's screen fixture with the model's defaults and a fresh
// current directory, and the notice boxes the file functions show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/frame.h"
#include "harness/poll_steps.h"
#include "harness/program_state.h"
#include "platform/short_text.h"
#include "sim/model.h"
#include "harness/temp_dir.h"
#include "ui/mouse.h"
#include "view/view_settings.h"

namespace files_test {

// A notice or question box with this title and text: both centred on x = 320, the title in
// colour 6 at y = 208, the text in colour 15 at y = 233, in a frame recorded since
// harness::RecordFrames() or on the screen as it is now (a box that does not wait is left
// standing).
inline bool BoxShown(const platform::ShortText& title, const platform::ShortText& text) {
  std::vector<harness::Frame> all = harness::RecordedFrames();
  all.push_back(harness::Snapshot());
  for (const harness::Frame& f : all)
    if (harness::TextAt(f, 320 - 4 * static_cast<int>(title.size()), 208, title, 6) &&
        harness::TextAt(f, 320 - 4 * static_cast<int>(text.size()), 233, text, 15))
      return true;
  return false;
}

// A fresh headless machine with the screen open, the font captured, the mouse set up and the
// model at its start-up defaults, working in a fresh current directory.
class FilesTest : public harness::ScreenTest {
 protected:
  void SetUp() override {
    harness::ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ui::SetupMouse();
    sim::SetStartupDefaults();
    sim::ClearUniverse();
    view::ComputeViewTransform();
    dir_ = std::make_unique<harness::TempDir>();
  }
  void TearDown() override {
    harness::ScreenTest::TearDown();
    dir_.reset();
  }
  std::string Path(const std::string& relative) const { return dir_->Path(relative); }
  const harness::TempDir& Dir() const { return *dir_; }

 private:
  std::unique_ptr<harness::TempDir> dir_;
};

}  // namespace files_test
