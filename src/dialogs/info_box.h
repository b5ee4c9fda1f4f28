// The information box: names the program and its version, and closes with "Ok". It changes no
// state.
#pragma once

#include "ui/rect.h"

namespace dialogs {

// The box fills `box`; the main loop gives it (200, 160)-(440, 320). Called with the pointer
// shown; returns with the pointer shown and free over the whole screen.
void ShowInfoBox(ui::Rect box);

}  // namespace dialogs
