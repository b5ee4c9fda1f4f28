// The batch runner's command line decided from its words.
#include "run/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = run::RunOptions::Action;

std::string Words(const std::vector<const char*>& args) {
  std::string s;
  for (const char* a : args) s += std::string(a) + " ";
  return s;
}

TEST(RunOptions, ReadsARun) {
  const std::vector<const char*> args = {"W.BLD",    "--rules",  "R.KFG", "--generations", "12",     "--wrap",
                                         "--out=O.BLD", "--counts", "c.csv", "--frames",      "bilder", "--neighbours",
                                         "FEC,fe,Z,FZ"};
  const run::RunOptions o = run::ParseRunOptions(args);
  ASSERT_EQ(o.action, Action::kRun) << o.refusal;
  EXPECT_EQ(o.image, "W.BLD");
  EXPECT_EQ(o.rules, "R.KFG");
  EXPECT_EQ(o.generations, 12u);
  EXPECT_TRUE(o.wrap);
  EXPECT_EQ(o.out, "O.BLD");
  EXPECT_EQ(o.counts, "c.csv");
  EXPECT_EQ(o.frames, "bilder");
  ASSERT_EQ(o.neighbours.size(), 4u);
  const sim::NeighbourhoodEntry expected[4] = {{1, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(o.neighbours[i].face, expected[i].face) << i;
    EXPECT_EQ(o.neighbours[i].edge, expected[i].edge) << i;
    EXPECT_EQ(o.neighbours[i].corner, expected[i].corner) << i;
    EXPECT_EQ(o.neighbours[i].centre, expected[i].centre) << i;
  }
}

TEST(RunOptions, DecidesWhatToDoOrWhyNot) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    std::string refusal;
  } cases[] = {
      {{"W.BLD", "--generations", "0"}, Action::kRun, ""},
      {{"--make-rules", "S4,5/B5", "O.KFG"}, Action::kMakeRules, ""},
      {{"W.BLD", "--help"}, Action::kHelp, ""},
      {{"--version"}, Action::kVersion, ""},
      {{"W.BLD"}, Action::kRefuse, "--generations is missing: how many generations to compute"},
      {{"--generations", "3"}, Action::kRefuse, "no image to run"},
      {{"A.BLD", "B.BLD", "--generations", "3"}, Action::kRefuse, "one image at a time, not 'A.BLD' and 'B.BLD'"},
      {{"W.BLD", "--generations", "-1"}, Action::kRefuse,
       "--generations takes a whole number from 0 to 100000000, not '-1'"},
      {{"W.BLD", "--generations", "1e3"}, Action::kRefuse,
       "--generations takes a whole number from 0 to 100000000, not '1e3'"},
      {{"W.BLD", "--generations"}, Action::kRefuse, "--generations needs a value"},
      {{"W.BLD", "--generations", "3", "--out="}, Action::kRefuse, "--out needs a value"},
      {{"W.BLD", "--generations", "3", "--fast"}, Action::kRefuse, "unknown option '--fast'"},
      {{"W.BLD", "--generations", "3", "--neighbours", "FEC,,FE"}, Action::kRefuse,
       "a neighbourhood entry is empty; each is one or more of F, E, C and Z, as in FEC,FE"},
      {{"W.BLD", "--generations", "3", "--neighbours", "FX"}, Action::kRefuse,
       "'X' in the neighbourhood entry 'FX' is none of F (faces), E (edges), C (corners) and Z (the cell itself)"},
      // A character beyond ASCII is quoted whole, as typed, even where its bytes are no UTF-8.
      {{"W.BLD", "--generations", "3", "--neighbours", "F\xC3\xA4"}, Action::kRefuse,
       "'\xC3\xA4' in the neighbourhood entry 'F\xC3\xA4' is none of F (faces), E (edges), C (corners) and Z (the cell "
       "itself)"},
      {{"W.BLD", "--generations", "3", "--neighbours", "\xE2\x82\xAC\x46"}, Action::kRefuse,
       "'\xE2\x82\xAC' in the neighbourhood entry '\xE2\x82\xAC\x46' is none of F (faces), E (edges), C (corners) and Z "
       "(the cell itself)"},
      {{"W.BLD", "--generations", "3", "--neighbours", "F\xA4\xA4" "E"}, Action::kRefuse,
       "'\xA4\xA4' in the neighbourhood entry 'F\xA4\xA4" "E' is none of F (faces), E (edges), C (corners) and Z (the cell "
       "itself)"},
      {{"W.BLD", "--generations", "3", "--neighbours", "FF"}, Action::kRefuse,
       "the neighbourhood entry 'FF' names F twice"},
      {{"W.BLD", "--generations", "3", "--neighbours", "F,E,C,Z,F"}, Action::kRefuse,
       "the program cycles through at most 4 neighbourhood entries, not 5"},
      {{"--make-rules", "S4,5/B5"}, Action::kRefuse,
       "--make-rules takes the rule and one file to write, as in --make-rules \"S4,5/B5\" OUT.KFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Words(c.args));
    const run::RunOptions o = run::ParseRunOptions(c.args);
    EXPECT_EQ(o.action, c.action);
    EXPECT_EQ(o.refusal, c.refusal);
  }
}

}  // namespace
