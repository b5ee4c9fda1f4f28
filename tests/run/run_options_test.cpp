// The batch runner's command line decided from its words.
#include "run/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = run::RunOptions::Action;

// Gives command lines, as words without the program's name, to run::ParseRunOptions and checks the
// decision that comes back. The action says what is to be done; with kRefuse the refusal holds the
// message for the user, and in the accepted cases it is empty. One test reads every value of a
// full run, the other takes a table of short lines and compares action and message exactly. Words
// joins the arguments so that a failing case can be recognised in the trace.
std::string Words(const std::vector<const char*>& args) {
  std::string s;
  for (const char* a : args) s += std::string(a) + " ";
  return s;
}

TEST(RunOptions, ReadsARun) {
  // Values are given both as the next word and after '=', and both forms have to work in one line.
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
  // Asserted, not just expected, because the loop below reads four entries.
  ASSERT_EQ(o.neighbours.size(), 4u);
  // The fields are face, edge, corner and centre, so FEC is 1, 1, 1, 0 and Z alone is 0, 0, 0, 1.
  // Lower case counts the same, and the entries keep the order in which they were given.
  const sim::NeighbourhoodEntry expected[4] = {{1, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(o.neighbours[i].face, expected[i].face) << i;
    EXPECT_EQ(o.neighbours[i].edge, expected[i].edge) << i;
    EXPECT_EQ(o.neighbours[i].corner, expected[i].corner) << i;
    EXPECT_EQ(o.neighbours[i].centre, expected[i].centre) << i;
  }
}

TEST(RunOptions, ReadsTheOutputsForOtherPrograms) {
  const std::vector<const char*> args = {"W.rle", "--generations=9", "--rule", "3D1/1F", "--out", "O.rle3",
                                         "--vox", "bilder", "--ply", "m.ply", "--npy", "a.npy", "--every", "3",
                                         "--view", "-50,60,300", "--grid", "--frames", "f", "--force"};
  const run::RunOptions o = run::ParseRunOptions(args);
  ASSERT_EQ(o.action, Action::kRun) << o.refusal;
  EXPECT_EQ(o.image, "W.rle");
  EXPECT_TRUE(o.notedRules.has_value());
  ASSERT_EQ(o.neighbours.size(), 1u);  // the faces the rule names
  EXPECT_EQ(o.neighbours[0].face, 1);
  EXPECT_EQ(o.neighbours[0].edge, 0);
  EXPECT_EQ(o.out, "O.rle3");
  EXPECT_EQ(o.vox, "bilder");
  EXPECT_EQ(o.ply, "m.ply");
  EXPECT_EQ(o.npy, "a.npy");
  EXPECT_EQ(o.every, 3u);
  ASSERT_TRUE(o.view.has_value());
  EXPECT_EQ(o.view->turn, -50);
  EXPECT_EQ(o.view->tilt, 60);
  EXPECT_EQ(o.view->zoom, 300);
  EXPECT_EQ(o.view->distance, 600);  // the start-up distance where none is given
  EXPECT_TRUE(o.grid);
  EXPECT_TRUE(o.force);
  const run::RunOptions v = run::ParseRunOptions(std::vector<const char*>{"W.BLD", "--generations", "1", "--view",
                                                                         "40,-60,50,1500"});
  ASSERT_TRUE(v.view.has_value()) << v.refusal;
  EXPECT_EQ(v.view->distance, 1500);
}

// --convert is a run of no generations whose one output its name chooses.
TEST(RunOptions, ConvertsToTheKindTheNameSays) {
  struct Case {
    const char* to;
    std::string run::RunOptions::*output;
  } cases[] = {{"W.BLD", &run::RunOptions::out}, {"w.rle", &run::RunOptions::out}, {"w.VOX", &run::RunOptions::vox},
               {"w.ply", &run::RunOptions::ply}, {"w.npy", &run::RunOptions::npy}, {"anders", &run::RunOptions::out}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const run::RunOptions o = run::ParseRunOptions(std::vector<const char*>{"--convert", "IN.rle", c.to});
    ASSERT_EQ(o.action, Action::kRun) << o.refusal;
    EXPECT_EQ(o.image, "IN.rle");
    EXPECT_EQ(o.generations, 0u);
    EXPECT_EQ(o.*c.output, c.to);
    int outputs = 0;
    for (const std::string* s : {&o.out, &o.vox, &o.ply, &o.npy, &o.counts, &o.frames}) outputs += !s->empty();
    EXPECT_EQ(outputs, 1);
  }
  EXPECT_TRUE(run::NamesRle3("a.RLE3"));
  EXPECT_TRUE(run::NamesRle3("dir.x/a.rle"));
  EXPECT_FALSE(run::NamesRle3("a.rle.bld"));
  EXPECT_TRUE(run::NamesVoxFile("a.Vox"));
  EXPECT_FALSE(run::NamesVoxFile("voxels"));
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
      {{"W.BLD", "--generations", "3", "--rule", "3D4,5/5H"}, Action::kRefuse,
       "'3D4,5/5H': the program has no hexahedral neighbourhood (H); it counts faces (F), edges (E), corners (C) or "
       "all 26 (no letter)"},
      {{"W.BLD", "--generations", "3", "--rule", "B5", "--rules", "R.KFG"}, Action::kRefuse,
       "--rules and --rule: 'R.KFG' and 'B5', one of them"},
      {{"W.BLD", "--generations", "3", "--every", "0"}, Action::kRefuse,
       "--every takes a whole number from 1 to 100000000, not '0'"},
      {{"W.BLD", "--generations", "3", "--view", "0,0"}, Action::kRefuse,
       "--view takes TURN,TILT,ZOOM or TURN,TILT,ZOOM,DISTANCE, whole numbers within -50..40, -60..60, 50..300 and "
       "600..1500 as the main screen's controls keep them, not '0,0'"},
      {{"W.BLD", "--generations", "3", "--view", "41,0,100"}, Action::kRefuse,
       "--view takes TURN,TILT,ZOOM or TURN,TILT,ZOOM,DISTANCE, whole numbers within -50..40, -60..60, 50..300 and "
       "600..1500 as the main screen's controls keep them, not '41,0,100'"},
      {{"W.BLD", "--generations", "3", "--view", "0,0,100,599"}, Action::kRefuse,
       "--view takes TURN,TILT,ZOOM or TURN,TILT,ZOOM,DISTANCE, whole numbers within -50..40, -60..60, 50..300 and "
       "600..1500 as the main screen's controls keep them, not '0,0,100,599'"},
      {{"W.BLD", "--generations", "3", "--view", "0,0,100,700,1"}, Action::kRefuse,
       "--view takes TURN,TILT,ZOOM or TURN,TILT,ZOOM,DISTANCE, whole numbers within -50..40, -60..60, 50..300 and "
       "600..1500 as the main screen's controls keep them, not '0,0,100,700,1'"},
      {{"W.BLD", "--generations", "3", "--view", "0,x,100"}, Action::kRefuse,
       "--view takes TURN,TILT,ZOOM or TURN,TILT,ZOOM,DISTANCE, whole numbers within -50..40, -60..60, 50..300 and "
       "600..1500 as the main screen's controls keep them, not '0,x,100'"},
      {{"W.BLD", "--generations", "3", "--force"}, Action::kRefuse,
       "--force empties the folder of --frames or --vox; neither is given"},
      {{"W.BLD", "--generations", "3", "--force", "--vox", "last.vox"}, Action::kRefuse,
       "--force empties the folder of --frames or --vox; neither is given"},
      {{"--convert", "A.BLD"}, Action::kRefuse,
       "--convert takes the image to read and the file to write, as in --convert WELT.BLD WELT.rle"},
      {{"--convert", "A.BLD", "B.rle", "--generations", "4"}, Action::kRefuse,
       "--convert writes one file and runs no generations, so not --generations"},
      {{"--convert", "A.BLD", "B.rle", "--grid"}, Action::kRefuse,
       "--convert writes one file and runs no generations, so not --grid"},
      {{"--convert", "A.BLD", "B.rle", "--rule", "3D4,5/5", "--neighbours", "F"}, Action::kRun, ""},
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
