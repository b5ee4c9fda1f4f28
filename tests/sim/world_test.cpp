// A World apart from the program's records: advanced, it gives what the program's step gives on
// the same records, bit for bit, and threads that advance distinct Worlds at once give what one
// thread gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/step.h"
#include "sim/world.h"
#include "random_model.h"
#include "sim_fixture.h"

namespace {

using namespace sim;
using namespace simtest;

constexpr std::uint32_t kBaseSeed = 20250104u;

bool SameWorld(const World& a, const World& b) {
  return a.universe.current == b.universe.current && a.universe.next == b.universe.next &&
         a.universe.extents.x == b.universe.extents.x && a.universe.extents.y == b.universe.extents.y &&
         a.universe.extents.z == b.universe.extents.z && a.generationCounter == b.generationCounter &&
         a.cycleLength == b.cycleLength && a.wrapped == b.wrapped;
}

class WorldStep : public testing::Test {
 protected:
  void TearDown() override { UseWidestVectorWidth(); }
};

// Random universes, rules, neighbourhoods and cycles near the counter's wrap, in both boundary
// modes, at every width: the World and the program's records side by side, generation by
// generation, the rules changed halfway in both.
TEST_F(WorldStep, AdvanceGivesWhatTheProgramsStepGives) {
  constexpr int kCases = 90;
  constexpr int kGenerations = 5;
  for (VectorWidth width : AvailableWidths()) {
    ASSERT_TRUE(UseVectorWidth(width));
    for (int c = 0; c < kCases; ++c) {
      Random r(kBaseSeed + static_cast<std::uint32_t>(c));
      RandomModel(r, c);
      World world = ProgramWorld();
      const int changeAt = r.Between(1, kGenerations - 1);
      const int changedByte = r.Between(0, static_cast<int>(sizeof(RuleTable)) - 1);
      const std::uint8_t byte = r.Byte();
      for (int generation = 0; generation < kGenerations; ++generation) {
        if (generation == changeAt) {
          reinterpret_cast<std::uint8_t*>(&ruleTable)[changedByte] = byte;
          reinterpret_cast<std::uint8_t*>(&world.rules)[changedByte] = byte;
        }
        AdvanceGeneration();
        Advance(world);
        const World program = ProgramWorld();
        ASSERT_TRUE(SameWorld(program, world))
            << WidthName(width) << ", case " << c << ", generation " << generation << ", extents "
            << int(world.universe.extents.x) << "x" << int(world.universe.extents.y) << "x"
            << int(world.universe.extents.z) << ", wrapped " << world.wrapped << ", first difference in current "
            << FirstDifference(program.universe.current, world.universe.current) << ", counters "
            << program.generationCounter << "/" << world.generationCounter;
      }
    }
  }
}

// With the program's records holding another model, a World is advanced from its own records
// alone and leaves the program's as they were.
TEST_F(WorldStep, AdvanceReadsAndWritesItsWorldAlone) {
  for (int c = 0; c < 6; ++c) {
    Random r(kBaseSeed + 500u + static_cast<std::uint32_t>(c));
    RandomModel(r, c);
    World world = ProgramWorld();
    AdvanceGeneration();
    const World expected = ProgramWorld();
    RandomModel(r, c + 1);
    const ModelState program = ModelState::Take();
    Advance(world);
    EXPECT_TRUE(SameWorld(expected, world)) << "case " << c << ", first difference in current "
                                            << FirstDifference(expected.universe.current, world.universe.current);
    const ModelState after = ModelState::Take();
    EXPECT_TRUE(program.universe.current == after.universe.current && program.universe.next == after.universe.next &&
                program.counter == after.counter)
        << "case " << c;
  }
}

// Worlds of their own rules, neighbourhoods, cycles and boundary modes, half of them soups, more
// of them to a thread than a thread keeps decision tables for, each thread advancing its Worlds in
// turn: every World ends as when one thread advances it alone.
TEST_F(WorldStep, ThreadsAdvancingDistinctWorldsGiveWhatOneThreadGives) {
  constexpr int kThreads = 4;
  constexpr int kWorldsPerThread = 10;
  constexpr int kGenerations = 4;
  std::vector<World> start;
  for (int w = 0; w < kThreads * kWorldsPerThread; ++w) {
    Random r(kBaseSeed + 1000u + static_cast<std::uint32_t>(w));
    RandomModel(r, w);
    // Every other World a soup, whose generations keep to its living region.
    if (w % 2 == 1) {
      RandomSoup(r);
      LifeLikeRules(r);
    }
    start.push_back(ProgramWorld());
  }
  std::vector<World> alone = start;
  for (World& world : alone) {
    for (int g = 0; g < kGenerations; ++g) Advance(world);
  }

  std::vector<World> together = start;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&together, t] {
      for (int g = 0; g < kGenerations; ++g) {
        for (int w = 0; w < kWorldsPerThread; ++w) {
          Advance(together[static_cast<std::size_t>(t * kWorldsPerThread + w)]);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (std::size_t w = 0; w < start.size(); ++w) {
    EXPECT_TRUE(SameWorld(alone[w], together[w]))
        << "World " << w << ", first difference in current "
        << FirstDifference(alone[w].universe.current, together[w].universe.current);
  }
}

}  // namespace
