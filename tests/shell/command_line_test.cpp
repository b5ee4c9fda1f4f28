// The desktop command line decided from its words: which file is the image and which the rules,
// the window's options, and what is refused.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "notation/neighbours.h"
#include "sim/rule_decision.h"

namespace {

using Action = shell::CommandLine::Action;

struct Case {
  std::vector<const char*> args;
  Action action;
  std::string image, rules;
  int scale;
  bool fullScreen;
  std::string refusal;
  int pace = -1;
};

TEST(CommandLine, DecidesFromTheWordsAlone) {
  const Case cases[] = {
      {{}, Action::kRun, "", "", 0, false, ""},
      {{"WELT.BLD"}, Action::kRun, "WELT.BLD", "", 0, false, ""},
      {{"regeln.kfg"}, Action::kRun, "", "regeln.kfg", 0, false, ""},
      {{"r.Kfg", "w.bld"}, Action::kRun, "w.bld", "r.Kfg", 0, false, ""},
      // Other names take the first free place, the image first.
      {{"eins", "zwei"}, Action::kRun, "eins", "zwei", 0, false, ""},
      {{"r.kfg", "bild"}, Action::kRun, "bild", "r.kfg", 0, false, ""},
      {{"--scale", "3", "--fullscreen", "a.bld"}, Action::kRun, "a.bld", "", 3, true, ""},
      {{"--scale=1"}, Action::kRun, "", "", 1, false, ""},
      {{"--", "--odd.bld"}, Action::kRun, "--odd.bld", "", 0, false, ""},
      {{"-"}, Action::kRun, "-", "", 0, false, ""},
      {{"a.bld", "--help", "--bogus"}, Action::kHelp, "", "", 0, false, ""},
      {{"-h"}, Action::kHelp, "", "", 0, false, ""},
      {{"--version"}, Action::kVersion, "", "", 0, false, ""},
      {{"--bogus"}, Action::kRefuse, "", "", 0, false, "unknown option '--bogus'"},
      {{"-x"}, Action::kRefuse, "", "", 0, false, "unknown option '-x'"},
      {{"a.bld", "b.bld"}, Action::kRefuse, "", "", 0, false, "more than one image: 'a.bld' and 'b.bld'"},
      {{"a", "b", "c"}, Action::kRefuse, "", "", 0, false, "more than one rule configuration: 'b' and 'c'"},
      {{"--scale"}, Action::kRefuse, "", "", 0, false, "--scale needs a number, 1 to 8"},
      {{"--scale", "0"}, Action::kRefuse, "", "", 0, false, "--scale takes a whole number from 1 to 8, not '0'"},
      {{"--scale", "9"}, Action::kRefuse, "", "", 0, false, "--scale takes a whole number from 1 to 8, not '9'"},
      {{"--scale", "2x"}, Action::kRefuse, "", "", 0, false, "--scale takes a whole number from 1 to 8, not '2x'"},
      {{"--scale="}, Action::kRefuse, "", "", 0, false, "--scale takes a whole number from 1 to 8, not ''"},
      {{"--pace", "0"}, Action::kRun, "", "", 0, false, "", 0},
      {{"w.bld", "--pace=60000", "--scale", "2"}, Action::kRun, "w.bld", "", 2, false, "", 60000},
      {{"--pace", "250", "--pace", "1000"}, Action::kRun, "", "", 0, false, "", 1000},
      {{"--pace"}, Action::kRefuse, "", "", 0, false, "--pace needs milliseconds, 0 to 60000"},
      {{"--pace", "60001"}, Action::kRefuse, "", "", 0, false,
       "--pace takes milliseconds, a whole number from 0 to 60000, not '60001'"},
      {{"--pace", "-5"}, Action::kRefuse, "", "", 0, false,
       "--pace takes milliseconds, a whole number from 0 to 60000, not '-5'"},
      {{"--pace=0.5"}, Action::kRefuse, "", "", 0, false,
       "--pace takes milliseconds, a whole number from 0 to 60000, not '0.5'"},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const char* a : c.args) words += std::string(a) + " ";
    SCOPED_TRACE(words);
    const shell::CommandLine line = shell::ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.refusal, c.refusal);
    if (c.action != Action::kRun) continue;
    EXPECT_EQ(line.image, c.image);
    EXPECT_EQ(line.rules, c.rules);
    EXPECT_EQ(line.scale, c.scale);
    EXPECT_EQ(line.fullScreen, c.fullScreen);
    EXPECT_EQ(line.pace, c.pace);
  }
}

// A rule of another tool's notation is made into the table, with the neighbourhood it names
// unless --neighbours gives one; each case says which counts a blue cell survives and a dead one
// is born on, among those it tries.
TEST(CommandLine, TakesRulesNeighbourhoodsAndTheBoundary) {
  struct RuleCase {
    std::vector<const char*> args;
    bool made;
    std::vector<std::string> neighbours;
    bool wrap;
    std::vector<int> survive, birth;  // of the counts the neighbourhood reaches
  } cases[] = {
      {{"--rule", "3D4,5/5", "--neighbours", "FE", "--wrap"}, true, {"FE"}, true, {4, 5}, {5}},
      {{"--rule=4555", "W.BLD"}, true, {"FEC"}, false, {4, 5}, {5}},
      {{"--rule", "3D1/1F"}, true, {"F"}, false, {1}, {1}},
      {{"--neighbours=fe,z", "--rule", "B2"}, true, {"FE", "Z"}, false, {}, {2}},
      {{"--rule", "S4,5/B5"}, true, {}, false, {4, 5}, {5}},
      {{"--neighbours", "C"}, false, {"C"}, false, {}, {}},
      {{"--wrap"}, false, {}, true, {}, {}},
  };
  for (const RuleCase& c : cases) {
    std::string words;
    for (const char* a : c.args) words += std::string(a) + " ";
    SCOPED_TRACE(words);
    const shell::CommandLine line = shell::ParseCommandLine(c.args);
    ASSERT_EQ(line.action, Action::kRun) << line.refusal;
    std::vector<std::string> neighbours;
    for (const sim::NeighbourhoodEntry& e : line.neighbours) neighbours.push_back(notation::NeighboursText(e));
    EXPECT_EQ(neighbours, c.neighbours);
    EXPECT_EQ(line.wrap, c.wrap);
    ASSERT_EQ(line.madeRules.has_value(), c.made);
    if (!c.made) continue;
    // The counts the run's neighbourhood reaches, the cell itself included; without one, all.
    int most = line.neighbours.empty() ? 27 : 0;
    for (const sim::NeighbourhoodEntry& e : line.neighbours) most = std::max(most, sim::NeighbourCount(e));
    std::vector<int> survive, birth;
    for (int v = 0; v <= most; ++v) {
      const sim::NeighbourCounts n{static_cast<std::uint8_t>(v), 0, 0, 0, 0};
      const std::uint8_t blue = sim::ChooseResult(*line.madeRules, sim::Blue, n);
      if (blue == sim::kNoRuleFires || blue == sim::Blue) survive.push_back(v);
      if (sim::ChooseResult(*line.madeRules, sim::Dead, n) == sim::Blue) birth.push_back(v);
    }
    EXPECT_EQ(survive, c.survive);
    EXPECT_EQ(birth, c.birth);
  }
}

// A rule read otherwise than 2D Life reads it is taken, with a line for main to say.
TEST(CommandLine, SaysHowARuleOfRunTogetherDigitsIsRead) {
  EXPECT_EQ(shell::ParseCommandLine(std::vector<const char*>{"--rule", "B3/S23"}).caution,
            "'B3/S23': S23 is read as the count 23; for the counts 2 and 3, as 2D Life reads S23, write S2,3");
  EXPECT_EQ(shell::ParseCommandLine(std::vector<const char*>{"--rule", "B3/S2,3"}).caution, "");
}

TEST(CommandLine, RefusesRulesAndNeighbourhoodsItCannotTake) {
  const Case cases[] = {
      {{"--rule"}, Action::kRefuse, "", "", 0, false, "--rule needs a value"},
      {{"--rule="}, Action::kRefuse, "", "", 0, false, "--rule needs a value"},
      {{"--neighbours"}, Action::kRefuse, "", "", 0, false, "--neighbours needs a value"},
      {{"--neighbours", "FX"}, Action::kRefuse, "", "", 0, false,
       "'X' in the neighbourhood entry 'FX' is none of F (faces), E (edges), C (corners) and Z (the cell itself)"},
      {{"--rule", "3D4/5H"}, Action::kRefuse, "", "", 0, false,
       "'3D4/5H': the program has no hexahedral neighbourhood (H); it counts faces (F), edges (E), corners (C) or "
       "all 26 (no letter)"},
      {{"--rule", "S1/B1/C5"}, Action::kRefuse, "", "", 0, false,
       "'S1/B1/C5': the program's cells have four states (dead, blue, red, green), so a rule of 2, 3 or 4 states, "
       "not 5"},
      {{"R.KFG", "--rule", "B5"}, Action::kRefuse, "", "", 0, false,
       "a rule configuration and --rule: 'R.KFG' and 'B5'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const shell::CommandLine line = shell::ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.refusal, c.refusal);
  }
  const shell::CommandLine line = shell::ParseCommandLine(std::vector<const char*>{"--rule", "S1,3,6,10,15,21,25/B5"});
  EXPECT_EQ(line.refusal.rfind("'S1,3,6,10,15,21,25/B5' cannot be made: survival on 1,3,6,10,15,21,25 takes more", 0),
            0u)
      << line.refusal;
}

}  // namespace
