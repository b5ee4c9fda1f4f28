// The speaker as a square wave through the sound card. Opened at the first tone; without a
// sound device the program stays silent and works on.
#pragma once

#include <cstdint>

namespace platform::sdl {

void StartTone(std::uint16_t hertz);
void StopTone();
void CloseTone();

}  // namespace platform::sdl
