#include "run/life_rules.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "sim/rule_decision.h"

namespace run {

namespace {

constexpr std::uint32_t kAllCounts = (1u << (kMostNeighbours + 1)) - 1;

bool ParseCounts(const std::string& list, std::uint32_t& counts, std::string& why) {
  counts = 0;
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(at, end - at);
    std::size_t dash = item.find("..");
    std::size_t width = 2;
    if (dash == std::string::npos) {
      dash = item.find('-');
      width = 1;
    }
    const std::string from = dash == std::string::npos ? item : item.substr(0, dash);
    const std::string to = dash == std::string::npos ? item : item.substr(dash + width);
    const auto number = [&](const std::string& s, int& n) {
      if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); })) {
        why = "'" + item + "' is no count or range of counts";
        return false;
      }
      n = std::stoi(s);
      if (n > kMostNeighbours) {
        why = "a cell has at most " + std::to_string(kMostNeighbours) + " neighbours, so there is no count " + s;
        return false;
      }
      return true;
    };
    int low = 0, high = 0;
    if (!number(from, low) || !number(to, high)) return false;
    if (high < low) {
      why = "the range '" + item + "' runs backwards";
      return false;
    }
    for (int n = low; n <= high; ++n) counts |= 1u << n;
    at = end + 1;
    if (end + 1 == list.size()) {
      why = "a count is missing after the last comma";
      return false;
    }
  }
  return true;
}

// A set of counts one rule can test: the counts 0..26 under which it fires, and the rule.
struct Atom {
  std::uint32_t counts;
  std::uint8_t op, a, b;
};

std::vector<Atom> Atoms() {
  std::vector<Atom> atoms;
  std::unordered_map<std::uint32_t, bool> seen;
  const auto add = [&](std::uint8_t op, std::uint8_t a, std::uint8_t b) {
    const sim::Rule rule{1, sim::QuantityLiving, op, a, b, sim::Dead, 0};
    std::uint32_t counts = 0;
    for (int v = 0; v <= kMostNeighbours; ++v) {
      const sim::NeighbourCounts n{static_cast<std::uint8_t>(v), 0, 0, 0, 0};
      if (sim::RuleFires(rule, n)) counts |= 1u << v;
    }
    // The first, simplest rule of each set stands for it.
    if (counts != 0 && counts != kAllCounts && seen.emplace(counts, true).second) atoms.push_back({counts, op, a, b});
  };
  // Operands past 27 test what 27 tests: no count reaches them.
  constexpr std::uint8_t kOperands = kMostNeighbours + 2;
  for (std::uint8_t op = sim::OperatorEqual; op <= sim::OperatorDigitSumLess; ++op)
    for (std::uint8_t a = 0; a < kOperands; ++a) {
      const bool usesB = op == sim::OperatorBetween || op == sim::OperatorOutside || op == sim::OperatorModulo;
      if (op == sim::OperatorModulo && a == 0) continue;
      for (std::uint8_t b = 0; b < (usesB ? kOperands : 1); ++b) add(op, a, b);
    }
  // Every count at all: "< A" with A beyond every count.
  atoms.push_back({kAllCounts, sim::OperatorLess, kOperands, 0});
  return atoms;
}

// The rules of one group in their priorities: at most one that makes the cell blue and one that
// kills it, in either order. -1: no such rule.
struct GroupRules {
  int first = -1, second = -1;
  bool firstMakesBlue = false;
};

// Where a group's rules fire, and where they make the cell blue, given what becomes of a cell
// when none of them fires (blue: it keeps being blue).
struct Outcome {
  std::uint32_t fires, blue;
};

Outcome Evaluate(const std::vector<Atom>& atoms, const GroupRules& g) {
  Outcome o{0, 0};
  if (g.first >= 0) {
    o.fires = atoms[g.first].counts;
    if (g.firstMakesBlue) o.blue = o.fires;
  }
  if (g.second >= 0) {
    const std::uint32_t rest = atoms[g.second].counts & ~o.fires;
    if (!g.firstMakesBlue) o.blue |= rest;
    o.fires |= rest;
  }
  return o;
}

std::vector<GroupRules> AllGroupRules(const std::vector<Atom>& atoms) {
  std::vector<GroupRules> all = {GroupRules{}};
  const int n = static_cast<int>(atoms.size());
  for (int i = 0; i < n; ++i)
    for (bool blue : {true, false}) all.push_back({i, -1, blue});
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j)
        for (bool blue : {true, false}) all.push_back({i, j, blue});
  return all;
}

// A group's own rules that decide rightly wherever they fire, one for each set of counts they
// cover, the simplest first; and the covers no other one contains.
struct OwnChoices {
  std::vector<std::pair<std::uint32_t, GroupRules>> byCover;
  std::vector<std::uint32_t> widest;
};

OwnChoices Choices(const std::vector<Atom>& atoms, const std::vector<GroupRules>& all, std::uint32_t blueCounts) {
  OwnChoices c;
  std::unordered_map<std::uint32_t, bool> seen;
  for (const GroupRules& g : all) {
    const Outcome o = Evaluate(atoms, g);
    if ((o.blue ^ (blueCounts & o.fires)) != 0) continue;
    if (seen.emplace(o.fires, true).second) c.byCover.push_back({o.fires, g});
  }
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

bool Covered(const std::vector<std::uint32_t>& covers, std::uint32_t counts) {
  for (std::uint32_t c : covers)
    if ((c & counts) == counts) return true;
  return false;
}

const GroupRules* SimplestCovering(const OwnChoices& c, std::uint32_t counts) {
  for (const auto& [cover, rules] : c.byCover)
    if ((cover & counts) == counts) return &rules;
  return nullptr;
}

void Write(const std::vector<Atom>& atoms, const GroupRules& g, sim::RuleGroup& group) {
  bool resultTaken[4] = {};
  int at = 0;
  const auto put = [&](int atom, std::uint8_t result) {
    const Atom& a = atoms[atom];
    group.rules[at++] = {1, sim::QuantityLiving, a.op, a.a, a.b, result, 0};
    resultTaken[result] = true;
  };
  if (g.first >= 0) put(g.first, g.firstMakesBlue ? sim::Blue : sim::Dead);
  if (g.second >= 0) put(g.second, g.firstMakesBlue ? sim::Dead : sim::Blue);
  // The rules left over stay off, with the results nobody took, as a reset leaves them.
  for (std::uint8_t result = 0; at < sim::kRulesPerGroup; ++result)
    if (!resultTaken[result]) group.rules[at++] = {0, 0, 0, 0, 0, result, 0};
}

// Checks the made table with the step's own decision, count by count.
bool Computes(const sim::RuleTable& table, const LifeRule& rule) {
  const sim::RuleTable kept = sim::ruleTable;
  sim::ruleTable = table;
  bool right = true;
  for (int v = 0; v <= kMostNeighbours; ++v) {
    const sim::NeighbourCounts n{static_cast<std::uint8_t>(v), 0, 0, static_cast<std::uint8_t>(kMostNeighbours - v), 0};
    const auto becomes = [&](sim::CellState own) {
      const std::uint8_t r = sim::ChooseResult(own, n);
      return r == sim::kNoRuleFires ? own : r;
    };
    right = right && becomes(sim::Blue) == ((rule.survive >> v & 1) ? sim::Blue : sim::Dead);
    right = right && becomes(sim::Dead) == ((rule.birth >> v & 1) ? sim::Blue : sim::Dead);
  }
  sim::ruleTable = kept;
  return right;
}

}  // namespace

bool ParseLifeRule(const std::string& text, LifeRule& rule, std::string& why) {
  std::string t;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t slash = t.find('/');
  if (slash == std::string::npos || t.find('/', slash + 1) != std::string::npos) {
    why = "a rule is written as S<counts>/B<counts>, for example S4,5/B5";
    return false;
  }
  rule = {};
  bool seenS = false, seenB = false;
  for (const std::string& part : {t.substr(0, slash), t.substr(slash + 1)}) {
    if (part.empty() || (part[0] != 'S' && part[0] != 'B')) {
      why = "each part of the rule begins with S (survival) or B (birth), for example S4,5/B5";
      return false;
    }
    bool& seen = part[0] == 'S' ? seenS : seenB;
    if (seen) {
      why = std::string("the rule has two ") + (part[0] == 'S' ? "survival" : "birth") + " parts";
      return false;
    }
    seen = true;
    if (!ParseCounts(part.substr(1), part[0] == 'S' ? rule.survive : rule.birth, why)) return false;
  }
  return true;
}

std::string CountsText(std::uint32_t counts) {
  std::string text;
  for (int n = 0; n <= kMostNeighbours; ++n) {
    if (!(counts >> n & 1)) continue;
    int last = n;
    while (last < kMostNeighbours && (counts >> (last + 1) & 1)) ++last;
    if (!text.empty()) text += ',';
    text += std::to_string(n);
    if (last >= n + 2) {
      text += ".." + std::to_string(last);
      n = last;
    }
  }
  return text;
}

bool MakeRuleTable(const LifeRule& rule, sim::RuleTable& table, std::string& why) {
  const std::vector<Atom> atoms = Atoms();
  const std::vector<GroupRules> all = AllGroupRules(atoms);
  const OwnChoices blue = Choices(atoms, all, rule.survive), dead = Choices(atoms, all, rule.birth);
  // The Global group decides where a cell's own group does not: first no Global rule, then one,
  // then two. A blue cell that no rule decides stays blue, a dead one dead.
  bool survivalFits = false, birthFits = false;
  for (const GroupRules& global : all) {
    const Outcome g = Evaluate(atoms, global);
    const std::uint32_t blueWrong = ((g.blue | (kAllCounts & ~g.fires)) ^ rule.survive) & kAllCounts;
    const std::uint32_t deadWrong = (g.blue ^ rule.birth) & kAllCounts;
    const bool survival = Covered(blue.widest, blueWrong), birth = Covered(dead.widest, deadWrong);
    survivalFits = survivalFits || survival;
    birthFits = birthFits || birth;
    if (!survival || !birth) continue;
    table = {};
    for (int group = 0; group < sim::kGroupCount; ++group) Write(atoms, GroupRules{}, table.groups[group]);
    Write(atoms, global, table.groups[sim::kGlobalGroup - 1]);
    Write(atoms, *SimplestCovering(blue, blueWrong), table.groups[sim::StateGroup(sim::Blue) - 1]);
    Write(atoms, *SimplestCovering(dead, deadWrong), table.groups[sim::StateGroup(sim::Dead) - 1]);
    // The cell values as at start-up: dead 0, blue 1, red 2, green 3.
    for (int s = 0; s < 4; ++s) table.groups[0].rules[s].value = static_cast<std::uint8_t>(s);
    if (Computes(table, rule)) return true;
    why = "the rules made for it do not compute it";
    return false;
  }
  const std::string survival = "survival on " + (rule.survive ? CountsText(rule.survive) : std::string("no count"));
  const std::string birth = "birth on " + (rule.birth ? CountsText(rule.birth) : std::string("no count"));
  if (!survivalFits && !birthFits)
    why = survival + " and " + birth + " each take more";
  else if (!survivalFits)
    why = survival + " takes more";
  else if (!birthFits)
    why = birth + " takes more";
  else
    why = survival + " and " + birth + " each fit, but not with one Global group for both; together they take more";
  why += " than the program's rules can say: four prioritised rules in the blue cells' group, four in the dead "
         "cells' group and four in the Global group, one of each to make a cell blue and one to kill it";
  return false;
}

}  // namespace run
