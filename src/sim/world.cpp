#include "sim/world.h"

#include "sim/detail/generation.h"
#include "sim/detail/living_region.h"
#include "sim/detail/step_decisions.h"
#include "sim/detail/step_plain.h"
#include "sim/detail/step_setting.h"

namespace sim {

namespace {

StepSetting SettingOf(const World& w) {
  return SettingOf(w.universe, w.rules, w.neighbourhoods, w.cycleLength, w.generationCounter, w.wrapped);
}

}  // namespace

void Advance(World& world) {
  Universe& u = world.universe;
  StepSetting s = SettingOf(world);
  const GenerationDecisions& tables = DecisionsFor(s);
  const bool restricted = RestrictToRegion(world.region, s, tables, world.generationCounter);
  if (!Generation(s, tables, u.next.data(), u.current.data())) u.current = u.next;
  world.generationCounter = Counted(world.generationCounter);
  if (restricted) KeepRegion(world.region, s);
}

bool RegionHolds(const World& world) {
  const LivingRegion& r = world.region;
  const UniverseExtents& e = world.universe.extents;
  return r.known && r.counter == world.generationCounter && r.extents.x == UsableExtent(e.x) &&
         r.extents.y == UsableExtent(e.y) && r.extents.z == UsableExtent(e.z);
}

void AdvancePlain(World& world) {
  Universe& u = world.universe;
  PlainGeneration(SettingOf(world), u.next.data(), nullptr);
  u.current = u.next;
  world.generationCounter = Counted(world.generationCounter);
}

}  // namespace sim
