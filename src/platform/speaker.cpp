// The speaker: the backend makes the tone and the wait, the log keeps what was asked for.
#include "platform/speaker.h"

#include "platform/backend.h"

namespace platform {

namespace {
std::vector<SpeakerEvent> speakerLog;
}  // namespace

void Sound(std::uint16_t hertz) {
  speakerLog.push_back({SpeakerEvent::ToneOn, hertz});
  backend::ToneOn(hertz);
}

void NoSound() {
  speakerLog.push_back({SpeakerEvent::ToneOff, 0});
  backend::ToneOff();
}

void Delay(std::uint16_t milliseconds) {
  speakerLog.push_back({SpeakerEvent::Wait, milliseconds});
  backend::Wait(milliseconds);
}

const std::vector<SpeakerEvent>& SpeakerLog() { return speakerLog; }
void ClearSpeakerLog() { speakerLog.clear(); }

}  // namespace platform
