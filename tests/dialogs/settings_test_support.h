// What the settings dialogs' suites share: a patterned screen with the model at its start-up
// state beneath the dialog, a dialog run with presses queued for it and a look at the screen
// once they are used up, and buttons stamped at the place the toolkit centres their labels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "harness/frame.h"
#include "harness/program_state.h"
#include "harness/stamps.h"
#include "platform/short_text.h"
#include "ui/rect.h"

namespace settings_test {

// A press of `buttons` at (x, y) as a user makes it, released in place.
struct Press {
  int x, y;
  int buttons = 1;
};

struct Outcome {
  int exitCode;
  bool returned;  // the dialog returned by itself
  bool looked;    // the look ran while the dialog stood
};

class DialogTest : public harness::ScreenTest {
 protected:
  // The model as start-up leaves it, a patterned screen, the pointer shown over the whole screen.
  void SetUp() override;

  // Queues the presses, then runs the dialog. Once they are used up `look` sees the dialog and
  // the press at `close` (its close button) is queued; with closeRequest set, the window's close
  // button is pressed instead.
  Outcome Run(const std::function<void()>& dialog, const std::vector<Press>& presses,
              const std::function<void()>& look, Press close, bool closeRequest = false);

  // The toolkit's placement of a centred label.
  static void StampButton(harness::Frame& f, ui::Rect r, const platform::ShortText& label, bool pressed);

  // The pointer is shown, free over the whole screen, and the whole screen is the view port.
  static void ExpectCallerStateBack();

  harness::Frame before_;
};

}  // namespace settings_test
