// When each step of a paced piece of work is due, and the steps of the pace the keys choose.
// Free of SDL: fed with the clock in microseconds.
#pragma once

#include <cstdint>
#include <string>

namespace platform::sdl {

// The keys' steps, in milliseconds: the next faster one (down to 0, no pace) and the next slower
// one (up to 5 s; a slower pace of the command line stays as it is).
std::uint32_t FasterPace(std::uint32_t paceMs);
std::uint32_t SlowerPace(std::uint32_t paceMs);

// The window's title, which tells the pace.
std::string TitleForPace(std::uint32_t paceMs);

class PaceSchedule {
 public:
  // Work of `steps` steps begins at nowUs, to take at least paceMs in all (0: no pace).
  void Begin(std::uint32_t steps, std::uint32_t paceMs, std::int64_t nowUs);
  void End() { steps_ = 0; }
  bool UnderWay() const { return steps_ != 0; }
  // Whether steps are waited for: work under way at a pace.
  bool Paced() const { return steps_ != 0 && paceUs_ != 0; }
  // One more step is done.
  void Step() { ++done_; }
  bool AllStepsDone() const { return done_ >= steps_; }
  // How long the steps done so far are ahead of their schedule at nowUs, 0 when they are not.
  // The work never lags more than kLongestLagUs: time it lost (a notice held, the machine busy
  // elsewhere) is not made up by rushing the steps after it.
  std::int64_t AheadUs(std::int64_t nowUs);
  // From nowUs on, the steps still to come take the new pace.
  void ChangePace(std::uint32_t paceMs, std::int64_t nowUs);

  static constexpr std::int64_t kLongestLagUs = 20000;

 private:
  std::int64_t DueUs() const;

  std::uint32_t steps_ = 0, done_ = 0;
  std::int64_t startUs_ = 0, paceUs_ = 0;
};

}  // namespace platform::sdl
