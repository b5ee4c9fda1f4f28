#include "platform/sdl/detail/tone.h"

#include <SDL.h>

#include <atomic>

namespace platform::sdl {
namespace {

// Quiet enough not to startle: about a sixth of full scale.
constexpr std::int16_t kAmplitude = 5000;

// Written by the program and read by the callback; relaxed order is enough, as no other data
// depends on it.
std::atomic<std::uint32_t> toneHertz{0};
SDL_AudioDeviceID device = 0;
bool openFailed = false;
int sampleRate = 44100;
double phase = 0;  // in periods, audio thread only

void FillSquareWave(void*, Uint8* stream, int length) {
  SquareWave(reinterpret_cast<std::int16_t*>(stream), length / static_cast<int>(sizeof(std::int16_t)),
             toneHertz.load(std::memory_order_relaxed), sampleRate, phase);
}

}  // namespace

void SquareWave(std::int16_t* samples, int count, std::uint32_t hertz, int rate, double& phase) {
  if (hertz == 0 || rate <= 0 || hertz >= static_cast<std::uint32_t>(rate / 2)) {
    for (int i = 0; i < count; ++i) samples[i] = 0;
    // The next tone then starts at the beginning of its high half.
    phase = 0;
    return;
  }
  double step = static_cast<double>(hertz) / rate;
  for (int i = 0; i < count; ++i) {
    samples[i] = phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    phase += step;
    // The step is below 0.5 here, so one subtraction brings the phase back under 1.
    if (phase >= 1) phase -= 1;
  }
}

namespace {

bool Open() {
  if (device != 0) return true;
  // A failed open is remembered, so later tones do not try again.
  if (openFailed) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    openFailed = true;
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms, so short beeps start and stop in time
  want.callback = FillSquareWave;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openFailed = true;
    return false;
  }
  // The device opens paused, so the rate is set before the callback first reads it.
  sampleRate = have.freq;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

}  // namespace

void StartTone(std::uint16_t hertz) {
  toneHertz.store(hertz, std::memory_order_relaxed);
  Open();
}

void StopTone() { toneHertz.store(0, std::memory_order_relaxed); }

}  // namespace platform::sdl
