// The finished program in a real window: it starts, shows the same main screen as on the
// headless backend, runs the rules dialog and the settings dialogs as they look there, and ends
// with exit code 0 when "Programm beenden" is confirmed with "JA", all done with xdotool clicks
// as a user would; F12 writes what each screen shows; and without a display it says so and
// ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "png_reader.h"
#include "program_window.h"
#include "x_server.h"

namespace {

using namespace program_window;

TEST_P(ProgramWindow, ShowsTheMainScreenAndQuitsThroughTheMenu) {
  // What the main screen looks like, from the same program on the headless backend.
  TakeReferences("settle 500\nscreenshot main\n");
  if (HasFatalFailure()) return;
  test_png::Image reference;
  ReadReference("main", reference);
  if (HasFatalFailure()) return;

  unsigned long window = SpawnProgram();
  ASSERT_NE(window, 0u) << "no window appeared";

  // The main screen, apart from the pointer.
  test_x::Picture main;
  Box box{};
  bool shown = WaitForPicture(window, main, [&](const test_x::Picture& shot) { return AsShownHeadless(shot, reference, box); });
  ASSERT_TRUE(shown) << "the window differs from the main screen in (" << box.x1 << ", " << box.y1 << ")-("
                     << box.x2 << ", " << box.y2 << ")";

  QuitThroughTheMenu(window, main);
}

// The rules dialog in the real window: "KONFIGURATION" opens it as the headless program shows it,
// the Global group's rule 1 is switched off and on again (the three steps of the expression panel
// clicked through to "= A" with A 0, as it was), and "Fertig" gives the main screen back.
TEST_P(ProgramWindow, RulesDialogSwitchesARuleOffAndOnAndCloses) {
  TakeReferences("settle 500\nscreenshot main\nclick 384 15\nsettle\nscreenshot rules\nclick 34 185\nsettle\nscreenshot off\n");
  if (HasFatalFailure()) return;
  test_png::Image main, rules, off;
  ReadReference("main", main);
  ReadReference("rules", rules);
  ReadReference("off", off);
  if (HasFatalFailure()) return;

  unsigned long window = SpawnProgram();
  ASSERT_NE(window, 0u) << "no window appeared";

  // Each picture counts as shown when only the pointer (at most 16 x 16) differs from it.
  Box box{};
  const auto shows = [&](const test_png::Image& reference) {
    return [&](const test_x::Picture& shot) { return AsShownHeadless(shot, reference, box); };
  };
  const auto where = [&] {
    std::ostringstream text;
    text << "(" << box.x1 << ", " << box.y1 << ")-(" << box.x2 << ", " << box.y2 << ")";
    return text.str();
  };
  test_x::Picture shot;
  ASSERT_TRUE(WaitForPicture(window, shot, shows(main))) << "no main screen; differs in " << where();
  Click(window, 384, 15);  // "KONFIGURATION"
  ASSERT_TRUE(WaitForPicture(window, shot, shows(rules))) << "the dialog differs in " << where();
  Click(window, 34, 185);  // rule 1 off
  ASSERT_TRUE(WaitForPicture(window, shot, shows(off))) << "rule 1 did not go off; differs in " << where();
  test_x::Picture before = shot;
  Click(window, 34, 185);  // on again: the quantity step begins
  ASSERT_TRUE(WaitForPicture(window, shot, [&](const test_x::Picture& s) { return !SameIn(s, before, {15, 176, 53, 194}); }))
      << "the switch did not go on";
  before = shot;
  Click(window, 527, 67);  // "Anzahl der leb. Zellen"
  ASSERT_TRUE(WaitForPicture(window, shot, [&](const test_x::Picture& s) { return !SameIn(s, before, {72, 156, 271, 176}); }))
      << "the quantity was not chosen";
  before = shot;
  Click(window, 451, 220);  // "= A"; the operand step shows 00 and 00
  ASSERT_TRUE(WaitForPicture(window, shot, [&](const test_x::Picture& s) { return !SameIn(s, before, {582, 297, 600, 305}); }))
      << "the operand step did not begin";
  Click(window, 578, 348);  // "Ok"
  ASSERT_TRUE(WaitForPicture(window, shot, shows(rules))) << "the rule is not back as it was; differs in " << where();
  Click(window, 38, 461);  // "Fertig"
  ASSERT_TRUE(WaitForPicture(window, shot, shows(main))) << "the main screen is not back; differs in " << where();

  QuitThroughTheMenu(window, shot);
}

// Each settings dialog opens from its control, looks as it does on the headless backend, and
// closes again with the main screen back.
TEST_P(ProgramWindow, OpensAndClosesEachSettingsDialog) {
  TakeReferences(
      "settle 500\nscreenshot main\n"
      "click 150 15\nsettle\nscreenshot options\nclick 160 126\nsettle\nscreenshot neighbourhoods\n"
      "click 400 357\nsettle\n"
      "click 150 15\nsettle\nclick 160 106\nsettle\nscreenshot spacing\nclick 320 300\nsettle\n"
      "click 500 15\nsettle\nscreenshot info\nclick 320 298\nsettle\n");
  if (HasFatalFailure()) return;
  test_png::Image main, options;
  ReadReference("main", main);
  ReadReference("options", options);
  if (HasFatalFailure()) return;
  unsigned long window = SpawnProgram();
  ASSERT_NE(window, 0u) << "no window appeared";
  Box box{};
  test_x::Picture shown;
  ASSERT_TRUE(WaitForPicture(window, shown, [&](const test_x::Picture& s) { return AsShownHeadless(s, main, box); }))
      << "the window differs from the main screen in (" << box.x1 << ", " << box.y1 << ")-(" << box.x2 << ", "
      << box.y2 << ")";

  struct Dialog {
    const char* name;
    int menuEntryY;  // in the OPTIONEN menu, 0: opened by "INFO"
    int closeX, closeY;
  };
  for (const Dialog d : {Dialog{"neighbourhoods", 126, 400, 357}, Dialog{"spacing", 106, 320, 300},
                         Dialog{"info", 0, 320, 298}}) {
    SCOPED_TRACE(d.name);
    test_png::Image open;
    ReadReference(d.name, open);
    if (HasFatalFailure()) return;
    if (d.menuEntryY != 0) {
      Click(window, 150, 15);  // OPTIONEN
      ASSERT_TRUE(WaitForPicture(window, shown, [&](const test_x::Picture& s) { return AsShownHeadless(s, options, box); }))
          << "the OPTIONEN menu did not open";
      Click(window, 160, d.menuEntryY);
    } else {
      Click(window, 500, 15);  // INFO
    }
    ASSERT_TRUE(WaitForPicture(window, shown, [&](const test_x::Picture& s) { return AsShownHeadless(s, open, box); }))
        << "the window differs from the dialog in (" << box.x1 << ", " << box.y1 << ")-(" << box.x2 << ", " << box.y2
        << ")";
    EXPECT_TRUE(WritePicture(shown, folder_ / (std::string(d.name) + "-window.png")));
    Click(window, d.closeX, d.closeY);
    ASSERT_TRUE(WaitForPicture(window, shown, [&](const test_x::Picture& s) { return AsShownHeadless(s, main, box); }))
        << "the main screen did not come back; it differs in (" << box.x1 << ", " << box.y1 << ")-(" << box.x2
        << ", " << box.y2 << ")";
  }
  QuitThroughTheMenu(window, shown);
}

// F12 in the main screen, in a run waiting in its "GO AB" box and in the file selector: each
// time the next free name, and exactly what the program on the headless backend shows there.
TEST_P(ProgramWindow, F12WritesWhatEachScreenShows) {
  TakeReferences(
      "settle 500\nscreenshot main\n"
      "click 50 455\nsettle 5000\nscreenshot run\n"
      "rightclick 600 460\nsettle 5000\nclick 50 15\nclick 70 66\nsettle\nscreenshot selector\n");
  if (HasFatalFailure()) return;
  unsigned long window = SpawnProgram();
  ASSERT_NE(window, 0u) << "no window appeared";
  struct Step {
    const char* reference;
    const char* file;
    std::vector<std::pair<int, int>> clicksBefore;  // left clicks, or right ones with a negative x
  };
  const Step steps[] = {
      {"main", "VEXA0001.PNG", {}},
      {"run", "VEXA0002.PNG", {{50, 455}}},                             // "Start"
      {"selector", "VEXA0003.PNG", {{-600, 460}, {50, 15}, {70, 66}}},  // "R" ends the run; DATEI, "Bild laden..."
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.file);
    test_png::Image expected;
    ReadReference(step.reference, expected);
    if (HasFatalFailure()) return;
    for (auto [x, y] : step.clicksBefore) Click(window, x < 0 ? -x : x, y, x < 0 ? 3 : 1);
    test_x::Picture shot;
    const ::testing::AssertionResult shown = WaitForScreen(window, expected, shot);
    if (!shown) WritePicture(shot, folder_ / (std::string(step.reference) + "-window.png"));
    ASSERT_TRUE(shown);
    Key("F12");
    test_png::Image written;
    ASSERT_TRUE(WaitForPng(step.file, written)) << "not written";
    EXPECT_TRUE(written.pixels == expected.pixels) << "not the screen as shown";
  }
}

// The plane editor in the real window: a drag across a row of a 28-wide plane, made faster than
// the program polls, paints every cell of the row, as the same drag does on the headless backend
// where every position is a poll of its own; "Fertig" brings back the main screen.
TEST_P(ProgramWindow, AFastDragInTheEditorPaintsEveryCellOfARow) {
  // Y from 15 to 28 makes the cells 14 pixels wide: row 0 of the x,y plane runs over x = 8..399.
  std::ostringstream script;
  script << "settle 500\nscreenshot main\nclick 258 15\nsettle\n";
  for (int i = 0; i < 13; ++i) script << "click 598 298\n";
  script << "settle\nmouse 10 40\n";
  for (int x = 10; x <= 398; x += 6) script << "mouse " << x << " 40 left\n";
  script << "mouse 398 40\nmouse 530 200\nsettle\nscreenshot painted\n"
            "click 38 461\nmouse 530 200\nsettle 500\nscreenshot painted-main\n";
  TakeReferences(script.str());
  if (HasFatalFailure()) return;
  test_png::Image main, painted, paintedMain;
  ReadReference("main", main);
  ReadReference("painted", painted);
  ReadReference("painted-main", paintedMain);
  if (HasFatalFailure()) return;
  // On the headless backend the whole row is painted.
  const auto cellCentre = [](int c) { return 15 + 14 * c; };
  const std::uint32_t face = painted.pixels[40 * 640 + cellCentre(0)];
  for (int c = 0; c < 28; ++c) ASSERT_EQ(painted.pixels[40 * 640 + cellCentre(c)], face) << "reference cell " << c;

  unsigned long window = SpawnProgram();
  ASSERT_NE(window, 0u) << "no window appeared";
  Box box{};
  test_x::Picture shot;
  ASSERT_TRUE(WaitForPicture(window, shot, [&](const test_x::Picture& s) { return AsShownHeadless(s, main, box); }))
      << "no main screen";

  Click(window, 258, 15);  // EDITOR
  for (int i = 0; i < 13; ++i) Click(window, 598, 298);  // "+" Y
  // The grid of 28 columns has its closing line at x = 400.
  ASSERT_TRUE(WaitForPicture(window, shot, [&](const test_x::Picture& s) {
    return s.At(400 * kScale, 200 * kScale) == painted.pixels[200 * 640 + 400];
  })) << "the editor did not show a 28-wide plane";

  // The whole drag in one xdotool call: its motions come far faster than one per poll.
  const auto at = [](int v) { return std::to_string(v * kScale + 1); };
  const std::string id = std::to_string(window);
  std::vector<std::string> drag = {"xdotool", "mousemove", "--window", id, at(10), at(40), "mousedown", "1"};
  for (int x = 16; x <= 398; x += 6)
    for (const std::string& word : {std::string("mousemove"), std::string("--window"), id, at(x), at(40)})
      drag.push_back(word);
  for (const std::string& word : {std::string("mouseup"), std::string("1"), std::string("mousemove"),
                                  std::string("--window"), id, at(530), at(200)})
    drag.push_back(word);
  int code;
  test_x::Run(server_.Display(), drag, code);
  ASSERT_EQ(code, 0);

  const bool allPainted =
      WaitForPicture(window, shot, [&](const test_x::Picture& s) { return AsShownHeadless(s, painted, box); });
  int unpainted = 0;
  for (int c = 0; c < 28; ++c) unpainted += shot.At(cellCentre(c) * kScale, 40 * kScale) != face;
  EXPECT_TRUE(allPainted) << unpainted << " of the row's 28 cells unpainted; the window differs in (" << box.x1
                          << ", " << box.y1 << ")-(" << box.x2 << ", " << box.y2 << ")";

  Click(window, 38, 461);  // "Fertig"
  test_x::Run(server_.Display(), {"xdotool", "mousemove", "--window", id, at(530), at(200)}, code);
  ASSERT_TRUE(WaitForPicture(window, shot, [&](const test_x::Picture& s) { return AsShownHeadless(s, paintedMain, box); }))
      << "the main screen did not come back: it differs in (" << box.x1 << ", " << box.y1 << ")-(" << box.x2 << ", "
      << box.y2 << ")";
  QuitThroughTheMenu(window, shot);
}

// The files named on the command line are opened once the main screen is drawn, as the same
// files dropped onto the window are: the image drawn at once, the rules in the rules dialog.
TEST_P(ProgramWindow, OpensTheFilesOfTheCommandLine) {
  CopyFixture("shell/CELL.BLD");
  CopyFixture("files/REGELN.KFG");
  TakeReferences(
      "settle 500\ndrop CELL.BLD\nsettle 5000\ndrop REGELN.KFG\nsettle 2000\nmouse 320 240\nsettle\n"
      "screenshot loaded\nclick 384 15\nsettle\nscreenshot rules\n");
  if (HasFatalFailure()) return;
  test_png::Image loaded, rules;
  ReadReference("loaded", loaded);
  ReadReference("rules", rules);
  if (HasFatalFailure()) return;
  unsigned long window = SpawnProgram({"REGELN.KFG", "CELL.BLD"});
  ASSERT_NE(window, 0u) << "no window appeared";
  int code;
  test_x::Run(server_.Display(), {"xdotool", "mousemove", "--window", std::to_string(window), "641", "481"}, code);
  test_x::Picture shot;
  ASSERT_TRUE(WaitForScreen(window, loaded, shot)) << "the loaded universe";
  Click(window, 384, 15);  // KONFIGURATION
  ASSERT_TRUE(WaitForScreen(window, rules, shot)) << "the rules dialog";
}

// An image dropped onto the window from a file manager, while the main loop waits, is loaded and
// drawn at once.
TEST_P(ProgramWindow, LoadsAnImageDroppedOntoTheWindow) {
  CopyFixture("shell/CELL.BLD");
  TakeReferences("settle 500\nscreenshot main\ndrop CELL.BLD\nsettle 5000\nscreenshot loaded\n");
  if (HasFatalFailure()) return;
  test_png::Image main, loaded;
  ReadReference("main", main);
  ReadReference("loaded", loaded);
  if (HasFatalFailure()) return;
  unsigned long window = SpawnProgram();
  ASSERT_NE(window, 0u) << "no window appeared";
  test_x::Picture shot;
  ASSERT_TRUE(WaitForScreen(window, main, shot)) << "the main screen";
  ASSERT_TRUE(test_x::DropFileOnto(server_.Display(), window, (folder_ / "CELL.BLD").string()))
      << "the window did not take the drop";
  ASSERT_TRUE(WaitForScreen(window, loaded, shot)) << "the loaded universe";
}

// A file the program refuses shows its notice, and the program goes on with its defaults.
TEST_P(ProgramWindow, ARefusedFileOfTheCommandLineShowsTheNoticeAndLeavesTheDefaults) {
  CopyFixture("files/KAPUTT.BLD");
  TakeReferences("settle 500\nscreenshot main\ndrop KAPUTT.BLD\nsettle\nscreenshot refused\n");
  if (HasFatalFailure()) return;
  test_png::Image main, refused;
  ReadReference("main", main);
  ReadReference("refused", refused);
  if (HasFatalFailure()) return;
  unsigned long window = SpawnProgram({"KAPUTT.BLD"});
  ASSERT_NE(window, 0u) << "no window appeared";
  test_x::Picture shot;
  ASSERT_TRUE(WaitForScreen(window, refused, shot)) << "the notice";
  Click(window, 320, 240);
  ASSERT_TRUE(WaitForScreen(window, main, shot)) << "the main screen";
  QuitThroughTheMenu(window, shot);
}

// --rule, --neighbours and --wrap start the program as the rule configuration the batch runner
// makes of the rule, the neighbourhood dialog and OPTIONEN "Zelluniversum" would: the same
// OPTIONEN menu, neighbourhood dialog and rules dialog.
TEST_P(ProgramWindow, StartsWithTheRuleNeighbourhoodsAndBoundaryOfTheCommandLine) {
  pid_t maker = test_x::Spawn(server_.Display(), {VEXA3D_RUN, "--make-rules", "3D4,5/5", "REGEL.KFG"}, folder_.string());
  ASSERT_GT(maker, 0);
  ASSERT_EQ(test_x::WaitForExit(maker, 20000), 0);
  const std::string look =
      "screenshot main\nclick 150 15\nsettle\nscreenshot options\nclick 160 126\nsettle\nscreenshot neighbours\n"
      "click 400 357\nsettle\nclick 384 15\nsettle\nscreenshot rules\n";
  // The dialog's corner check box off, then the universe "ENDLICH".
  TakeReferences("settle 500\ndrop REGEL.KFG\nsettle 2000\nclick 150 15\nclick 160 126\nsettle\nclick 310 215\n"
                 "settle\nclick 400 357\nsettle\nclick 150 15\nclick 160 86\nsettle\n" + look);
  if (HasFatalFailure()) return;
  test_png::Image main, options, neighbours, rules;
  ReadReference("main", main);
  ReadReference("options", options);
  ReadReference("neighbours", neighbours);
  ReadReference("rules", rules);
  if (HasFatalFailure()) return;
  unsigned long window = SpawnProgram({"--rule", "3D4,5/5", "--neighbours", "FE", "--wrap"});
  ASSERT_NE(window, 0u) << "no window appeared";
  test_x::Picture shot;
  int code;
  test_x::Run(server_.Display(), {"xdotool", "mousemove", "--window", std::to_string(window), "641", "481"}, code);
  ASSERT_TRUE(WaitForScreen(window, main, shot)) << "the main screen";
  Click(window, 150, 15);  // OPTIONEN
  ASSERT_TRUE(WaitForScreen(window, options, shot)) << "the OPTIONEN menu";
  Click(window, 160, 126);  // "Nachbarn festlegen..."
  ASSERT_TRUE(WaitForScreen(window, neighbours, shot)) << "the neighbourhood dialog";
  Click(window, 400, 357);  // "OK"
  Click(window, 384, 15);   // KONFIGURATION
  ASSERT_TRUE(WaitForScreen(window, rules, shot)) << "the rules dialog";
}

TEST_P(ProgramWindow, TheWindowStartsAtTheScaleOrInTheFullScreenAskedFor) {
  TakeReferences("settle 500\nscreenshot main\n");
  if (HasFatalFailure()) return;
  test_png::Image main;
  ReadReference("main", main);
  if (HasFatalFailure()) return;
  struct Case {
    std::vector<std::string> args;
    int width, height;
    Placement at;
  };
  // Without a window manager, full screen is the window moved over the whole 1600 x 1200.
  for (const Case& c : {Case{{"--scale", "1"}, 640, 480, {0, 0, 1}}, Case{{"--scale=1"}, 640, 480, {0, 0, 1}},
                        Case{{"--fullscreen"}, 1600, 1200, {160, 120, 2}}}) {
    SCOPED_TRACE(c.args.back());
    unsigned long window = SpawnProgram(c.args);
    ASSERT_NE(window, 0u) << "no window appeared";
    test_x::Picture shot;
    ASSERT_TRUE(WaitForScreen(window, main, shot, c.at, c.width, c.height));
    StopProgram();
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramWindow,
                         ::testing::Values(Program{"vexa3d", VEXA3D, VEXA3D_SCRIPT},
                                           Program{"vexa3d87", VEXA3D87, VEXA3D87_SCRIPT}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program as a desktop starts it from its menu entry: installed into a prefix (the one
// VEXA_INSTALLED_PREFIX names, or one of the test's own by `cmake --install`), the entry's Exec
// line with %f given a universe image, its command found on a PATH that begins with the prefix's
// bin folder, as a login puts ~/.local/bin there. The window shows the image loaded.
class InstalledEntry : public ProgramWindow {
 protected:
  // The prefix to start from; empty, with a failure, when there is none.
  fs::path Prefix() {
    if (const char* given = std::getenv("VEXA_INSTALLED_PREFIX"); given && *given) return given;
    const fs::path prefix = folder_ / "prefix";
    int code = -1;
    std::string errors;
    test_x::RunWithout({}, {VEXA_CMAKE, "--install", VEXA_BUILD_DIR, "--prefix", prefix.string()}, code, errors);
    EXPECT_EQ(code, 0) << "cmake --install into " << prefix << ": " << errors;
    return code == 0 ? prefix : fs::path();
  }
};

// The value of a key of the [Desktop Entry] group, empty when it has none.
std::string EntryValue(const fs::path& file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  bool inEntry = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') inEntry = line == "[Desktop Entry]";
    if (inEntry && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

// The first executable of this name on the PATH, empty when none.
std::string OnPath(const std::string& path, const std::string& name) {
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return (fs::path(dir) / name).string();
  return {};
}

TEST_P(InstalledEntry, StartsFromTheMenuEntrysCommandWithAnImage) {
  CopyFixture("shell/CELL.BLD");
  TakeReferences("settle 500\ndrop CELL.BLD\nsettle 5000\nscreenshot loaded\n");
  if (HasFatalFailure()) return;
  test_png::Image loaded;
  ReadReference("loaded", loaded);
  const fs::path prefix = Prefix();
  if (HasFatalFailure() || prefix.empty()) return;

  const fs::path entry = prefix / "share/applications/org.vexa3d.vexa3d.desktop";
  const std::string exec = EntryValue(entry, "Exec");
  ASSERT_FALSE(exec.empty()) << entry << " has no Exec line";
  std::vector<std::string> words;
  std::stringstream split(exec);
  for (std::string w; split >> w;) words.push_back(w == "%f" ? (folder_ / "CELL.BLD").string() : w);
  ASSERT_EQ(words.size(), 2u) << "Exec=" << exec << ": the command and the file";
  ASSERT_EQ(words[1], (folder_ / "CELL.BLD").string()) << "Exec=" << exec << " takes no %f";
  const char* path = std::getenv("PATH");
  const std::string command = OnPath((prefix / "bin").string() + ":" + (path ? path : ""), words[0]);
  ASSERT_EQ(command, (prefix / "bin" / words[0]).string()) << "the entry's command is not the installed program";
  EXPECT_EQ(EntryValue(entry, "TryExec"), words[0]);
  // The icon it names, at the size menus show.
  const std::string icon = EntryValue(entry, "Icon");
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/48x48/apps" / (icon + ".png"))) << icon;

  unsigned long window = SpawnProgram({words[1]}, command);
  ASSERT_NE(window, 0u) << "no window appeared";
  test_x::Picture shot;
  ASSERT_TRUE(WaitForScreen(window, loaded, shot)) << "the image of the command line";
  // A desktop shows the running window under the entry's name and icon.
  EXPECT_EQ(test_x::WindowClass(server_.Display(), window), EntryValue(entry, "StartupWMClass"));
  QuitThroughTheMenu(window, shot);
}

INSTANTIATE_TEST_SUITE_P(Installed, InstalledEntry, ::testing::Values(Program{"vexa3d", VEXA3D, VEXA3D_SCRIPT}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a display the program must not fall back to drawing off screen and wait for clicks
// nobody can make: one line says why and what to do instead, and it ends.
class WithoutDisplay : public ::testing::TestWithParam<Program> {};

TEST_P(WithoutDisplay, SaysWhyAndEnds) {
  int code = 0;
  std::string errors;
  const auto start = std::chrono::steady_clock::now();
  std::string out =
      test_x::RunWithout({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {GetParam().path}, code, errors);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  RecordProperty("milliseconds", static_cast<int>(took.count()));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(errors,
            "Vexa 3D: there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set). Start it "
            "on a desktop, or run it without a window through vexa3d-script.\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, WithoutDisplay,
                         ::testing::Values(Program{"vexa3d", VEXA3D, VEXA3D_SCRIPT},
                                           Program{"vexa3d87", VEXA3D87, VEXA3D87_SCRIPT}),
                         [](const auto& info) { return std::string(info.param.name); });

// The command line's own answers, before any window: the help, the version, and a refusal with
// exit code 2.
class CommandLine : public ::testing::TestWithParam<Program> {};

TEST_P(CommandLine, AnswersWithoutAWindow) {
  const std::string name = GetParam().name;
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string outStart, errors;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: " + name + " [IMAGE.BLD] [RULES.KFG | --rule RULE] [--neighbours LIST] [--wrap]\n", ""},
      {{"--version"}, 0, name + " " VEXA_VERSION "\n", ""},
      {{"--bogus"}, 2, "", name + ": unknown option '--bogus' (see " + name + " --help)\n"},
      {{"A.BLD", "B.BLD"}, 2, "", name + ": more than one image: 'A.BLD' and 'B.BLD' (see " + name + " --help)\n"},
      {{"--scale", "9"}, 2, "",
       name + ": --scale takes a whole number from 1 to 8, not '9' (see " + name + " --help)\n"},
      {{"--rule", "3D4/5H"}, 2, "",
       name + ": '3D4/5H': the program has no hexahedral neighbourhood (H); it counts faces (F), edges (E), corners "
              "(C) or all 26 (no letter) (see " + name + " --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), GetParam().path);
    int code = -1;
    std::string errors;
    const std::string out = test_x::RunWithout({"DISPLAY", "WAYLAND_DISPLAY"}, args, code, errors);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(out.substr(0, c.outStart.size()), c.outStart);
    if (c.outStart.empty()) {
      EXPECT_EQ(out, "");
    }
    EXPECT_EQ(errors, c.errors);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLine,
                         ::testing::Values(Program{"vexa3d", VEXA3D, VEXA3D_SCRIPT},
                                           Program{"vexa3d87", VEXA3D87, VEXA3D87_SCRIPT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
