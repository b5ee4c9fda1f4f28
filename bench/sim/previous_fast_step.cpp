// The fast step as it was before the ring of x-slabs, kept for the benchmark only so that the
// step can be measured against it. The neighbour counts of every cell are gathered at once with
// separable sums, and each cell is then decided from its counts by a table lookup.
//
// Counts. Each slot holds the key of its state, blue 1, red 28, green 784 (dead 0), so the sum
// of the keys over a neighbourhood is blue + 28 red + 784 green with every count below 28: one
// sum yields all three counts. Along one axis, let C be the cell's own key and T the sum of its
// two neighbours' keys. The 26 neighbours and the cell split by how many axes they step along:
// none (centre), one (face), two (edge), three (corner). With the flags w0..w3 of these kinds,
//   count = Cx [Cy (w0 Cz + w1 Tz) + Ty (w1 Cz + w2 Tz)] + Tx [Cy (w1 Cz + w2 Tz) + Ty (w2 Cz + w3 Tz)],
// which is three passes of plain adds, along z, then y, then x, over contiguous rows. When edges
// and corners are both on or both off (the usual neighbourhood among them), fewer passes do:
// the whole 3 x 3 x 3 box (a sum of three along each axis in turn), the six faces and the cell
// itself, each taken with a factor of -1, 0 or 1.
//
// Decisions. The decision of a cell depends only on its own state and its counts; with N
// neighbours and dead = N - living the counts fix the total value as well. So the decisions for
// every (state, counts) of the generation are taken once into a table, through the same rule
// test the plain step uses, and kept while the rule table and N stay the same.
#include "previous_fast_step.h"

#include <cstring>

#include "sim/detail/step_setting.h"
#include "sim/model.h"
#include "sim/rule_decision.h"
#include "sim/step.h"

namespace simbench {

using namespace sim;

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
  // By count key, then own state, so the four decisions of a key share a cache line;
  // kNoRuleFires where no rule fires.
  std::uint8_t decision[kCountKeys * 4];
};
inline int DecisionIndex(Key count, std::uint8_t ownSlot) { return 4 * count + ReadableState(ownSlot); }

// One per neighbourhood entry, so a cycle of entries with different N keeps all its tables.
DecisionTable decisionTables[kNeighbourhoodEntries];

// Written as masks over 16-bit lanes rather than a lookup so that a whole range converts in
// vector registers; a byte outside 0..3 gets the key of a dead cell.
inline Key KeyOf(std::uint8_t slot) {
  const Key s = slot;
  return static_cast<Key>((static_cast<Key>(-(s == Blue)) & 1) | (static_cast<Key>(-(s == Red)) & kRadix) |
                          (static_cast<Key>(-(s == Green)) & kRadix * kRadix));
}

void KeysOf(const std::uint8_t* __restrict from, Key* __restrict to, int first, int last) {
  for (int i = first; i <= last; ++i) to[i] = KeyOf(from[i]);
}

// Keys of every slot 0..extent + 1 on each axis. Wrapped, slot 0 holds the far border's cell and
// slot extent + 1 the near border's, so the sums need no case for the border. The conversion
// runs over one contiguous range; the slots of the range outside the box only give keys that no
// pass reads for a cell of the universe.
void FillKeys(const StepSetting& s) {
  const CellState* grid = universe.current.data();
  const int lastX = s.extentX + 1, lastY = s.extentY + 1, lastZ = s.extentZ + 1;
  if (!s.wrapped) {
    KeysOf(grid, keys, SlotIndex(0, 0, 0), SlotIndex(lastX, lastY, lastZ));
    return;
  }
  KeysOf(grid, keys, SlotIndex(1, 1, 1), SlotIndex(s.extentX, s.extentY, s.extentZ));
  for (int x = 1; x <= s.extentX; ++x) {
    for (int y = 1; y <= s.extentY; ++y) {
      Key* row = &keys[SlotIndex(x, y, 0)];
      row[0] = row[s.extentZ];
      row[lastZ] = row[1];
    }
    Key* slab = &keys[SlotIndex(x, 0, 0)];
    std::memcpy(&slab[SlotIndex(0, 0, 0)], &slab[SlotIndex(0, s.extentY, 0)], sizeof(Key) * kGridSide);
    std::memcpy(&slab[SlotIndex(0, lastY, 0)], &slab[SlotIndex(0, 1, 0)], sizeof(Key) * kGridSide);
  }
  std::memcpy(&keys[SlotIndex(0, 0, 0)], &keys[SlotIndex(s.extentX, 0, 0)], sizeof(Key) * kGridSide * kGridSide);
  std::memcpy(&keys[SlotIndex(lastX, 0, 0)], &keys[SlotIndex(1, 0, 0)], sizeof(Key) * kGridSide * kGridSide);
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

// out = centre + around's two neighbours at distance `stride`.
void SumWithNeighbours(const Key* __restrict centre, const Key* __restrict around, Key* __restrict out, int first,
                       int last, int stride) {
  for (int i = first; i <= last; ++i) out[i] = static_cast<Key>(centre[i] + around[i - stride] + around[i + stride]);
}

// acc += in's two neighbours at distance `stride`.
void AddNeighbours(const Key* __restrict in, Key* __restrict acc, int first, int last, int stride) {
  for (int i = first; i <= last; ++i) acc[i] = static_cast<Key>(acc[i] + in[i - stride] + in[i + stride]);
}

// out = the three in a row along `stride`.
void SumThree(const Key* __restrict in, Key* __restrict out, int first, int last, int stride) {
  for (int i = first; i <= last; ++i) out[i] = static_cast<Key>(in[i - stride] + in[i] + in[i + stride]);
}

// Any flags: three passes with the flags as masks.
void SumByKind(const StepSetting& s) {
  const NeighbourhoodEntry& e = s.entry;
  SumAlongZ(keys, alongZ0, alongZ1, alongZ2, SlotIndex(0, 0, 1), SlotIndex(s.extentX + 1, s.extentY + 1, s.extentZ),
            Mask(e.centre), Mask(e.face), Mask(e.edge), Mask(e.corner));
  // Along y: alongZ0 += Ty alongZ1 and, into the key field that is no longer needed,
  // alongZ1 + Ty alongZ2.
  const int firstY = SlotIndex(0, 1, 1);
  const int lastY = SlotIndex(s.extentX + 1, s.extentY, s.extentZ);
  AddNeighbours(alongZ1, alongZ0, firstY, lastY, SlotIndex(0, 1, 0));
  SumWithNeighbours(alongZ1, alongZ2, keys, firstY, lastY, SlotIndex(0, 1, 0));
  AddNeighbours(keys, alongZ0, SlotIndex(1, 1, 1), SlotIndex(s.extentX, s.extentY, s.extentZ), SlotIndex(1, 0, 0));
}

// The sum of the six face neighbours' keys.
inline unsigned FaceSum(const Key* k, int i) {
  constexpr int dy = SlotIndex(0, 1, 0), dx = SlotIndex(1, 0, 0);
  return unsigned{k[i - 1]} + k[i + 1] + k[i - dy] + k[i + dy] + k[i - dx] + k[i + dx];
}

// out = box along x of the y-stage field (when withBox) + centreFactor * own key + faceFactor *
// face sum, the factors being -1, 0 or 1 as 16-bit values.
template <bool withBox, bool withFaces>
void CombineKinds(const Key* __restrict boxYZ, const Key* __restrict k, Key* __restrict out, int first, int last,
                  Key centreFactor, Key faceFactor) {
  for (int i = first; i <= last; ++i) {
    // Unsigned, so that a factor of -1 (65535) wraps instead of overflowing.
    unsigned sum = unsigned{k[i]} * centreFactor;
    if constexpr (withBox) sum += unsigned{boxYZ[i - SlotIndex(1, 0, 0)]} + boxYZ[i] + boxYZ[i + SlotIndex(1, 0, 0)];
    if constexpr (withFaces) sum += FaceSum(k, i) * unsigned{faceFactor};
    out[i] = static_cast<Key>(sum);
  }
}

// With edges and corners alike, the count is edge * box + (centre - edge) * cell + (face - edge) *
// faces, where the box is the whole 3 x 3 x 3 block: the sums of three along each axis in turn.
void SumBoxFacesCentre(const StepSetting& s) {
  const NeighbourhoodEntry& e = s.entry;
  const Key centreFactor = static_cast<Key>(e.centre - e.edge);
  const Key faceFactor = static_cast<Key>(e.face - e.edge);
  const int first = SlotIndex(1, 1, 1);
  const int last = SlotIndex(s.extentX, s.extentY, s.extentZ);
  if (e.edge) {
    SumThree(keys, alongZ1, SlotIndex(0, 0, 1), SlotIndex(s.extentX + 1, s.extentY + 1, s.extentZ), 1);
    SumThree(alongZ1, alongZ2, SlotIndex(0, 1, 1), SlotIndex(s.extentX + 1, s.extentY, s.extentZ), SlotIndex(0, 1, 0));
    if (faceFactor != 0) {
      CombineKinds<true, true>(alongZ2, keys, alongZ0, first, last, centreFactor, faceFactor);
    } else {
      CombineKinds<true, false>(alongZ2, keys, alongZ0, first, last, centreFactor, faceFactor);
    }
  } else if (faceFactor != 0) {
    CombineKinds<false, true>(alongZ2, keys, alongZ0, first, last, centreFactor, faceFactor);
  } else {
    CombineKinds<false, false>(alongZ2, keys, alongZ0, first, last, centreFactor, faceFactor);
  }
}

// Leaves the count key of every cell of the universe in alongZ0.
void GatherCounts(const StepSetting& s) {
  FillKeys(s);
  if (s.entry.edge == s.entry.corner) {
    SumBoxFacesCentre(s);
  } else {
    SumByKind(s);
  }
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
        for (CellState own = Dead; own <= Green; ++own) {
          table.decision[DecisionIndex(static_cast<Key>(key), own)] = ChooseResult(ruleTable, own, counts);
        }
      }
    }
  }
  table.filled = true;
  table.neighbourCount = n;
  table.rules = ruleTable;
  return table;
}

// Without a branch, as whether a rule fires is as good as random from cell to cell: the slot of
// `next` keeps what it holds when no rule fires.
inline CellState Decided(CellState held, std::uint8_t decision) {
  static_assert(kNoRuleFires == 0xFF);
  const std::uint8_t keep = static_cast<std::uint8_t>(-(decision >> 7));
  return static_cast<CellState>((held & keep) | (decision & ~keep));
}


// The lookups first, then the writes in vector registers.
void DecideRow(const std::uint8_t* __restrict decision, const CellState* __restrict current,
               const Key* __restrict counts, CellState* __restrict next, int cells) {
  std::uint8_t decided[kGridSide];
  for (int z = 0; z < cells; ++z) decided[z] = decision[DecisionIndex(counts[z], current[z])];
  for (int z = 0; z < cells; ++z) next[z] = Decided(next[z], decided[z]);
}

}  // namespace

void ComputePreviousFastGeneration(CellHook hook) {
  const StepSetting s = CurrentStepSetting();
  if (s.extentX == 0 || s.extentY == 0 || s.extentZ == 0) return;
  GatherCounts(s);
  const DecisionTable& table = DecisionsFor(s);
  if (hook != nullptr) {
    for (int z = 1; z <= s.extentZ; ++z) {
      for (int y = 1; y <= s.extentY; ++y) {
        for (int x = 1; x <= s.extentX; ++x) {
          const int slot = SlotIndex(x, y, z);
          const std::uint8_t decision = table.decision[DecisionIndex(alongZ0[slot], universe.current[slot])];
          universe.next[slot] = Decided(universe.next[slot], decision);
          hook();
        }
      }
    }
    return;
  }
  for (int x = 1; x <= s.extentX; ++x) {
    for (int y = 1; y <= s.extentY; ++y) {
      const int row = SlotIndex(x, y, 1);
      DecideRow(table.decision, &universe.current[row], &alongZ0[row], &universe.next[row], s.extentZ);
    }
  }
}

void AdvancePreviousFastGeneration(CellHook hook) {
  ComputePreviousFastGeneration(hook);
  universe.current = universe.next;
  generationCounter = Counted(generationCounter);
}

}  // namespace simbench
