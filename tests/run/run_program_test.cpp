// vexa3d-run as a user runs it: its step is the program's step (the same universe through the
// runner and through "Sprung" of the program on the headless backend gives the same saved image
// and the same picture), its counts, frames and neighbourhoods, and files it refuses, with nothing
// half written left behind.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "png_reader.h"
#include "run_support.h"

namespace {

namespace fs = std::filesystem;

using run_test::Bytes;
using run_test::Lines;
using run_test::Ran;
using run_test::RunIn;

class RunProgram : public run_test::InItsFolder {
 protected:
  void Fixture(const std::string& from, const fs::path& to) {
    fs::create_directories((folder_ / to).parent_path());
    fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / from, folder_ / to, fs::copy_options::overwrite_existing);
  }
  Ran Runner(std::vector<std::string> args, const fs::path& in = {}) {
    args.insert(args.begin(), VEXA3D_RUN);
    return RunIn(folder_ / in, args);
  }
};

// The same soup of blue cells run for 40 generations by vexa3d-run and by the program's "Sprung",
// after the menus loaded the same files and set the same universe: the runner's image is the one
// "Bild speichern..." saves, and its last frame the program's screen after the run.
TEST_F(RunProgram, ItsStepIsTheProgramsStep) {
  struct Case {
    const char* name;
    bool ownRules, wrap;
  } cases[] = {{"start-up rules, unbounded", false, false}, {"S4..6/B4,5, wrapped", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "program");
    fs::remove_all(folder_ / "batch");
    Fixture("SUPPE.BLD", "program/SUPPE.BLD");
    std::vector<std::string> args = {"program/SUPPE.BLD", "--generations", "40", "--out", "batch/RUN.BLD",
                                     "--frames", "batch/frames", "--counts", "batch/counts.csv"};
    std::string script = "settle\nclick 50 15\nclick 70 66\nsettle\nrightclick 180 228\nsettle 5000\n";
    if (c.ownRules) {
      ASSERT_EQ(Runner({"--make-rules", "S4..6/B4,5", "program/LIFE.KFG"}).code, 0);
      args.insert(args.end(), {"--rules", "program/LIFE.KFG"});
      script += "click 50 15\nclick 70 106\nsettle\nrightclick 180 228\nsettle 2000\n";
    }
    if (c.wrap) {
      args.push_back("--wrap");
      script += "click 150 15\nclick 160 86\nsettle\n";  // OPTIONEN, "Zelluniversum"
    }
    fs::create_directories(folder_ / "batch");
    const Ran batch = Runner(args);
    ASSERT_EQ(batch.code, 0) << batch.errors;
    EXPECT_EQ(batch.errors, "");  // no progress bar where the errors do not go to a terminal

    // "Sprung": the click's release is read in the poll before the first generation's; Esc,
    // readable from the poll after the wait, ends the run after 40 generations.
    script +=
        "click 50 430\nwait 38\nkey Esc\nsettle 5000\nexpect-text 54 65 0 \"   40\"\nscreenshot jump\n"
        "click 50 15\nclick 70 86\nsettle\ntext \"sprung\"\nkey enter\nclick 260 135 1\nsettle 2000\n"
        "expect-same-file SPRUNG.BLD ../batch/RUN.BLD\n";
    std::ofstream(folder_ / "program" / "sprung.script") << script;
    const Ran program = RunIn(folder_ / "program", {VEXA3D_SCRIPT, "sprung.script", "../shots"});
    ASSERT_EQ(program.code, 0) << program.out;

    test_png::Image jump, frame;
    ASSERT_TRUE(test_png::Read((folder_ / "shots" / "jump.png").string(), jump));
    ASSERT_TRUE(test_png::Read((folder_ / "batch" / "frames" / "0040.png").string(), frame));
    EXPECT_TRUE(jump.pixels == frame.pixels) << "the last frame is not the program's screen after the run";
    int frames = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder_ / "batch" / "frames")) ++frames;
    EXPECT_EQ(frames, 41);

    // One line per generation from the image on, each adding up to the universe's 12 x 10 x 9
    // cells; the last one counts what the saved image holds.
    const std::vector<std::string> counts = Lines(folder_ / "batch" / "counts.csv");
    ASSERT_EQ(counts.size(), 42u);
    EXPECT_EQ(counts[0], "generation,blue,red,green,dead");
    for (std::size_t g = 0; g <= 40; ++g) {
      std::istringstream line(counts[g + 1]);
      char comma;
      int generation, blue, red, green, dead;
      line >> generation >> comma >> blue >> comma >> red >> comma >> green >> comma >> dead;
      EXPECT_EQ(generation, static_cast<int>(g));
      EXPECT_EQ(blue + red + green + dead, 1080) << counts[g + 1];
    }
    EXPECT_EQ(counts[1], "0,200,0,0,880");
    const std::string image = Bytes(folder_ / "batch" / "RUN.BLD");
    int inImage[4] = {};
    for (std::size_t i = 4; i < image.size(); ++i) ++inImage[static_cast<std::uint8_t>(image[i]) & 3];
    EXPECT_EQ(counts[41], "40," + std::to_string(inImage[1]) + "," + std::to_string(inImage[2]) + "," +
                              std::to_string(inImage[3]) + "," + std::to_string(inImage[0]));
  }
}

// The neighbourhood cycle as given, entry after entry. Under the start-up rules a cell of the
// full 3 x 3 x 3 universe with 26 neighbours keeps its colour (it sees 7 or more living ones); with
// the cell alone it sees one living cell, itself, and becomes blue.
TEST_F(RunProgram, TheNeighbourhoodsCycleAsGiven) {
  Fixture("../e2e/files/WELT.BLD", "WELT.BLD");
  struct Case {
    const char* neighbours;
    const char *first, *second;  // the counts after one and two generations
  } cases[] = {{"FEC,Z", "1,9,9,9,0", "2,27,0,0,0"}, {"Z,FEC", "1,27,0,0,0", "2,27,0,0,0"},
               {"FEC", "1,9,9,9,0", "2,9,9,9,0"}, {"fe,Z,c,ZF", "1,9,9,9,0", "2,27,0,0,0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.neighbours);
    const Ran ran = Runner({"WELT.BLD", "--generations", "2", "--neighbours", c.neighbours, "--counts", "c.csv"});
    ASSERT_EQ(ran.code, 0) << ran.errors;
    const std::vector<std::string> counts = Lines(folder_ / "c.csv");
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[1], "0,9,9,9,0");
    EXPECT_EQ(counts[2], c.first);
    EXPECT_EQ(counts[3], c.second);
  }
}

// A file the runner refuses, or an output it cannot write, ends it with the program's notice in
// plain words and exit code 1; no output is left, whole or in part.
TEST_F(RunProgram, RefusesBadFilesAndLeavesNothingHalfWritten) {
  Fixture("../e2e/files/KAPUTT.BLD", "KAPUTT.BLD");
  Fixture("SUPPE.BLD", "SUPPE.BLD");
  std::ofstream(folder_ / "KURZ.KFG") << "12345";
  struct Case {
    std::vector<std::string> args;
    std::string errors;
  } cases[] = {
      {{"KAPUTT.BLD"}, "vexa3d-run: KAPUTT.BLD: FALSCHES DATEIFORMAT (it ends before all the cells its extents call for)\n"},
      {{"FEHLT.BLD"}, "vexa3d-run: FEHLT.BLD: DATEI NICHT GEFUNDEN (No such file or directory)\n"},
      {{"SUPPE.BLD", "--rules", "KURZ.KFG"},
       "vexa3d-run: KURZ.KFG: FALSCHES DATEIFORMAT (it is shorter than the 140 bytes of a rule table)\n"},
      {{"SUPPE.BLD", "--counts", "nirgends/c.csv"},
       "vexa3d-run: nirgends/c.csv: DATEI KANN NICHT ERSTELLT WERDEN (No such file or directory)\n"},
  };
  const std::vector<std::string> before = Contents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--generations", "5", "--out", "OUT.BLD", "--frames", "bilder"});
    if (c.args.size() < 3) args.insert(args.end(), {"--counts", "c.csv"});
    const Ran ran = Runner(args);
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(ran.errors, c.errors);
    EXPECT_EQ(Contents(), before);
  }
}

// The runner's --out and the program's "Bild speichern..." give a file the same permissions: a
// new one the umask's, an existing one its own, and through a symbolic link the file it points
// to, the link kept.
TEST_F(RunProgram, TheRunnerAndTheProgramSaveWithTheSamePermissions) {
  Fixture("SUPPE.BLD", "SUPPE.BLD");
  enum class Before { Nothing, File0640, LinkToFile0640, LinkToNothing };
  struct Case {
    const char* what;
    int mask;
    Before before;
    unsigned mode;
  } cases[] = {
      {"a new file, umask 022", 022, Before::Nothing, 0644},
      {"a new file, umask 077", 077, Before::Nothing, 0600},
      {"over a file of 0640, umask 022", 022, Before::File0640, 0640},
      {"over a file of 0640, umask 077", 077, Before::File0640, 0640},
      {"through a link to a file of 0640, umask 022", 022, Before::LinkToFile0640, 0640},
      {"through a link to a file of 0640, umask 077", 077, Before::LinkToFile0640, 0640},
      {"through a link to a file still to be made, umask 077", 077, Before::LinkToNothing, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* writer : {"runner", "program"}) {
      SCOPED_TRACE(writer);
      const fs::path at = folder_ / writer;
      fs::remove_all(at);
      fs::create_directories(at / "anderswo");
      const bool link = c.before == Before::LinkToFile0640 || c.before == Before::LinkToNothing;
      const fs::path file = link ? at / "anderswo" / "welt.bld" : at / "ZIEL.BLD";
      if (c.before == Before::File0640 || c.before == Before::LinkToFile0640) {
        std::ofstream(file) << "alt";
        fs::permissions(file, fs::perms(0640));
      }
      if (link) fs::create_symlink("anderswo/welt.bld", at / "ZIEL.BLD");
      if (std::string(writer) == "runner") {
        run_test::RunSetup setup;
        setup.umask = c.mask;
        const Ran ran = RunIn(at, {VEXA3D_RUN, "../SUPPE.BLD", "--generations", "0", "--out", "ZIEL.BLD"}, setup);
        ASSERT_EQ(ran.code, 0) << ran.errors;
      } else {
        // DATEI, "Bild speichern...", the name typed; "JA" to the question over a file.
        std::string script = "settle\nclick 50 15\nclick 70 86\nsettle\ntext \"ziel\"\nkey enter\nclick 260 135 1\nsettle 2000\n";
        if (fs::exists(file)) script += "click 290 260\nsettle 2000\n";
        std::ofstream(at / "save.script") << script;
        run_test::RunSetup setup;
        setup.umask = c.mask;
        const Ran ran = RunIn(at, {VEXA3D_SCRIPT, "save.script", "../shots"}, setup);
        ASSERT_EQ(ran.code, 0) << ran.out;
      }
      struct stat st{};
      ASSERT_EQ(stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.mode);
      EXPECT_EQ(fs::is_symlink(at / "ZIEL.BLD"), link) << "the link stays";
      EXPECT_EQ(Bytes(file).substr(0, 1), "\xFF") << "the file holds an image";
      EXPECT_EQ(std::distance(fs::directory_iterator(at / "anderswo"), fs::directory_iterator()), link ? 1 : 0);
    }
  }
}

TEST_F(RunProgram, MakesRulesOrSaysWhyNot) {
  Ran ran = Runner({"--make-rules", "S4,5/B5", "LIFE.KFG"});
  EXPECT_EQ(ran.code, 0) << ran.errors;
  EXPECT_EQ(Bytes(folder_ / "LIFE.KFG").size(), 140u);
  ran = Runner({"--make-rules", "S4,5/B28", "NEIN.KFG"});
  EXPECT_EQ(ran.code, 2);
  EXPECT_EQ(ran.errors,
            "vexa3d-run: 'S4,5/B28': a cell has at most 27 neighbours (26 and itself), so there is no count 28; for the "
            "counts 2 and 8, as 2D Life reads 28, write 2,8\n");
  ran = Runner({"--make-rules", "S1,3,6,10,15,21/B2,5,11,19,23", "NEIN.KFG"});
  EXPECT_EQ(ran.code, 2);
  EXPECT_EQ(ran.errors.rfind("vexa3d-run: 'S1,3,6,10,15,21/B2,5,11,19,23' cannot be made: survival on", 0), 0u)
      << ran.errors;
  EXPECT_FALSE(fs::exists(folder_ / "NEIN.KFG"));
  EXPECT_EQ(Contents(), std::vector<std::string>{"LIFE.KFG"});
  // 2D Life's way of writing counts is made as it reads here, and said.
  ran = Runner({"--make-rules", "B3/S23", "LIFE23.KFG"});
  EXPECT_EQ(ran.code, 0);
  EXPECT_EQ(ran.errors,
            "vexa3d-run: 'B3/S23': S23 is read as the count 23; for the counts 2 and 3, as 2D Life reads S23, write "
            "S2,3\n");
  EXPECT_EQ(Bytes(folder_ / "LIFE23.KFG").size(), 140u);
}

TEST_F(RunProgram, AnswersItsCommandLine) {
  Ran ran = Runner({"--help"});
  EXPECT_EQ(ran.code, 0);
  EXPECT_EQ(ran.out.rfind("Usage: vexa3d-run IMAGE [--rules RULES.KFG | --rule RULE]", 0), 0u);
  ran = Runner({"--version"});
  EXPECT_EQ(ran.code, 0);
  EXPECT_EQ(ran.out, "vexa3d-run " VEXA_VERSION "\n");
  ran = Runner({"W.BLD", "--generations", "3", "--fast"});
  EXPECT_EQ(ran.code, 2);
  EXPECT_EQ(ran.errors, "vexa3d-run: unknown option '--fast' (see vexa3d-run --help)\n");
}

// A universe image as the test reads it: its extents and its cells, x slowest.
struct Image {
  int x = 0, y = 0, z = 0;
  std::string cells;
};

Image ReadBld(const fs::path& path) {
  const std::string b = Bytes(path);
  Image image;
  if (b.size() < 4 || static_cast<std::uint8_t>(b[0]) != 0xFF) return image;
  const auto byte = [&](int i) { return static_cast<std::uint8_t>(b[i]); };
  image = {byte(1), byte(2), byte(3), b.substr(4)};
  return image;
}

char CellOf(const Image& image, int x, int y, int z) {
  if (x > image.x || y > image.y || z > image.z) return 0;
  return image.cells[static_cast<std::size_t>(((x - 1) * image.y + (y - 1)) * image.z + (z - 1))];
}

// Golly's RLE3 in and out: Golly's own pattern runs under its rule and goes back to Golly with
// it; a universe of four states goes out as one file per colour and comes back cell for cell.
TEST_F(RunProgram, ReadsAndWritesGollysPatterns) {
  Fixture("replicator.rle3", "replicator.rle3");
  Fixture("SUPPE.BLD", "SUPPE.BLD");
  Ran ran = Runner({"replicator.rle3", "--rule", "3D4,7/5,8", "--generations", "3", "--out", "back.rle3"});
  ASSERT_EQ(ran.code, 0) << ran.errors;
  EXPECT_EQ(ran.errors, "");
  const std::vector<std::string> back = Lines(folder_ / "back.rle3");
  ASSERT_GE(back.size(), 3u);
  EXPECT_EQ(back[0].rfind("3D version=1 size=28 pos=", 0), 0u) << back[0];
  EXPECT_NE(back[0].find(" gen=3"), std::string::npos) << back[0];
  EXPECT_NE(back[1].find(" rule=3D4,7/5,8"), std::string::npos) << back[1];
  // The same run's image, read back from the pattern, is the image the run writes.
  ASSERT_EQ(Runner({"replicator.rle3", "--rule", "3D4,7/5,8", "--generations", "3", "--out", "run.BLD"}).code, 0);
  ASSERT_EQ(Runner({"--convert", "back.rle3", "back.BLD"}).code, 0);
  EXPECT_EQ(Bytes(folder_ / "back.BLD"), Bytes(folder_ / "run.BLD"));

  // The start-up rules make red and green cells of the soup; the universe is written as the
  // program's image and as three patterns, each read back as blue cells.
  ran = Runner({"SUPPE.BLD", "--generations", "2", "--out", "WELT.rle"});
  ASSERT_EQ(ran.code, 0) << ran.errors;
  ASSERT_EQ(Runner({"SUPPE.BLD", "--generations", "2", "--out", "WELT.BLD"}).code, 0);
  const Image world = ReadBld(folder_ / "WELT.BLD");
  ASSERT_EQ(world.x, 12);
  const char* parts[] = {"WELT.rle", "WELT-red.rle", "WELT-green.rle"};
  for (int state = 1; state <= 3; ++state) {
    SCOPED_TRACE(parts[state - 1]);
    const std::string bld = std::string(parts[state - 1]) + ".BLD";
    ASSERT_EQ(Runner({"--convert", parts[state - 1], bld}).code, 0);
    const Image read = ReadBld(folder_ / bld);
    ASSERT_EQ(read.x, 12);  // a cube of the largest extent
    ASSERT_EQ(read.y, 12);
    ASSERT_EQ(read.z, 12);
    int cells = 0;
    for (int x = 1; x <= 12; ++x)
      for (int y = 1; y <= 12; ++y)
        for (int z = 1; z <= 12; ++z) {
          const bool held = CellOf(world, x, y, z) == state;
          cells += held;
          ASSERT_EQ(CellOf(read, x, y, z), held ? 1 : 0) << x << "," << y << "," << z;
        }
    EXPECT_GT(cells, 0);
    EXPECT_NE(Bytes(folder_ / parts[state - 1]).find("Vexa 3D's own"), std::string::npos);
  }
}

// What other programs read of a run: the voxels of every N-th generation, the last one's voxels
// and mesh, and the array of all generations; each file's size follows from the cells it holds.
TEST_F(RunProgram, WritesVoxelsMeshesAndArraysForOtherPrograms) {
  Fixture("SUPPE.BLD", "SUPPE.BLD");
  const Ran ran = Runner({"SUPPE.BLD", "--generations", "7", "--every", "3", "--vox", "voxel", "--ply", "last.ply",
                          "--npy", "all.npy", "--counts", "c.csv", "--out", "last.BLD"});
  ASSERT_EQ(ran.code, 0) << ran.errors;
  ASSERT_EQ(Runner({"SUPPE.BLD", "--generations", "7", "--vox", "last.vox"}).code, 0);
  const std::vector<std::string> counts = Lines(folder_ / "c.csv");
  ASSERT_EQ(counts.size(), 4u);  // the header and generations 0, 3 and 6
  for (int k = 0; k < 3; ++k) {
    std::istringstream line(counts[k + 1]);
    char comma;
    int generation, blue, red, green;
    line >> generation >> comma >> blue >> comma >> red >> comma >> green;
    EXPECT_EQ(generation, 3 * k);
    const fs::path vox = folder_ / "voxel" / ("000" + std::to_string(3 * k) + ".vox");
    EXPECT_EQ(fs::file_size(vox), 1096u + 4u * static_cast<unsigned>(blue + red + green)) << vox;
  }
  EXPECT_FALSE(fs::exists(folder_ / "voxel" / "0007.vox"));
  const Image last = ReadBld(folder_ / "last.BLD");
  int living = 0, faces = 0;
  for (int x = 1; x <= last.x; ++x)
    for (int y = 1; y <= last.y; ++y)
      for (int z = 1; z <= last.z; ++z) {
        if (CellOf(last, x, y, z) == 0) continue;
        ++living;
        const int around[6][3] = {{x - 1, y, z}, {x + 1, y, z}, {x, y - 1, z},
                                  {x, y + 1, z}, {x, y, z - 1}, {x, y, z + 1}};
        for (const auto& n : around)
          faces += n[0] < 1 || n[1] < 1 || n[2] < 1 || CellOf(last, n[0], n[1], n[2]) == 0;
      }
  EXPECT_EQ(fs::file_size(folder_ / "last.vox"), 1096u + 4u * living);
  const std::string ply = Bytes(folder_ / "last.ply");
  const std::size_t header = ply.find("end_header\n") + 11;
  EXPECT_NE(ply.find("element face " + std::to_string(faces) + "\n"), std::string::npos);
  EXPECT_EQ(ply.size(), header + 77u * faces);
  // 8 generations of 12 x 10 x 9 cells after a header of 128 bytes.
  EXPECT_EQ(fs::file_size(folder_ / "all.npy"), 128u + 8u * 1080u);
}

// The frames' view and grid are the main screen's: the start-up view given as numbers draws the
// same picture as none, another view or the grid another one.
TEST_F(RunProgram, DrawsTheFramesAtTheViewAskedFor) {
  Fixture("SUPPE.BLD", "SUPPE.BLD");
  struct Case {
    const char* folder;
    std::vector<std::string> view;
  } cases[] = {{"plain", {}}, {"startup", {"--view", "-30,20,140,600"}}, {"turned", {"--view", "-50,40,100"}},
               {"grid", {"--grid"}}};
  std::map<std::string, test_png::Image> frames;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"SUPPE.BLD", "--generations", "0", "--frames", c.folder};
    args.insert(args.end(), c.view.begin(), c.view.end());
    ASSERT_EQ(Runner(args).code, 0) << c.folder;
    ASSERT_TRUE(test_png::Read((folder_ / c.folder / "0000.png").string(), frames[c.folder])) << c.folder;
  }
  EXPECT_TRUE(frames["startup"].pixels == frames["plain"].pixels);
  EXPECT_FALSE(frames["turned"].pixels == frames["plain"].pixels);
  EXPECT_FALSE(frames["grid"].pixels == frames["plain"].pixels);
}

// A folder that holds frames of an earlier run is refused before anything is computed, so a
// sequence is never mixed with an older one; --force takes the earlier frames away first and
// leaves every other file there.
TEST_F(RunProgram, FramesAreNeverMixedWithAnEarlierRun) {
  Fixture("SUPPE.BLD", "SUPPE.BLD");
  ASSERT_EQ(Runner({"SUPPE.BLD", "--generations", "12", "--frames", "bilder"}).code, 0);
  std::ofstream(folder_ / "bilder" / "notes.txt") << "kept";
  std::ofstream(folder_ / "bilder" / "123.png") << "kept, three digits";
  const std::vector<std::string> before = Contents();
  Ran ran = Runner({"SUPPE.BLD", "--generations", "3", "--frames", "bilder", "--counts", "c.csv"});
  EXPECT_EQ(ran.code, 1);
  EXPECT_EQ(ran.errors,
            "vexa3d-run: bilder: DATEI KANN NICHT ERSTELLT WERDEN (it holds 13 frames of an earlier run (0000.png ... "
            "0012.png), which --force removes first)\n");
  EXPECT_EQ(Contents(), before);
  ran = Runner({"SUPPE.BLD", "--generations", "3", "--frames", "bilder", "--force", "--every", "2"});
  ASSERT_EQ(ran.code, 0) << ran.errors;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_ / "bilder")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"0000.png", "0002.png", "123.png", "notes.txt"}));
  // A folder of voxels likewise.
  ASSERT_EQ(Runner({"SUPPE.BLD", "--generations", "1", "--vox", "voxel"}).code, 0);
  ran = Runner({"SUPPE.BLD", "--generations", "1", "--vox", "voxel"});
  EXPECT_EQ(ran.code, 1);
  EXPECT_EQ(ran.errors,
            "vexa3d-run: voxel: DATEI KANN NICHT ERSTELLT WERDEN (it holds 2 voxel files of an earlier run (0000.vox "
            "... 0001.vox), which --force removes first)\n");
}

// A malformed pattern is refused with its line and what stands there, exit code 1, and nothing
// is written, whatever was asked for.
TEST_F(RunProgram, RefusesMalformedPatternsAndWritesNothing) {
  struct Case {
    const char* name;
    std::string text, why;
  } cases[] = {
      {"cut short", "3D version=1 size=5\nx=2 y=2 z=2\n2o$2o/", "it ends before the ! that closes the pattern"},
      {"bad count", "3D version=1 size=5\nx=2 y=2 z=2\n0o!", "line 3: '0' is no count of cells, rows or planes"},
      {"beyond its size", "3D version=1 size=5\nx=2 y=2 z=2\n3o!",
       "line 3: the cells run beyond the pattern's size, 2 x 2 x 2"},
      {"over 28", "3D version=1 size=50\nx=29 y=2 z=2\no!",
       "the pattern is 29 x 2 x 2 cells, and the universe holds at most 28 on each axis"},
      {"unknown letter", "3D version=1 size=5\nx=2 y=2 z=2\n2o$xo!",
       "line 3: 'x' is none of b (dead), o (alive), $ (next row), / (next plane) and ! (end)"},
      {"no header", "x=2 y=2 z=2\n2o!", "it does not begin with Golly's line 3D version=1 size=N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder_ / "bad.rle") << c.text;
    const std::vector<std::string> before = Contents();
    Ran ran = Runner({"bad.rle", "--generations", "2", "--out", "o.rle", "--frames", "f", "--counts", "c.csv", "--vox",
                      "v.vox", "--ply", "m.ply", "--npy", "a.npy"});
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(ran.errors, "vexa3d-run: bad.rle: FALSCHES DATEIFORMAT (" + c.why + ")\n");
    ran = Runner({"--convert", "bad.rle", "o.BLD"});
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(Contents(), before);
  }
}

}  // namespace
