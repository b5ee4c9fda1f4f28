#include "platform/sdl/detail/pace_schedule.h"

#include <algorithm>
#include <array>

namespace platform::sdl {
namespace {

// Roughly doubling, so that a few presses go from a picture a frame to one every few seconds.
constexpr std::array<std::uint32_t, 10> kSteps = {0, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};

}  // namespace

std::uint32_t FasterPace(std::uint32_t paceMs) {
  std::uint32_t faster = 0;
  for (std::uint32_t s : kSteps)
    if (s < paceMs) faster = s;
  return faster;
}

std::uint32_t SlowerPace(std::uint32_t paceMs) {
  for (std::uint32_t s : kSteps)
    if (s > paceMs) return s;
  return paceMs;
}

std::string TitleForPace(std::uint32_t paceMs) {
  return paceMs == 0 ? "Vexa 3D - no pace" : "Vexa 3D - pace " + std::to_string(paceMs) + " ms";
}

void PaceSchedule::Begin(std::uint32_t steps, std::uint32_t paceMs, std::int64_t nowUs) {
  steps_ = steps;
  done_ = 0;
  startUs_ = nowUs;
  paceUs_ = std::int64_t{paceMs} * 1000;
}

std::int64_t PaceSchedule::DueUs() const {
  return startUs_ + paceUs_ * std::min(done_, steps_) / steps_;
}

std::int64_t PaceSchedule::AheadUs(std::int64_t nowUs) {
  if (!Paced()) return 0;
  const std::int64_t due = DueUs();
  if (nowUs - due > kLongestLagUs) startUs_ += nowUs - due - kLongestLagUs;
  return std::max<std::int64_t>(0, due - nowUs);
}

void PaceSchedule::ChangePace(std::uint32_t paceMs, std::int64_t nowUs) {
  if (!UnderWay()) return;
  paceUs_ = std::int64_t{paceMs} * 1000;
  startUs_ = nowUs - paceUs_ * std::min(done_, steps_) / steps_;
}

}  // namespace platform::sdl
