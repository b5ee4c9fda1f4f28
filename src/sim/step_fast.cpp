// The whole-generation step. The neighbour counts of every cell are gathered at once with
// separable sums, and each cell is then decided from its counts by a table lookup.
//
// Counts. Each slot holds the key of its state, blue 1, red 28, green 784 (dead 0), so the sum
// of the keys over a neighbourhood is blue + 28 red + 784 green with every count below 28: one
// sum yields all three counts. Along one axis, let C be the cell's own key and T the sum of its
// two neighbours' keys. The 26 neighbours and the cell split by how many axes they step along:
// none (centre), one (face), two (edge), three (corner). With the flags w0..w3 of these kinds,
//   count = Cx [Cy (w0 Cz + w1 Tz) + Ty (w1 Cz + w2 Tz)] + Tx [Cy (w1 Cz + w2 Tz) + Ty (w2 Cz + w3 Tz)],
// which is three passes of plain adds, along z, then y, then x, over contiguous rows.
//
// Decisions. The decision of a cell depends only on its own state and its counts; with N
// neighbours and dead = N - living the counts fix the total value as well. So the decisions for
// every (state, counts) of the generation are taken once into a table, through the same rule
// test the plain step uses, and kept while the rule table and N stay the same.
#include <cstring>

#include "sim/model.h"
#include "sim/rule_test.h"
#include "sim/step.h"
#include "sim/step_setting.h"

namespace sim {

namespace {

constexpr int kRadix = 28;   // above the largest count, 27
constexpr int kCountKeys = kRadix * kRadix * kRadix;

using Key = std::uint16_t;

// Working fields in the grid's own slot order; z-stage results are kept until the y stage has
// read them, and the y stage's second result and the counts reuse the fields read before.
alignas(64) Key keys[kGridSlots];
alignas(64) Key alongZ0[kGridSlots];
alignas(64) Key alongZ1[kGridSlots];
alignas(64) Key alongZ2[kGridSlots];

struct DecisionTable {
  bool filled;
  int neighbourCount;
  RuleTable rules;
  std::uint8_t decision[4][kCountKeys];   // by own state and count key; kNoRuleFires where none fires
};
// One per neighbourhood entry, so a cycle of entries with different N keeps all its tables.
DecisionTable decisionTables[kNeighbourhoodEntries];

Key KeyOf(std::uint8_t slot) {
  const CellState state = ReadableState(slot);
  return static_cast<Key>(state == Blue ? 1 : state == Red ? kRadix : state == Green ? kRadix * kRadix : 0);
}

// Keys of every slot 0..extent + 1 on each axis. Wrapped, slot 0 holds the far border's cell and
// slot extent + 1 the near border's, so the sums need no case for the border.
void FillKeys(const StepSetting& s) {
  const auto source = [&](int c, int extent) {
    if (!s.wrapped) return c;
    return c == 0 ? extent : c == extent + 1 ? 1 : c;
  };
  for (int x = 0; x <= s.extentX + 1; ++x) {
    for (int y = 0; y <= s.extentY + 1; ++y) {
      const CellState* from = &universe.current[SlotIndex(source(x, s.extentX), source(y, s.extentY), 0)];
      Key* to = &keys[SlotIndex(x, y, 0)];
      for (int z = 0; z <= s.extentZ + 1; ++z) to[z] = KeyOf(from[z]);
      if (s.wrapped) {
        to[0] = KeyOf(from[s.extentZ]);
        to[s.extentZ + 1] = KeyOf(from[1]);
      }
    }
  }
}

Key Mask(std::uint8_t flag) { return flag ? Key{0xFFFF} : Key{0}; }

// The passes run over contiguous slot ranges. Slots of a range that lie outside the box
// 0..extent + 1 get meaningless values, and no later pass reads them for a cell of the universe.
void SumAlongZ(const Key* __restrict in, Key* __restrict out0, Key* __restrict out1, Key* __restrict out2,
               int first, int last, Key w0, Key w1, Key w2, Key w3) {
  for (int i = first; i <= last; ++i) {
    const Key c = in[i];
    const Key t = static_cast<Key>(in[i - 1] + in[i + 1]);
    out0[i] = static_cast<Key>((c & w0) + (t & w1));
    out1[i] = static_cast<Key>((c & w1) + (t & w2));
    out2[i] = static_cast<Key>((c & w2) + (t & w3));
  }
}

// acc += in's two neighbours at distance `stride`.
void AddNeighbours(const Key* __restrict in, Key* __restrict acc, int first, int last, int stride) {
  for (int i = first; i <= last; ++i) acc[i] = static_cast<Key>(acc[i] + in[i - stride] + in[i + stride]);
}

// Leaves the count key of every cell of the universe in alongZ0.
void GatherCounts(const StepSetting& s) {
  FillKeys(s);
  const NeighbourhoodEntry& e = s.entry;
  SumAlongZ(keys, alongZ0, alongZ1, alongZ2, SlotIndex(0, 0, 1), SlotIndex(s.extentX + 1, s.extentY + 1, s.extentZ),
            Mask(e.centre), Mask(e.face), Mask(e.edge), Mask(e.corner));
  // Along y: alongZ0 += Ty alongZ1 and, into the key field that is no longer needed,
  // alongZ1 + Ty alongZ2.
  const int firstY = SlotIndex(0, 1, 1);
  const int lastY = SlotIndex(s.extentX + 1, s.extentY, s.extentZ);
  AddNeighbours(alongZ1, alongZ0, firstY, lastY, SlotIndex(0, 1, 0));
  std::memcpy(&keys[firstY], &alongZ1[firstY], sizeof(Key) * static_cast<std::size_t>(lastY - firstY + 1));
  AddNeighbours(alongZ2, keys, firstY, lastY, SlotIndex(0, 1, 0));
  AddNeighbours(keys, alongZ0, SlotIndex(1, 1, 1), SlotIndex(s.extentX, s.extentY, s.extentZ), SlotIndex(1, 0, 0));
}

const DecisionTable& DecisionsFor(const StepSetting& s) {
  DecisionTable& table = decisionTables[ActiveNeighbourhoodEntry() - 1];
  if (table.filled && table.neighbourCount == s.neighbourCount &&
      std::memcmp(&table.rules, &ruleTable, sizeof(RuleTable)) == 0) {
    return table;
  }
  const int n = s.neighbourCount;
  for (int green = 0; green <= n; ++green) {
    for (int red = 0; red + green <= n; ++red) {
      for (int blue = 0; blue + red + green <= n; ++blue) {
        NeighbourCounts counts{};
        counts.blue = static_cast<std::uint8_t>(blue);
        counts.red = static_cast<std::uint8_t>(red);
        counts.green = static_cast<std::uint8_t>(green);
        counts.dead = static_cast<std::uint8_t>(n - blue - red - green);
        counts.totalValue = static_cast<std::uint8_t>(counts.dead * CellValue(Dead) + blue * CellValue(Blue) +
                                                      red * CellValue(Red) + green * CellValue(Green));
        const int key = blue + kRadix * red + kRadix * kRadix * green;
        for (CellState own = Dead; own <= Green; ++own) table.decision[own][key] = ChooseResult(own, counts);
      }
    }
  }
  table.filled = true;
  table.neighbourCount = n;
  table.rules = ruleTable;
  return table;
}

inline void DecideCell(const DecisionTable& table, int slot) {
  const std::uint8_t decided = table.decision[ReadableState(universe.current[slot])][alongZ0[slot]];
  if (decided != kNoRuleFires) universe.next[slot] = decided;
}

}  // namespace

void ComputeGeneration(CellHook hook) {
  const StepSetting s = CurrentStepSetting();
  if (s.extentX == 0 || s.extentY == 0 || s.extentZ == 0) return;
  GatherCounts(s);
  const DecisionTable& table = DecisionsFor(s);
  if (hook != nullptr) {
    for (int z = 1; z <= s.extentZ; ++z) {
      for (int y = 1; y <= s.extentY; ++y) {
        for (int x = 1; x <= s.extentX; ++x) {
          DecideCell(table, SlotIndex(x, y, z));
          hook();
        }
      }
    }
    return;
  }
  for (int x = 1; x <= s.extentX; ++x) {
    for (int y = 1; y <= s.extentY; ++y) {
      const int row = SlotIndex(x, y, 0);
      for (int z = 1; z <= s.extentZ; ++z) DecideCell(table, row + z);
    }
  }
}

void AdvanceGeneration(CellHook hook) {
  ComputeGeneration(hook);
  universe.current = universe.next;
  CountGeneration();
}

}  // namespace sim
