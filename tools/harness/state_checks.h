// Checks of the program's state that many suites make after a screen has closed: where the
// pointer may go, which view port is selected, and whether the view settings are as they were.
// A failed check names what differs.
#pragma once

#include <gtest/gtest.h>

#include "ui/rect.h"
#include "view/view_settings.h"

namespace harness {

// The mouse driver's range and the view port's absolute corners.
ui::Rect PointerRange();
ui::Rect ViewPort();
inline constexpr ui::Rect kWholeScreen{0, 0, 639, 479};

::testing::AssertionResult SameRect(ui::Rect expected, ui::Rect actual);
// Every field of the settings.
::testing::AssertionResult SameViewSettings(const view::ViewSettings& expected, const view::ViewSettings& actual);

}  // namespace harness
