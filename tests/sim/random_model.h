// Random models for the tests that compare the ways of stepping a generation: the program's
// records filled at random, taken and put back whole, and what tells two results apart.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/world.h"
#include "sim_fixture.h"

namespace simtest {

using namespace sim;

struct ModelState {
  Universe universe;
  RuleTable rules;
  NeighbourhoodTable neighbourhoods;
  std::uint8_t cycleLength;
  std::int16_t counter;
  DisplayOptions options;

  static ModelState Take() {
    return ModelState{sim::universe, ruleTable, neighbourhoodTable, neighbourhoodCycleLength, generationCounter,
                      displayOptions};
  }
  void Put() const {
    sim::universe = universe;
    ruleTable = rules;
    neighbourhoodTable = neighbourhoods;
    neighbourhoodCycleLength = cycleLength;
    generationCounter = counter;
    displayOptions = options;
  }
};

// The program's records as a World.
inline World ProgramWorld() {
  return World{sim::universe, ruleTable, neighbourhoodTable, neighbourhoodCycleLength, generationCounter,
               displayOptions.infiniteUniverse == 0};
}

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Between(0, 255)); }

 private:
  std::mt19937 engine_;
};

inline std::uint8_t RandomOperand(Random& r) {
  if (r.Chance(10)) return r.Byte();
  if (r.Chance(60)) return static_cast<std::uint8_t>(r.Between(0, 30));
  return static_cast<std::uint8_t>(r.Between(0, 99));
}

inline void RandomRules(Random& r) {
  for (int g = 1; g <= kGroupCount; ++g) {
    for (int j = 1; j <= kRulesPerGroup; ++j) {
      Rule& rule = RuleAt(g, j);
      rule.active = r.Chance(60) ? static_cast<std::uint8_t>(r.Between(1, 255)) : 0;
      rule.quantity = static_cast<std::uint8_t>(r.Chance(90) ? r.Between(1, 6) : r.Chance(50) ? 0 : r.Between(7, 255));
      rule.op = static_cast<std::uint8_t>(r.Chance(90) ? r.Between(1, 8) : r.Chance(50) ? 0 : r.Between(9, 255));
      rule.a = RandomOperand(r);
      rule.b = RandomOperand(r);
      if (rule.op == OperatorModulo && r.Chance(70) && rule.a == 0) rule.a = 1;
      rule.result = static_cast<std::uint8_t>(r.Chance(92) ? r.Between(0, 3) : r.Between(4, 255));
      rule.value = static_cast<std::uint8_t>(r.Chance(80) ? r.Between(0, 9) : r.Between(10, 255));
    }
  }
}

// Rules that all follow one count, the total value among them through cell values that make it
// follow that count; with `spoilt`, one more active rule follows another count. Returns whether
// the table follows a single count, and which.
inline bool RandomSingleCountRules(Random& r, bool spoilt, SingleCount& count) {
  RandomRules(r);
  count = static_cast<SingleCount>(r.Between(0, 3));
  const std::uint8_t dead = static_cast<std::uint8_t>(r.Between(0, 9));
  const std::uint8_t apart = static_cast<std::uint8_t>((dead + r.Between(1, 9)) % 10);
  // Living: blue, red and green alike and apart from dead; a colour: the other two as dead.
  CellValue(Dead) = dead;
  for (CellState state = Blue; state <= Green; ++state) {
    const bool followed = count == SingleCount::Living || static_cast<int>(count) == state;
    CellValue(state) = followed ? apart : dead;
  }
  const auto quantityOf = [&](SingleCount c, bool totalToo) -> std::uint8_t {
    if (totalToo && r.Chance(25)) return QuantityTotalValue;
    switch (c) {
      case SingleCount::Blue: return QuantityBlue;
      case SingleCount::Red: return QuantityRed;
      case SingleCount::Green: return QuantityGreen;
      default: return r.Chance(50) ? QuantityLiving : QuantityDead;
    }
  };
  for (int g = 1; g <= kGroupCount; ++g) {
    for (int j = 1; j <= kRulesPerGroup; ++j) RuleAt(g, j).quantity = quantityOf(count, true);
  }
  RuleAt(kGlobalGroup, 1).active = 1;
  if (!spoilt) return true;
  Rule& odd = RuleAt(r.Between(2, kGroupCount), r.Between(1, kRulesPerGroup));
  odd.active = 1;
  odd.quantity = quantityOf(static_cast<SingleCount>((static_cast<int>(count) + r.Between(1, 3)) % 4), false);
  return false;
}

// The largest extent comes up often on each axis: at 28 x 28 the step reads the grid's last row
// from plane 29 in the unbounded mode.
inline void RandomUniverse(Random& r) {
  const auto extent = [&] { return static_cast<std::uint8_t>(r.Chance(25) ? kMaxExtent : r.Between(1, kMaxExtent)); };
  universe.extents = UniverseExtents{extent(), extent(), extent()};
  const int density = r.Between(5, 80);
  const bool foreignBytes = r.Chance(10);
  for (int i = 0; i < kGridSlots; ++i) {
    CellState s = r.Chance(density) ? static_cast<CellState>(r.Between(1, 3)) : Dead;
    if (foreignBytes && r.Chance(2)) s = r.Byte();
    universe.current[i] = s;
    universe.next[i] = s;
  }
}

inline void RandomNeighbourhoods(Random& r, int caseIndex) {
  for (int e = 0; e < kNeighbourhoodEntries; ++e) {
    // Every combination of the four flags comes up in the first entry in turn; flag bytes are
    // any non-zero value now and then.
    const int flags = e == 0 ? caseIndex % 16 : r.Between(0, 15);
    const auto flag = [&](int bit) {
      return static_cast<std::uint8_t>((flags >> bit & 1) ? (r.Chance(80) ? 1 : r.Between(1, 255)) : 0);
    };
    neighbourhoodTable.entries[e] = NeighbourhoodEntry{flag(0), flag(1), flag(2), flag(3)};
  }
  neighbourhoodCycleLength = static_cast<std::uint8_t>(r.Between(1, 4));
  generationCounter = static_cast<std::int16_t>(r.Chance(50) ? 32767 - r.Between(0, 6) : r.Between(-32768, 32767));
}

// A box of at most 8 cells a side, against the low or the high face of each axis in three tries
// out of ten each, filled at random.
inline void PutSoupBox(Random& r) {
  const UniverseExtents& e = universe.extents;
  const auto span = [&](int extent, int& first, int& last) {
    const int size = r.Between(1, std::min(extent, 8));
    const int where = r.Between(0, 9);
    first = where < 3 ? 1 : where < 6 ? extent - size + 1 : r.Between(1, extent - size + 1);
    last = first + size - 1;
  };
  int x0, x1, y0, y1, z0, z1;
  span(e.x, x0, x1);
  span(e.y, y0, y1);
  span(e.z, z0, z1);
  const int density = r.Between(15, 70);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      for (int z = z0; z <= z1; ++z) {
        if (r.Chance(density)) universe.current[SlotIndex(x, y, z)] = static_cast<CellState>(r.Between(1, 3));
      }
}

// A soup: a few small boxes of cells in an otherwise dead universe, now and then cells in the
// border slots beyond the extents or a byte outside 0..3; `next` equal to `current`.
inline void RandomSoup(Random& r) {
  const auto extent = [&] { return static_cast<std::uint8_t>(r.Chance(40) ? kMaxExtent : r.Between(1, kMaxExtent)); };
  universe.extents = UniverseExtents{extent(), extent(), extent()};
  universe.current.fill(Dead);
  const int boxes = r.Between(1, 3);
  for (int b = 0; b < boxes; ++b) PutSoupBox(r);
  const UniverseExtents& e = universe.extents;
  if (r.Chance(40)) {
    // Cells left beyond the extents, as after an extent was reduced (next to them, where the
    // unbounded step reads them, or further out), and in slot 0.
    for (int k = r.Between(1, 6); k > 0; --k) {
      int at[3] = {r.Between(1, e.x), r.Between(1, e.y), r.Between(1, e.z)};
      const int axis = r.Between(0, 2);
      const int side[3] = {e.x, e.y, e.z};
      const int beyond = side[axis] + (r.Chance(50) ? 1 : r.Between(1, kGridSide - 1 - side[axis]));
      at[axis] = r.Chance(30) ? 0 : std::min(beyond, kGridSide - 1);
      universe.current[SlotIndex(at[0], at[1], at[2])] = static_cast<CellState>(r.Between(1, 3));
    }
  }
  if (r.Chance(8)) universe.current[SlotIndex(r.Between(1, e.x), r.Between(1, e.y), r.Between(1, e.z))] = r.Byte();
  universe.next = universe.current;
}

// A life-like rule of two survival counts and one birth count over the living count: blue cells
// die outside their survival counts, dead cells turn blue at the birth count.
inline void LifeLikeRules(Random& r) {
  ResetRuleTable();
  const std::uint8_t survive = static_cast<std::uint8_t>(r.Between(2, 6));
  const std::uint8_t birth = static_cast<std::uint8_t>(r.Between(2, 7));
  simtest::SetRule(2, 1, QuantityLiving, OperatorOutside, survive, static_cast<std::uint8_t>(survive + 1), Dead);
  simtest::SetRule(5, 2, QuantityLiving, OperatorEqual, birth, 0, Blue);
}

// What a random model's rules are: every third case's follow a single count, or all but one
// rule do.
struct RandomRulesKind {
  bool singleCountFamily;
  bool single;          // in that family, whether they do
  SingleCount count;    // which, where they do
};

// The program's records from start-up, then a random universe, rules and neighbourhoods; even
// cases wrapped, odd ones unbounded by any non-zero flag byte.
inline RandomRulesKind RandomModel(Random& r, int caseIndex) {
  StartUp();
  RandomUniverse(r);
  RandomRulesKind kind{caseIndex % 3 == 2, false, {}};
  if (kind.singleCountFamily) {
    kind.single = RandomSingleCountRules(r, r.Chance(35), kind.count);
  } else {
    RandomRules(r);
  }
  RandomNeighbourhoods(r, caseIndex);
  displayOptions.infiniteUniverse = static_cast<std::uint8_t>(caseIndex % 2 == 0 ? 0 : r.Between(1, 255));
  return kind;
}

inline std::string FirstDifference(const std::array<CellState, kGridSlots>& plain,
                            const std::array<CellState, kGridSlots>& fast) {
  for (int i = 0; i < kGridSlots; ++i) {
    if (plain[i] != fast[i]) {
      std::ostringstream out;
      out << "slot (" << i / 900 << ", " << i / 30 % 30 << ", " << i % 30 << "): plain " << int(plain[i])
          << ", fast " << int(fast[i]);
      return out.str();
    }
  }
  return "none";
}

inline std::vector<VectorWidth> AvailableWidths() {
  std::vector<VectorWidth> widths;
  for (VectorWidth w : {VectorWidth::Baseline, VectorWidth::Avx2}) {
    if (VectorWidthAvailable(w)) widths.push_back(w);
  }
  return widths;
}

inline const char* WidthName(VectorWidth w) { return w == VectorWidth::Avx2 ? "AVX2" : "baseline"; }

}  // namespace simtest
