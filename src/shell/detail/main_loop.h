// The main loop: polls the mouse, lets every control of the main screen track a press and
// carries out the action of the one that was clicked, until the quit is confirmed.
#pragma once

#include <cstdint>

#include "platform/short_text.h"

namespace shell {

void RunMainLoop();

// The OPTIONEN entries 1..3 with their tails rewritten from the display options, as the menu
// shows them.
platform::ShortText GridEntry();
platform::ShortText FramesEntry();
platform::ShortText UniverseEntry();

}  // namespace shell
