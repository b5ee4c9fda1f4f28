// The speaker as a square wave through the sound card. Opened at the first tone and left open until
// the program ends; without a sound device the program stays silent and works on.
#pragma once

#include <cstdint>

namespace platform::sdl {

// One stretch of the speaker's wave: a square wave of `hertz` at `sampleRate`, high for the
// first half of each period; phase (0 <= phase < 1, in periods) carries on across calls.
// Silence for 0 Hz and for tones the sample rate cannot carry.
void SquareWave(std::int16_t* samples, int count, std::uint32_t hertz, int sampleRate, double& phase);

void StartTone(std::uint16_t hertz);
void StopTone();

}  // namespace platform::sdl
