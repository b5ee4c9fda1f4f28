#include "sim/detail/step_plain.h"

#include "sim/detail/step_setting.h"
#include "sim/model.h"
#include "sim/rule_decision.h"

namespace sim {

namespace {

struct Gatherer {
  const StepSetting& s;
  NeighbourCounts counts{};

  void Take(int x, int y, int z) {
    const CellState state = ReadableState(s.current[SlotIndex(x, y, z)]);
    switch (state) {
      case Blue: ++counts.blue; break;
      case Red: ++counts.red; break;
      case Green: ++counts.green; break;
      default: ++counts.dead; break;
    }
    counts.totalValue = static_cast<std::uint8_t>(counts.totalValue + CellValue(*s.rules, state));
  }
};

// The coordinates below and above c on an axis of the given extent. Unbounded, the border cells
// read slot 0 and slot extent + 1 as they are; wrapped, opposite faces touch.
void AxisNeighbours(int c, int extent, bool wrapped, int& below, int& above) {
  below = c - 1;
  above = c + 1;
  if (wrapped) {
    // With extent 1 a cell is its own neighbour on both sides; with extent 2 both sides are the
    // same cell, which is then counted twice.
    if (c == 1) below = extent;
    if (c == extent) above = 1;
  }
}

}  // namespace

std::uint8_t PlainDecision(const StepSetting& setting, int x, int y, int z) {
  if (x < 1 || x > setting.extentX || y < 1 || y > setting.extentY || z < 1 || z > setting.extentZ) {
    return kNoRuleFires;
  }
  int xm, xp, ym, yp, zm, zp;
  AxisNeighbours(x, setting.extentX, setting.wrapped, xm, xp);
  AxisNeighbours(y, setting.extentY, setting.wrapped, ym, yp);
  AxisNeighbours(z, setting.extentZ, setting.wrapped, zm, zp);

  Gatherer g{setting};
  if (setting.entry.face) {
    g.Take(x, y, zm);
    g.Take(xm, y, z);
    g.Take(xp, y, z);
    g.Take(x, ym, z);
    g.Take(x, yp, z);
    g.Take(x, y, zp);
  }
  if (setting.entry.edge) {
    g.Take(x, ym, zm);
    g.Take(xm, y, zm);
    g.Take(xp, y, zm);
    g.Take(x, yp, zm);
    g.Take(xm, ym, z);
    g.Take(xp, ym, z);
    g.Take(xm, yp, z);
    g.Take(xp, yp, z);
    g.Take(x, ym, zp);
    g.Take(xm, y, zp);
    g.Take(xp, y, zp);
    g.Take(x, yp, zp);
  }
  if (setting.entry.corner) {
    g.Take(xm, ym, zm);
    g.Take(xm, yp, zm);
    g.Take(xp, ym, zm);
    g.Take(xp, yp, zm);
    g.Take(xm, ym, zp);
    g.Take(xm, yp, zp);
    g.Take(xp, ym, zp);
    g.Take(xp, yp, zp);
  }
  if (setting.entry.centre) g.Take(x, y, z);

  return ChooseResult(*setting.rules, ReadableState(setting.current[SlotIndex(x, y, z)]), g.counts);
}

void PlainGeneration(const StepSetting& s, CellState* next, CellHook hook) {
  for (int z = 1; z <= s.extentZ; ++z) {
    for (int y = 1; y <= s.extentY; ++y) {
      for (int x = 1; x <= s.extentX; ++x) {
        const std::uint8_t result = PlainDecision(s, x, y, z);
        if (result != kNoRuleFires) next[SlotIndex(x, y, z)] = result;
        if (hook != nullptr) hook();
      }
    }
  }
}

void ComputeCell(int x, int y, int z) {
  const std::uint8_t result = PlainDecision(CurrentStepSetting(), x, y, z);
  if (result != kNoRuleFires) universe.next[SlotIndex(x, y, z)] = result;
}

void ComputeGenerationPlain(CellHook hook) { PlainGeneration(CurrentStepSetting(), universe.next.data(), hook); }

void AdvanceGenerationPlain(CellHook hook) {
  ComputeGenerationPlain(hook);
  universe.current = universe.next;
  generationCounter = Counted(generationCounter);
}

}  // namespace sim
