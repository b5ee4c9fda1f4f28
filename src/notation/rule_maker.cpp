#include "notation/rule_maker.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "sim/rule_decision.h"

namespace notation {

namespace {

using Masks = std::array<std::uint32_t, 4>;  // by result state: the counts that give it

constexpr std::uint32_t AllCounts(int most) { return (std::uint32_t{1} << (most + 1)) - 1; }

// What the rule makes of a cell of state `own` with `v` living neighbours.
sim::CellState Becomes(const LifeRule& rule, sim::CellState own, int v) {
  switch (own) {
    case sim::Dead: return (rule.birth >> v & 1) ? sim::Blue : sim::Dead;
    case sim::Blue: return (rule.survive >> v & 1) ? sim::Blue : rule.states == 2 ? sim::Dead : sim::Red;
    case sim::Red: return rule.states == 4 ? sim::Green : sim::Dead;
    default: return sim::Dead;
  }
}

Masks Target(const LifeRule& rule, sim::CellState own) {
  Masks m{};
  for (int v = 0; v <= rule.mostCount; ++v) m[Becomes(rule, own, v)] |= std::uint32_t{1} << v;
  return m;
}

// A set of counts one rule can test: the counts 0..most under which it fires, and the rule.
struct Atom {
  std::uint32_t counts;
  std::uint8_t op, a, b;
};

// The last atom is every count at all.
std::vector<Atom> Atoms(int most) {
  const std::uint32_t all = AllCounts(most);
  std::vector<Atom> atoms;
  std::unordered_map<std::uint32_t, bool> seen;
  const auto add = [&](std::uint8_t op, std::uint8_t a, std::uint8_t b) {
    const sim::Rule rule{1, sim::QuantityLiving, op, a, b, sim::Dead, 0};
    std::uint32_t counts = 0;
    for (int v = 0; v <= most; ++v)
      if (sim::RuleFires(rule, sim::NeighbourCounts{static_cast<std::uint8_t>(v), 0, 0, 0, 0}))
        counts |= std::uint32_t{1} << v;
    // The first, simplest rule of each set stands for it.
    if (counts != 0 && counts != all && seen.emplace(counts, true).second) atoms.push_back({counts, op, a, b});
  };
  // Operands past most + 1 test what most + 1 tests: no count reaches them.
  const int operands = most + 2;
  for (std::uint8_t op = sim::OperatorEqual; op <= sim::OperatorDigitSumLess; ++op)
    for (int a = 0; a < operands; ++a) {
      const bool usesB = op == sim::OperatorBetween || op == sim::OperatorOutside || op == sim::OperatorModulo;
      if (op == sim::OperatorModulo && a == 0) continue;
      for (int b = 0; b < (usesB ? operands : 1); ++b)
        add(op, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
    }
  atoms.push_back({all, sim::OperatorLess, static_cast<std::uint8_t>(operands), 0});
  return atoms;
}

// The rules of one group in their priorities: at most two, with different results. -1: no rule.
struct GroupRules {
  int first = -1, second = -1;
  sim::CellState firstResult = 0, secondResult = 0;
};

// Where a group's rules fire, and what they make of the cell there.
struct Outcome {
  std::uint32_t fires = 0;
  Masks makes{};
};

Outcome Evaluate(const std::vector<Atom>& atoms, const GroupRules& g) {
  Outcome o;
  if (g.first >= 0) {
    o.fires = atoms[g.first].counts;
    o.makes[g.firstResult] = o.fires;
  }
  if (g.second >= 0) {
    const std::uint32_t rest = atoms[g.second].counts & ~o.fires;
    o.makes[g.secondResult] |= rest;
    o.fires |= rest;
  }
  return o;
}

// No rule, then one, then two in either order, each making one of `results`, the simplest first,
// until `visit` returns true. A rule is tried only where `keep(atom, result, fired)` allows it,
// `fired` being the counts on which the rule before it fires.
template <class Keep, class Visit>
bool EachGroupRules(const std::vector<Atom>& atoms, const std::vector<sim::CellState>& results, Keep keep,
                    Visit visit) {
  if (visit(GroupRules{})) return true;
  const int n = static_cast<int>(atoms.size());
  for (int i = 0; i < n; ++i)
    for (sim::CellState r : results)
      if (keep(i, r, 0) && visit(GroupRules{i, -1, r, 0})) return true;
  for (int i = 0; i < n; ++i)
    for (sim::CellState r : results) {
      if (!keep(i, r, 0)) continue;
      for (int j = 0; j < n; ++j)
        if (j != i)
          for (sim::CellState s : results)
            if (s != r && keep(j, s, atoms[i].counts) && visit(GroupRules{i, j, r, s})) return true;
    }
  return false;
}

std::vector<sim::CellState> ResultsOf(const Masks& target) {
  std::vector<sim::CellState> results;
  for (sim::CellState r = 0; r < 4; ++r)
    if (target[r]) results.push_back(r);
  return results;
}

// A group's own rules that decide rightly wherever they fire, one for each set of counts they
// cover, the simplest first; and the covers no other one contains.
struct OwnChoices {
  std::vector<std::pair<std::uint32_t, GroupRules>> byCover;
  std::vector<std::uint32_t> widest;
};

OwnChoices Choices(const std::vector<Atom>& atoms, const Masks& target) {
  OwnChoices c;
  std::unordered_map<std::uint32_t, bool> seen;
  const auto right = [&](int atom, sim::CellState result, std::uint32_t fired) {
    return (atoms[atom].counts & ~fired & ~target[result]) == 0;
  };
  EachGroupRules(atoms, ResultsOf(target), right, [&](const GroupRules& g) {
    const std::uint32_t cover = Evaluate(atoms, g).fires;
    if (seen.emplace(cover, true).second) c.byCover.push_back({cover, g});
    return false;
  });
  for (const auto& [cover, rules] : c.byCover) {
    bool contained = false;
    for (const auto& [other, unused] : c.byCover)
      if (other != cover && (other & cover) == cover) {
        contained = true;
        break;
      }
    if (!contained) c.widest.push_back(cover);
  }
  return c;
}

const GroupRules* SimplestCovering(const OwnChoices& c, std::uint32_t counts) {
  for (const auto& [cover, rules] : c.byCover)
    if ((cover & counts) == counts) return &rules;
  return nullptr;
}

// Whether a state's own group can put right the counts where the Global group alone decides
// wrongly; many Global choices leave the same counts, so each answer is kept.
class Coverage {
 public:
  explicit Coverage(const OwnChoices& own) : own_(own) {}
  bool Covers(std::uint32_t counts) {
    if (const auto known = known_.find(counts); known != known_.end()) return known->second;
    const bool covered =
        std::any_of(own_.widest.begin(), own_.widest.end(), [&](std::uint32_t c) { return (c & counts) == counts; });
    known_.emplace(counts, covered);
    return covered;
  }

 private:
  const OwnChoices& own_;
  std::unordered_map<std::uint32_t, bool> known_;
};

// The counts at which a cell of state `own` ends wrongly when only the Global group decides it:
// where it fires its result, elsewhere the cell stays as it is.
std::uint32_t GlobalWrong(const Outcome& global, sim::CellState own, const Masks& target, std::uint32_t all) {
  std::uint32_t wrong = 0;
  for (int r = 0; r < 4; ++r) {
    const std::uint32_t gives = global.makes[r] | (r == own ? all & ~global.fires : 0);
    wrong |= gives & ~target[r];
  }
  return wrong;
}

void Write(const std::vector<Atom>& atoms, const GroupRules& g, sim::RuleQuantity quantity, sim::RuleGroup& group) {
  bool resultTaken[4] = {};
  int at = 0;
  const auto put = [&](int atom, sim::CellState result) {
    const Atom& a = atoms[atom];
    group.rules[at++] = {1, quantity, a.op, a.a, a.b, result, 0};
    resultTaken[result] = true;
  };
  if (g.first >= 0) put(g.first, g.firstResult);
  if (g.second >= 0) put(g.second, g.secondResult);
  // The rules left over stay off, with the results nobody took, as a reset leaves them.
  for (std::uint8_t result = 0; at < sim::kRulesPerGroup; ++result)
    if (!resultTaken[result]) group.rules[at++] = {0, 0, 0, 0, 0, result, 0};
}

// Checks the made table with the step's own decision, count by count and state by state.
bool Computes(const sim::RuleTable& table, const LifeRule& rule) {
  for (int v = 0; v <= rule.mostCount; ++v)
    for (sim::CellState own = 0; own < rule.states; ++own) {
      const auto dead = static_cast<std::uint8_t>(rule.mostCount - v);
      const std::uint8_t r = sim::ChooseResult(table, own, {static_cast<std::uint8_t>(v), 0, 0, dead, 0});
      if ((r == sim::kNoRuleFires ? own : r) != Becomes(rule, own, v)) return false;
    }
  return true;
}

std::string Refusal(const LifeRule& rule, bool survivalFits, bool birthFits) {
  const std::string survival = "survival on " + (rule.survive ? CountsText(rule.survive) : std::string("no count"));
  const std::string birth = "birth on " + (rule.birth ? CountsText(rule.birth) : std::string("no count"));
  std::string why;
  if (!survivalFits && !birthFits)
    why = survival + " and " + birth + " each take more";
  else if (!survivalFits)
    why = survival + " takes more";
  else if (!birthFits)
    why = birth + " takes more";
  else
    why = survival + " and " + birth + " each fit, but not with one Global group for both; together they take more";
  return why + " than the program's rules can say: four prioritised rules in the blue cells' group, four in the dead "
               "cells' group and four in the Global group, one of each to make a cell blue and one to " +
         (rule.states == 2 ? "kill it" : "kill it or turn it red");
}

}  // namespace

bool MakeRuleTable(const LifeRule& rule, sim::RuleTable& table, std::string& why) {
  const std::uint32_t all = AllCounts(rule.mostCount);
  const std::vector<Atom> atoms = Atoms(rule.mostCount);
  const Masks blueTarget = Target(rule, sim::Blue), deadTarget = Target(rule, sim::Dead);
  const OwnChoices blue = Choices(atoms, blueTarget), dead = Choices(atoms, deadTarget);
  Coverage blueCoverage(blue), deadCoverage(dead);
  std::vector<sim::CellState> globalResults = ResultsOf(blueTarget);
  for (sim::CellState r : ResultsOf(deadTarget))
    if (!blueTarget[r]) globalResults.push_back(r);
  const sim::RuleQuantity quantity = rule.states == 2 ? sim::QuantityLiving : sim::QuantityBlue;
  // The Global group decides where a cell's own group does not: the first choice of no Global
  // rule, one or two under which the own groups put right what it alone decides wrongly, for blue
  // cells, dead cells or both. A Global rule is tried only where they can put right its own part.
  const auto search = [&](bool forBlue, bool forDead, GroupRules& found) {
    const auto fits = [&](std::uint32_t blueWrong, std::uint32_t deadWrong) {
      return (!forBlue || blueCoverage.Covers(blueWrong)) && (!forDead || deadCoverage.Covers(deadWrong));
    };
    const auto keep = [&](int atom, sim::CellState result, std::uint32_t fired) {
      const std::uint32_t counts = atoms[atom].counts & ~fired;
      return fits(counts & ~blueTarget[result], counts & ~deadTarget[result]);
    };
    return EachGroupRules(atoms, globalResults, keep, [&](const GroupRules& global) {
      const Outcome g = Evaluate(atoms, global);
      if (!fits(GlobalWrong(g, sim::Blue, blueTarget, all), GlobalWrong(g, sim::Dead, deadTarget, all))) return false;
      found = global;
      return true;
    });
  };
  GroupRules global;
  if (!search(true, true, global)) {
    const bool survivalFits = search(true, false, global), birthFits = search(false, true, global);
    why = Refusal(rule, survivalFits, birthFits);
    return false;
  }
  const Outcome g = Evaluate(atoms, global);
  sim::RuleTable made{};
  for (sim::RuleGroup& group : made.groups) Write(atoms, GroupRules{}, quantity, group);
  Write(atoms, global, quantity, made.groups[sim::kGlobalGroup - 1]);
  Write(atoms, *SimplestCovering(blue, GlobalWrong(g, sim::Blue, blueTarget, all)), quantity,
        made.groups[sim::StateGroup(sim::Blue) - 1]);
  Write(atoms, *SimplestCovering(dead, GlobalWrong(g, sim::Dead, deadTarget, all)), quantity,
        made.groups[sim::StateGroup(sim::Dead) - 1]);
  // The dying states pass on whatever their neighbours.
  const int everyCount = static_cast<int>(atoms.size()) - 1;
  if (rule.states >= 3)
    Write(atoms, {everyCount, -1, rule.states == 4 ? sim::Green : sim::Dead, 0}, quantity,
          made.groups[sim::StateGroup(sim::Red) - 1]);
  if (rule.states == 4)
    Write(atoms, {everyCount, -1, sim::Dead, 0}, quantity, made.groups[sim::StateGroup(sim::Green) - 1]);
  // The cell values as at start-up: dead 0, blue 1, red 2, green 3.
  for (std::uint8_t s = 0; s < 4; ++s) made.groups[0].rules[s].value = s;
  if (!Computes(made, rule)) {
    why = "the rules made for it do not compute it";
    return false;
  }
  table = made;
  return true;
}

bool MakeRunRule(const std::string& text, std::vector<sim::NeighbourhoodEntry>& cycle, sim::RuleTable& table,
                 std::string& why, std::string* caution) {
  LifeRule rule;
  if (!ParseRule(text, rule, why)) {
    why = "'" + text + "': " + why;
    return false;
  }
  if (caution) *caution = rule.caution.empty() ? "" : "'" + text + "': " + rule.caution;
  std::vector<sim::NeighbourhoodEntry> runs = cycle;
  if (runs.empty() && rule.neighbourhoodNamed) runs = {rule.neighbourhood};
  int most = runs.empty() ? sim::NeighbourCount({1, 1, 1, 0}) : 0;
  for (const sim::NeighbourhoodEntry& e : runs) most = std::max(most, sim::NeighbourCount(e));
  rule.mostCount = std::max(rule.mostCount, most);
  if (!MakeRuleTable(rule, table, why)) {
    why = "'" + text + "' cannot be made: " + why;
    return false;
  }
  cycle = runs;
  return true;
}

std::string GollyRuleOf(const sim::RuleTable& table, const sim::NeighbourhoodEntry& entry) {
  if (entry.centre) return "";
  const char* letter = entry.face && entry.edge && entry.corner ? ""
                       : entry.face && !entry.edge && !entry.corner ? "F"
                       : !entry.face && entry.edge && !entry.corner ? "E"
                       : !entry.face && !entry.edge && entry.corner ? "C"
                                                                   : nullptr;
  if (!letter) return "";
  const int n = sim::NeighbourCount(entry);
  const sim::RuleGroup& global = table.groups[sim::kGlobalGroup - 1];
  std::uint32_t survive = 0, birth = 0;
  for (int v = 0; v <= n; ++v) {
    const int total = v * global.rules[sim::Blue].value + (n - v) * global.rules[sim::Dead].value;
    const sim::NeighbourCounts counts{static_cast<std::uint8_t>(v), 0, 0, static_cast<std::uint8_t>(n - v),
                                      static_cast<std::uint8_t>(total)};
    for (sim::CellState own : {sim::Blue, sim::Dead}) {
      const std::uint8_t r = sim::ChooseResult(table, own, counts);
      const std::uint8_t becomes = r == sim::kNoRuleFires ? own : r;
      if (becomes != sim::Blue && becomes != sim::Dead) return "";
      if (becomes == sim::Blue) (own == sim::Blue ? survive : birth) |= std::uint32_t{1} << v;
    }
  }
  // Golly's 3D rules refuse birth on 0.
  if (birth & 1) return "";
  return "3D" + CountsText(survive) + "/" + CountsText(birth) + letter;
}

}  // namespace notation
