#include "sim/detail/step_decisions.h"

#include <cstring>
#include <memory>

#include "sim/rule_decision.h"

namespace sim {

namespace {

constexpr unsigned LivingBit = 1, BlueBit = 2, RedBit = 4, GreenBit = 8;

// The total value is N v(dead) + blue (v(blue) - v(dead)) + red (...) + green (...), modulo 256:
// it follows the living count when the three differences are equal, a colour's count when only
// that colour's difference is not zero, and nothing when all three are zero.
unsigned CountsOfTotalValue(const RuleTable& rules) {
  const auto differs = [&](CellState state) {
    return static_cast<std::uint8_t>(CellValue(rules, state) - CellValue(rules, Dead));
  };
  const std::uint8_t blue = differs(Blue), red = differs(Red), green = differs(Green);
  if (blue == red && red == green) return blue == 0 ? 0u : LivingBit;
  return (blue != 0 ? BlueBit : 0u) | (red != 0 ? RedBit : 0u) | (green != 0 ? GreenBit : 0u);
}

// The counts a rule's V follows; none for a rule that is off or whose quantity never fires.
unsigned CountsTested(const Rule& rule, const RuleTable& rules) {
  if (rule.active == 0) return 0;
  switch (rule.quantity) {
    case QuantityLiving:
    case QuantityDead: return LivingBit;
    case QuantityBlue: return BlueBit;
    case QuantityRed: return RedBit;
    case QuantityGreen: return GreenBit;
    case QuantityTotalValue: return CountsOfTotalValue(rules);
    default: return 0;
  }
}

NeighbourCounts CountsOf(const RuleTable& rules, int n, int blue, int red, int green) {
  NeighbourCounts counts{};
  counts.blue = static_cast<std::uint8_t>(blue);
  counts.red = static_cast<std::uint8_t>(red);
  counts.green = static_cast<std::uint8_t>(green);
  counts.dead = static_cast<std::uint8_t>(n - blue - red - green);
  counts.totalValue =
      static_cast<std::uint8_t>(counts.dead * CellValue(rules, Dead) + blue * CellValue(rules, Blue) +
                                red * CellValue(rules, Red) + green * CellValue(rules, Green));
  return counts;
}

// The four decisions for one set of counts, packed.
std::uint8_t PackedDecisions(const RuleTable& rules, const NeighbourCounts& counts) {
  unsigned packed = 0;
  for (CellState own = Dead; own <= Green; ++own) {
    const std::uint8_t result = ChooseResult(rules, own, counts);
    packed |= unsigned{result == kNoRuleFires ? own : result} << (2 * own);
  }
  return static_cast<std::uint8_t>(packed);
}

// Counts that give the single count the value v and every rule the V it would see in any cell
// with that count.
NeighbourCounts SingleCountCounts(const RuleTable& rules, SingleCount count, int n, int v) {
  switch (count) {
    case SingleCount::Red: return CountsOf(rules, n, 0, v, 0);
    case SingleCount::Green: return CountsOf(rules, n, 0, 0, v);
    default: return CountsOf(rules, n, v, 0, 0);
  }
}

// Up to four distinct box entries that change some state, numbered as they come.
void TakeBoxClasses(GenerationDecisions& d) {
  std::uint8_t entries[4] = {};
  int classes = 0;
  d.boxClasses = true;
  d.boxChangesAbove15 = false;
  for (int b = 0; b < kSingleCountEntries; ++b) {
    d.boxClass[b] = 0;
    if (d.byBox[b] == kEveryStateKept) continue;
    d.boxChangesAbove15 |= b > 15;
    int c = 0;
    while (c < classes && entries[c] != d.byBox[b]) ++c;
    if (c == 4) {
      d.boxClasses = false;
      continue;
    }
    if (c == classes) entries[classes++] = d.byBox[b];
    d.boxClass[b] = static_cast<std::uint8_t>(0x80 | 4 * c);
  }
  for (int c = 0; c < 4; ++c) {
    for (CellState own = Dead; own <= Green; ++own) {
      const unsigned to = c < classes ? entries[c] >> (2 * own) & 3u : own;
      d.classChange[4 * c + own] = static_cast<std::uint8_t>(to == own ? 0 : 0x80 | to);
    }
  }
}

EntrySteps StepsOf(const std::uint8_t (&table)[kSingleCountEntries]) {
  EntrySteps steps{0, table[0], {}, {}};
  for (int v = 1; v < kSingleCountEntries; ++v) {
    if (table[v] == table[v - 1]) continue;
    if (steps.steps == kCountSteps) return EntrySteps{-1, table[0], {}, {}};
    steps.at[steps.steps] = static_cast<std::uint8_t>(v);
    steps.change[steps.steps++] = static_cast<std::uint8_t>(table[v] ^ table[v - 1]);
  }
  return steps;
}

void TakeSingleCountDecisions(GenerationDecisions& d, const RuleTable& rules, int n) {
  for (int v = 0; v < kSingleCountEntries; ++v) {
    d.byCount[v] = v <= n ? PackedDecisions(rules, SingleCountCounts(rules, d.count, n, v)) : kEveryStateKept;
  }
  d.countSteps = StepsOf(d.byCount);
  const bool box = n >= 26;   // faces, edges and corners: only they reach 26
  const bool centreCounted = n == 27;
  for (int b = 0; b < kSingleCountEntries; ++b) {
    unsigned packed = 0;
    for (CellState own = Dead; own <= Green; ++own) {
      const int v = b - (centreCounted || !CountsTowards(d.count, own) ? 0 : 1);
      const unsigned field = box && v >= 0 && v <= n ? d.byCount[v] >> (2 * own) & 3u : own;
      packed |= field << (2 * own);
    }
    d.byBox[b] = static_cast<std::uint8_t>(packed);
    const std::uint8_t result =
        b <= n ? ChooseResult(rules, Dead, SingleCountCounts(rules, d.count, n, b)) : kNoRuleFires;
    d.deadByBox[b] = static_cast<std::uint8_t>(box && result != kNoRuleFires ? 0x80 | result : 0);
  }
  d.boxSteps = StepsOf(d.byBox);
  d.deadSteps = StepsOf(d.deadByBox);
  d.sameResultForEveryState = true;
  for (int v = 0; v <= n; ++v) {
    const NeighbourCounts counts = SingleCountCounts(rules, d.count, n, v);
    const std::uint8_t dead = ChooseResult(rules, Dead, counts);
    for (CellState own = Blue; own <= Green; ++own) {
      d.sameResultForEveryState &= ChooseResult(rules, own, counts) == dead;
    }
  }
  TakeBoxClasses(d);
}

void TakeKeyDecisions(GenerationDecisions& d, const RuleTable& rules, int n) {
  // The entry of the largest key, which no count reaches, keeps every state.
  d.byKey[kKeyTableEntries - 1] = kEveryStateKept;
  for (int green = 0; green <= n; ++green) {
    for (int red = 0; red + green <= n; ++red) {
      for (int blue = 0; blue + red + green <= n; ++blue) {
        d.byKey[blue * kBlueKey + red * kRedKey + green * kGreenKey] =
            PackedDecisions(rules, CountsOf(rules, n, blue, red, green));
      }
    }
  }
}

struct KeptDecisions {
  bool filled;
  int neighbourCount;
  RuleTable rules;
  std::uint32_t lastUse;
  GenerationDecisions decisions;
};

// The tables a thread has taken last, so that a cycle of neighbourhood entries with different N,
// and a thread that steps several universes of their own rules in turn, take each only once.
constexpr int kKeptTables = 8;
struct KeptTables {
  KeptDecisions tables[kKeptTables];
  std::uint32_t uses;
};

// Made at a thread's first generation and gone with the thread: a thread that never steps holds
// none of it.
thread_local std::unique_ptr<KeptTables> kept;

}  // namespace

bool FollowsSingleCount(const RuleTable& rules, SingleCount& count) {
  unsigned tested = 0;
  for (const RuleGroup& group : rules.groups) {
    for (const Rule& rule : group.rules) tested |= CountsTested(rule, rules);
  }
  switch (tested) {
    case 0:
    case LivingBit: count = SingleCount::Living; return true;
    case BlueBit: count = SingleCount::Blue; return true;
    case RedBit: count = SingleCount::Red; return true;
    case GreenBit: count = SingleCount::Green; return true;
    default: return false;
  }
}

const GenerationDecisions& DecisionsFor(const StepSetting& setting) {
  if (!kept) kept = std::make_unique<KeptTables>();
  KeptTables& k = *kept;
  ++k.uses;
  // Otherwise the table used longest ago, or one never filled, is taken anew.
  KeptDecisions* taken = &k.tables[0];
  for (KeptDecisions& t : k.tables) {
    if (t.filled && t.neighbourCount == setting.neighbourCount &&
        std::memcmp(&t.rules, setting.rules, sizeof(RuleTable)) == 0) {
      t.lastUse = k.uses;
      return t.decisions;
    }
    if (taken->filled && (!t.filled || t.lastUse < taken->lastUse)) taken = &t;
  }
  GenerationDecisions& d = taken->decisions;
  const RuleTable& rules = *setting.rules;
  d.singleCount = FollowsSingleCount(rules, d.count);
  if (d.singleCount) {
    TakeSingleCountDecisions(d, rules, setting.neighbourCount);
  } else {
    TakeKeyDecisions(d, rules, setting.neighbourCount);
  }
  // The field of a dead cell in the entry of no living neighbour.
  d.deadStaysDeadAlone = ((d.singleCount ? d.byCount[0] : d.byKey[0]) & 3u) == Dead;
  taken->filled = true;
  taken->neighbourCount = setting.neighbourCount;
  taken->rules = rules;
  taken->lastUse = k.uses;
  return d;
}

}  // namespace sim
