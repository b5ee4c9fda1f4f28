// The PC speaker and the delay: a tone is started, the program waits, the tone is stopped.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

void Sound(std::uint16_t hertz);
void NoSound();
void Delay(std::uint16_t milliseconds);

// Everything the speaker was told, in order, so tests can read a beep.
struct SpeakerEvent {
  enum Kind { ToneOn, ToneOff, Wait } kind;
  std::uint16_t value;  // hertz for ToneOn, milliseconds for Wait
};
const std::vector<SpeakerEvent>& SpeakerLog();
void ClearSpeakerLog();

}  // namespace platform
