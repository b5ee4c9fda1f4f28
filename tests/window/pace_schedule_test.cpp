// The pace on numbers: the steps the keys go through, the title that tells the pace, and when
// each step of a paced piece of work is due.
#include "platform/sdl/detail/pace_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::sdl::PaceSchedule;

TEST(PaceSteps, GoThroughTheStepsAndKeepAPaceBeyondThem) {
  struct Case {
    std::uint32_t pace, faster, slower;
  } cases[] = {
      {0, 0, 10},       {10, 0, 20},       {20, 10, 50},       {500, 200, 1000}, {2000, 1000, 5000},
      {5000, 2000, 5000}, {300, 200, 500}, {1, 0, 10},        {8000, 5000, 8000}, {60000, 5000, 60000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::FasterPace(c.pace), c.faster) << c.pace;
    EXPECT_EQ(platform::sdl::SlowerPace(c.pace), c.slower) << c.pace;
  }
}

TEST(PaceTitle, NamesThePaceOrItsAbsence) {
  EXPECT_EQ(platform::sdl::TitleForPace(0), "Vexa 3D - no pace");
  EXPECT_EQ(platform::sdl::TitleForPace(500), "Vexa 3D - pace 500 ms");
  EXPECT_EQ(platform::sdl::TitleForPace(60000), "Vexa 3D - pace 60000 ms");
}

// What the schedule is told, and at each `ahead`, how far the steps done are ahead of it.
struct Event {
  enum Kind { kSteps, kChangePace, kAhead } kind;
  std::int64_t atUs;
  std::int64_t value;  // steps done, the new pace in ms, or the expected lead in microseconds
};

struct ScheduleCase {
  const char* name;
  std::uint32_t steps, paceMs;
  std::vector<Event> events;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class Schedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, DueTimesFollowThePace) {
  const ScheduleCase& c = GetParam();
  PaceSchedule schedule;
  schedule.Begin(c.steps, c.paceMs, 0);
  int i = 0;
  for (const Event& e : c.events) {
    SCOPED_TRACE("event " + std::to_string(i++));
    switch (e.kind) {
      case Event::kSteps:
        for (std::int64_t n = 0; n < e.value; ++n) schedule.Step();
        break;
      case Event::kChangePace:
        schedule.ChangePace(static_cast<std::uint32_t>(e.value), e.atUs);
        break;
      case Event::kAhead:
        EXPECT_EQ(schedule.AheadUs(e.atUs), e.value);
        break;
    }
  }
  schedule.End();
  EXPECT_FALSE(schedule.UnderWay());
  EXPECT_EQ(schedule.AheadUs(0), 0);
}

using E = Event;
INSTANTIATE_TEST_SUITE_P(
    Cases, Schedule,
    ::testing::Values(
        // Four steps over 100 ms: each is due 25 ms after the one before.
        ScheduleCase{"EvenlySpread", 4, 100,
                     {{E::kAhead, 0, 0}, {E::kSteps, 0, 1}, {E::kAhead, 0, 25000}, {E::kAhead, 10000, 15000},
                      {E::kSteps, 0, 2}, {E::kAhead, 10000, 65000}, {E::kAhead, 80000, 0}, {E::kSteps, 0, 1},
                      {E::kAhead, 80000, 20000}, {E::kAhead, 100000, 0}}},
        // Steps beyond the count (a layer drawn a second time) are due with the last.
        ScheduleCase{"StepsBeyondTheCountAreDueWithTheLast", 2, 10,
                     {{E::kSteps, 0, 5}, {E::kAhead, 0, 10000}, {E::kAhead, 9000, 1000}}},
        // Late by less than the longest lag: the next steps come at once until the work is on time.
        ScheduleCase{"ShortLagIsMadeUp", 10, 100,
                     {{E::kSteps, 0, 1}, {E::kAhead, 25000, 0}, {E::kSteps, 0, 2}, {E::kAhead, 25000, 5000}}},
        // Stopped for 190 ms after the first step: the rest goes on at its pace from 20 ms
        // behind, not rushed to make up the time.
        ScheduleCase{"LongStopIsNotMadeUp", 10, 100,
                     {{E::kSteps, 0, 1}, {E::kAhead, 200000, 0}, {E::kSteps, 0, 2}, {E::kAhead, 200000, 0},
                      {E::kSteps, 0, 1}, {E::kAhead, 200000, 10000}, {E::kSteps, 0, 6}, {E::kAhead, 200000, 70000}}},
        // Slower at half way: the five steps left take 500 ms from the change.
        ScheduleCase{"SlowerPaceTakesTheStepsStillToCome", 10, 100,
                     {{E::kSteps, 0, 5}, {E::kAhead, 50000, 0}, {E::kChangePace, 50000, 1000}, {E::kSteps, 0, 1},
                      {E::kAhead, 50000, 100000}, {E::kSteps, 0, 4}, {E::kAhead, 50000, 500000}}},
        // No pace from half way: nothing waits any more.
        ScheduleCase{"NoPaceWaitsForNothing", 10, 100,
                     {{E::kSteps, 0, 5}, {E::kChangePace, 20000, 0}, {E::kSteps, 0, 1}, {E::kAhead, 20000, 0}}},
        // Begun without a pace, then given one: the steps still to come take it.
        ScheduleCase{"APaceGivenDuringTheWork", 10, 0,
                     {{E::kSteps, 0, 8}, {E::kAhead, 1000, 0}, {E::kChangePace, 1000, 100}, {E::kSteps, 0, 1},
                      {E::kAhead, 1000, 10000}, {E::kSteps, 0, 1}, {E::kAhead, 1000, 20000}}},
        // A universe without positions paces nothing.
        ScheduleCase{"NoSteps", 0, 100, {{E::kSteps, 0, 3}, {E::kAhead, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Schedule, IsUnderWayFromBeginToEndAndPacedOnlyWithAPace) {
  PaceSchedule schedule;
  EXPECT_FALSE(schedule.UnderWay());
  schedule.Begin(3, 0, 0);
  EXPECT_TRUE(schedule.UnderWay());
  EXPECT_FALSE(schedule.Paced());
  schedule.ChangePace(50, 0);
  EXPECT_TRUE(schedule.Paced());
  EXPECT_FALSE(schedule.AllStepsDone());
  for (int i = 0; i < 3; ++i) schedule.Step();
  EXPECT_TRUE(schedule.AllStepsDone());
  schedule.End();
  EXPECT_FALSE(schedule.Paced());
  schedule.Begin(0, 500, 0);
  EXPECT_FALSE(schedule.UnderWay());
}

}  // namespace
