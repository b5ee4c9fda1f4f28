// The desktop command line decided from its words: which file is the image and which the rules,
// the window's options, and what is refused.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = shell::CommandLine::Action;

// The expected image, rules, scale and fullScreen count in kRun rows only; in help, version and
// refusal rows they are fillers that no check reads.
struct Case {
  std::vector<const char*> args;
  Action action;
  std::string image, rules;
  // 0 stands for no --scale among the words, which cannot clash with a given scale because the
  // accepted range is 1 to 8.
  int scale;
  bool fullScreen;
  std::string refusal;
};

// Each row is parsed on its own, so rows may be added in any order. The help row with '--bogus'
// behind '--help' fixes a precedence: help is the answer even though an unknown option follows.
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
  };
  for (const Case& c : cases) {
    std::string words;
    for (const char* a : c.args) words += std::string(a) + " ";
    // Names the failing row by its words, since all rows share the same EXPECT lines. The row
    // without words leaves an empty trace.
    SCOPED_TRACE(words);
    const shell::CommandLine line = shell::ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    // Compared before the kRun filter, so a run, help or version result must also leave the
    // refusal text empty.
    EXPECT_EQ(line.refusal, c.refusal);
    // What the parser leaves in the other fields when it does not run is left open here: for
    // 'a.bld --help' the row says image "", but that is not compared.
    if (c.action != Action::kRun) continue;
    EXPECT_EQ(line.image, c.image);
    EXPECT_EQ(line.rules, c.rules);
    EXPECT_EQ(line.scale, c.scale);
    EXPECT_EQ(line.fullScreen, c.fullScreen);
  }
}

}  // namespace
