// The universe image and rule configuration files: their bytes, their checks, their messages and
// what a load or a save leaves of the program's state.
#include "dialogs/file_notices.h"
#include "files/file_formats.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "files_test_support.h"
#include "harness/input.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"

namespace {

using files_test::BoxShown;
using files_test::FilesTest;
using harness::Click;
using harness::PointerPosition;
using harness::ReadBytes;
using harness::WriteBytes;
using platform::ShortText;
using Bytes = std::vector<std::uint8_t>;

// For plain ASCII texts; the message with an umlaut is written as a _cp literal instead.
ShortText T(const char* s) { return ShortText::FromAscii(s); }

// Everything a load may or may not change.
struct ModelSnapshot {
  sim::Universe universe;
  sim::RuleTable rules;
  sim::NeighbourhoodTable neighbourhoods;
  std::uint8_t cycleLength;
  std::int16_t counter;
  sim::DisplayOptions display;
  view::ViewSettings viewSettings;
  std::uint8_t largestExtent;
  std::int16_t cellStep;

  // The values are given in the order the fields are declared, and they are copies, so a later
  // load cannot alter a snapshot already taken.
  static ModelSnapshot Take() {
    return {sim::universe, sim::ruleTable, sim::neighbourhoodTable, sim::neighbourhoodCycleLength,
            sim::generationCounter, sim::displayOptions, view::viewSettings, view::LargestExtent, view::CellStep};
  }
  // A new field has to be added to the struct, to Take and here; left out of this comparison, a
  // change to it would go unnoticed.
  friend bool operator==(const ModelSnapshot& a, const ModelSnapshot& b) {
    return a.universe.current == b.universe.current && a.universe.next == b.universe.next &&
           std::memcmp(&a.universe.extents, &b.universe.extents, sizeof a.universe.extents) == 0 &&
           std::memcmp(&a.rules, &b.rules, sizeof a.rules) == 0 &&
           std::memcmp(&a.neighbourhoods, &b.neighbourhoods, sizeof a.neighbourhoods) == 0 &&
           a.cycleLength == b.cycleLength && a.counter == b.counter &&
           std::memcmp(&a.display, &b.display, sizeof a.display) == 0 &&
           std::memcmp(&a.viewSettings, &b.viewSettings, sizeof a.viewSettings) == 0 &&
           a.largestExtent == b.largestExtent && a.cellStep == b.cellStep;
  }
};

// A universe whose every cell differs from its neighbours, so a shifted or transposed copy shows.
void FillPattern() {
  // The extents must be set before the call, since slots outside them are left as they are. Modulo
  // 4, a step along x or y adds 3 and a step along z adds 1, so two cells side by side on an axis
  // differ: (1,1,1) gives 11 % 4 = 3 and (1,1,2) gives 0.
  const sim::UniverseExtents& e = sim::universe.extents;
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z)
        sim::universe.current[sim::SlotIndex(x, y, z)] = static_cast<std::uint8_t>((x * 7 + y * 3 + z) % 4);
  // A loaded image leaves both halves of the universe equal, so they must be equal here too for a
  // snapshot taken before a save to match the one after the load.
  sim::universe.next = sim::universe.current;
}

// The cells are not checked against the extents, which lets a case build a header that promises
// more than follows.
Bytes Image(std::uint8_t x, std::uint8_t y, std::uint8_t z, const Bytes& cells) {
  Bytes b(4 + cells.size());
  b[0] = 0xFF;
  b[1] = x;
  b[2] = y;
  b[3] = z;
  std::copy(cells.begin(), cells.end(), b.begin() + 4);
  return b;
}

// Values wrap at 256: Counting(140, 60) runs from 60 to 199, while Counting(300) starts again from
// 0 at index 256.
Bytes Counting(std::size_t n, int start = 0) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + static_cast<int>(i));
  return b;
}

// The press has to be queued before the load or save that shows the box, because the test gets no
// turn while that call runs.
class FormatTest : public FilesTest {
 protected:
  // A left press for the error box to be dismissed by, then nothing.
  void PressForErrorBox() { platform::headless::QueueMouse(600, 20, 1, 1); }
};

TEST_F(FormatTest, TheDefaultUniverseSavesIn3379BytesAndLoadsBack) {
  FillPattern();
  sim::generationCounter = 17;
  bool failed = true;
  dialogs::SaveToFile(T("VEXA0001.BLD"), true, nullptr, 0, failed);
  EXPECT_FALSE(failed);
  Bytes file = ReadBytes(Path("VEXA0001.BLD"));
  ASSERT_EQ(file.size(), 3379u);
  EXPECT_EQ((Bytes{file[0], file[1], file[2], file[3]}), (Bytes{0xFF, 15, 15, 15}));
  struct Cell {
    int x, y, z;
  } cells[] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {2, 1, 1}, {15, 15, 15}, {3, 7, 11}};
  for (const Cell& c : cells)
    EXPECT_EQ(file[static_cast<std::size_t>(4 + ((c.x - 1) * 15 + (c.y - 1)) * 15 + (c.z - 1))],
              sim::universe.current[sim::SlotIndex(c.x, c.y, c.z)])
        << c.x << "," << c.y << "," << c.z;

  ModelSnapshot saved = ModelSnapshot::Take();
  sim::ClearUniverse();
  sim::universe.extents = {20, 21, 22};
  view::ComputeViewTransform();
  failed = true;
  dialogs::LoadFromFile(T("VEXA0001.BLD"), true, failed);
  EXPECT_FALSE(failed);
  ModelSnapshot loaded = ModelSnapshot::Take();
  EXPECT_EQ(loaded.counter, 0);
  loaded.counter = saved.counter;
  EXPECT_TRUE(loaded == saved);
}

TEST_F(FormatTest, ASmallImageFillsOnlyItsCellsFromTheBytesAfterTheHeader) {
  Bytes cells = {1, 2, 3, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 1, 2, 2, 3, 3, 0, 1, 2, 3, 1, 2};
  Bytes file = Image(2, 3, 4, cells);
  // Whatever follows the last cell is no part of the image.
  file.insert(file.end(), {3, 3, 3, 3, 0xFF, 7});
  WriteBytes(Path("klein.BLD"), file);
  sim::universe.current.fill(sim::Green);
  sim::universe.next.fill(sim::Green);
  sim::generationCounter = 99;
  bool failed = true;
  dialogs::LoadFromFile(T("KLEIN.BLD"), true, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(sim::universe.extents.x, 2);
  EXPECT_EQ(sim::universe.extents.y, 3);
  EXPECT_EQ(sim::universe.extents.z, 4);
  EXPECT_EQ(sim::generationCounter, 0);
  int living = 0;
  for (int slot = 0; slot < sim::kGridSlots; ++slot) living += sim::universe.current[slot] != sim::Dead;
  std::size_t at = 0;
  int expectedLiving = 0;
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 3; ++y)
      for (int z = 1; z <= 4; ++z) {
        EXPECT_EQ(sim::universe.current[sim::SlotIndex(x, y, z)], cells[at]) << x << y << z;
        expectedLiving += cells[at++] != 0;
      }
  EXPECT_EQ(living, expectedLiving) << "every slot outside the image is dead";
  EXPECT_TRUE(sim::universe.next == sim::universe.current);
  EXPECT_EQ(view::LargestExtent, 4) << "the view transform follows the new extents";
}

TEST_F(FormatTest, CellBytesBeyondTheFourStatesLoadAsDead) {
  WriteBytes(Path("fremd.BLD"), Image(1, 1, 6, {0, 1, 2, 3, 4, 0xFF}));
  bool failed = true;
  dialogs::LoadFromFile(T("FREMD.BLD"), true, failed);
  ASSERT_FALSE(failed);
  const std::uint8_t expected[] = {0, 1, 2, 3, 0, 0};
  for (int z = 1; z <= 6; ++z) EXPECT_EQ(sim::universe.current[sim::SlotIndex(1, 1, z)], expected[z - 1]) << z;
}

// makeFile tells a missing file from an empty one, since bytes is empty in both: without a file
// the message is that it was not found, with an empty one that its format is wrong. isImage
// chooses which of the two formats the load expects.
struct RefusedCase {
  const char* label;
  bool isImage;
  bool makeFile;
  Bytes bytes;
  const char* name;
  const char* message;
  // GoogleTest finds this by argument lookup and prints the label in place of the raw bytes of the
  // case.
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }
};

class RefusedFile : public FormatTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, IsReportedAndChangesNothing) {
  const RefusedCase& c = GetParam();
  if (c.makeFile) WriteBytes(Path("datei"), c.bytes);
  std::filesystem::create_directory(Path("ordner.BLD"));
  FillPattern();
  sim::generationCounter = 42;
  sim::ruleTable.groups[2].rules[1].a = 77;
  ModelSnapshot before = ModelSnapshot::Take();

  PressForErrorBox();
  harness::RecordFrames();
  bool failed = false;
  dialogs::LoadFromFile(T(c.name), c.isImage, failed);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(ModelSnapshot::Take() == before);
  EXPECT_TRUE(BoxShown(T("FEHLER"), T(c.message))) << c.message;
  EXPECT_FALSE(BoxShown(T("Laden..."), T("BITTE WARTEN"))) << "a refused file is not loaded";
  EXPECT_EQ(PointerPosition(), (std::pair<int, int>{320, 240}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(
        RefusedCase{"Missing", true, false, {}, "WEG.BLD", "DATEI NICHT GEFUNDEN"},
        RefusedCase{"EmptyName", true, false, {}, "", "DATEI NICHT GEFUNDEN"},
        RefusedCase{"DirectoryName", true, false, {}, "ORDNER.BLD", "DATEI NICHT GEFUNDEN"},
        RefusedCase{"MissingConfiguration", false, false, {}, "WEG.KFG", "DATEI NICHT GEFUNDEN"},
        RefusedCase{"WrongMarker", true, true, {0xFE, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}, "DATEI",
                    "FALSCHES DATEIFORMAT"},
        RefusedCase{"EmptyImage", true, true, {}, "DATEI", "FALSCHES DATEIFORMAT"},
        RefusedCase{"HeaderCut", true, true, {0xFF, 2, 2}, "DATEI", "FALSCHES DATEIFORMAT"},
        RefusedCase{"CellsCut", true, true, Image(2, 2, 2, {1, 2, 3, 1, 2, 3, 1}), "DATEI", "FALSCHES DATEIFORMAT"},
        RefusedCase{"ExtentZero", true, true, Image(0, 5, 5, {}), "DATEI", "FALSCHES DATEIFORMAT"},
        RefusedCase{"ExtentBeyondGrid", true, true, Image(29, 1, 1, Counting(29)), "DATEI",
                    "FALSCHES DATEIFORMAT"},
        RefusedCase{"ExtentsAtByteLimit", true, true, Image(255, 255, 255, Counting(300)), "DATEI",
                    "FALSCHES DATEIFORMAT"},
        RefusedCase{"ConfigurationCut", false, true, Counting(139), "DATEI", "FALSCHES DATEIFORMAT"},
        RefusedCase{"EmptyConfiguration", false, true, {}, "DATEI", "FALSCHES DATEIFORMAT"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

TEST_F(FormatTest, TheLargestUniverseLoads) {
  Bytes cells(28 * 28 * 28);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i % 4);
  WriteBytes(Path("gross.BLD"), Image(28, 28, 28, cells));
  bool failed = true;
  dialogs::LoadFromFile(T("GROSS.BLD"), true, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(28, 28, 28)], cells.back());
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(28, 28, 29)], sim::Dead);
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(1, 1, 1)], cells.front());
}

TEST_F(FormatTest, AnyConfigurationOf140BytesReplacesTheRulesAndCellValues) {
  Bytes file = Counting(140, 60);
  file.insert(file.end(), {1, 2, 3, 4});  // never read
  WriteBytes(Path("regeln.KFG"), file);
  FillPattern();
  sim::generationCounter = 5;
  ModelSnapshot before = ModelSnapshot::Take();
  bool failed = true;
  dialogs::LoadFromFile(T("REGELN.KFG"), false, failed);
  EXPECT_FALSE(failed);
  Bytes table(140);
  std::memcpy(table.data(), &sim::ruleTable, 140);
  EXPECT_EQ(table, Counting(140, 60));
  const int valueOffsets[] = {6, 13, 20, 27};
  for (int s = 0; s < 4; ++s)
    EXPECT_EQ(sim::CellValue(static_cast<sim::CellState>(s)), 60 + valueOffsets[s]) << "state " << s;
  ModelSnapshot after = ModelSnapshot::Take();
  after.rules = before.rules;
  EXPECT_TRUE(after == before) << "only the rule table changes";
}

TEST_F(FormatTest, AConfigurationSavesAsTheRuleTableBytes) {
  for (int g = 1; g <= 5; ++g)
    for (int j = 1; j <= 4; ++j) {
      sim::Rule& r = sim::RuleAt(g, j);
      r = {static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(j), 3, 4, 5, 6, static_cast<std::uint8_t>(10 * g + j)};
    }
  bool failed = true;
  dialogs::SaveToFile(T("VEXA0001.KFG"), false, nullptr, 0, failed);
  EXPECT_FALSE(failed);
  Bytes file = ReadBytes(Path("VEXA0001.KFG"));
  ASSERT_EQ(file.size(), 140u);
  for (int g = 1; g <= 5; ++g)
    for (int j = 1; j <= 4; ++j) {
      std::size_t at = static_cast<std::size_t>(28 * (g - 1) + 7 * (j - 1));
      EXPECT_EQ((Bytes(file.begin() + at, file.begin() + at + 7)),
                (Bytes{static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(j), 3, 4, 5, 6,
                       static_cast<std::uint8_t>(10 * g + j)}))
          << g << "/" << j;
    }
}

TEST(FormatProbe, ExistenceAndCreationTestsNeverChangeAFile) {
  harness::TempDir dir;
  WriteBytes(dir.Path("da.BLD"), {1, 2, 3});
  WriteBytes(dir.Path("fest.BLD"), {4});
  ::chmod(dir.Path("fest.BLD").c_str(), 0444);
  std::filesystem::create_directory(dir.Path("ORDNER"));
  // The two answers are independent: a new name does not exist but can be created, a read-only
  // file exists but cannot, and for a folder or a name in a missing folder both are false.
  struct Case {
    const char* name;
    bool exists, creatable;
  } cases[] = {
      {"DA.BLD", true, true},     {"da.BLD", true, true},       {"NEU.BLD", false, true},
      {"FEST.BLD", true, false},  {"ORDNER", false, false},      {"ORDNER\\", false, false},
      {"", false, false},         {"FEHLT\\X.BLD", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files::FileExists(T(c.name)), c.exists) << c.name;
    EXPECT_EQ(files::CanCreateFile(T(c.name)), c.creatable) << c.name;
  }
  // Asking whether DA.BLD can be created must not empty it, and asking about NEU.BLD must not
  // leave a file behind. The three entries are the two files and the folder made above.
  EXPECT_EQ(ReadBytes(dir.Path("da.BLD")), (Bytes{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("NEU.BLD")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), std::filesystem::directory_iterator()), 3);
}

// The yes/no box's buttons.
constexpr int kYesX = 290, kNoX = 350, kButtonsY = 260;

class SaveTest : public FormatTest {
 protected:
  // The extents come before the pattern, which fills only the cells within them.
  void SetUp() override {
    FormatTest::SetUp();
    sim::universe.extents = {2, 2, 2};
    FillPattern();
    WriteBytes(Path("ALT.BLD"), old_);
  }
  // Built from the universe as it is at the time of the call, 12 bytes in all, so it must be
  // compared before anything changes the cells.
  Bytes Saved() const {
    Bytes b = {0xFF, 2, 2, 2};
    for (int x = 1; x <= 2; ++x)
      for (int y = 1; y <= 2; ++y)
        for (int z = 1; z <= 2; ++z) b.push_back(sim::universe.current[sim::SlotIndex(x, y, z)]);
    return b;
  }
  // A valid image of one cell, different in length from the 12 bytes of a new save, so the old and
  // new contents cannot be confused.
  const Bytes old_ = {0xFF, 1, 1, 1, 3};
};

// Listed or not (past the listing's limit a file of the kind may not be listed), an existing
// file of the kind is replaced only after the question.
TEST_F(SaveTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysJa) {
  const ShortText listed[] = {T("..\\"), T("ALT.BLD"), T("B.BLD")};
  struct Case {
    std::uint8_t listedCount;
    int clickX;
    bool replaced;
  } cases[] = {{3, kNoX, false}, {3, kYesX, true}, {0, kNoX, false}, {0, kYesX, true}};
  for (const Case& c : cases) {
    WriteBytes(Path("ALT.BLD"), old_);
    Click(c.clickX, kButtonsY);
    harness::RecordFrames();
    bool failed = true;
    dialogs::SaveToFile(T("ALT.BLD"), true, listed, c.listedCount, failed);
    EXPECT_TRUE(BoxShown(T("WARNUNG"), "DATEI EXISTIERT. ÜBERSCHREIBEN?"_cp)) << int(c.listedCount);
    EXPECT_EQ(failed, !c.replaced) << "declining leaves the flag as the caller set it";
    EXPECT_EQ(ReadBytes(Path("ALT.BLD")), c.replaced ? Saved() : old_);
    if (c.replaced) {
      EXPECT_TRUE(BoxShown(T("Speichern..."), T("BITTE WARTEN")));
    }
  }
}

TEST_F(SaveTest, AListedNameWhoseFileIsGoneIsSavedWithoutAQuestion) {
  const ShortText listed[] = {T("WEG.BLD")};
  bool failed = true;
  dialogs::SaveToFile(T("WEG.BLD"), true, listed, 1, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(ReadBytes(Path("WEG.BLD")), Saved());
}

TEST_F(SaveTest, AListedNameThatCannotBeCreatedIsPassedOverSilently) {
  std::filesystem::create_directory(Path("UNTER"));
  const ShortText listed[] = {T("UNTER\\")};
  harness::RecordFrames();
  bool failed = true;
  dialogs::SaveToFile(T("UNTER\\"), true, listed, 1, failed);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(BoxShown(T("FEHLER"), T("DATEI KANN NICHT ERSTELLT WERDEN")));
  failed = false;
  dialogs::SaveToFile(T("UNTER\\"), true, listed, 1, failed);
  EXPECT_FALSE(failed) << "the flag is left as it was, whatever it was";
  EXPECT_TRUE(std::filesystem::is_directory(Path("UNTER")));
}

TEST_F(SaveTest, AnUnlistedNameThatCannotBeWrittenIsReportedAndTheOldFileStays) {
  WriteBytes(Path("FEST.BLD"), old_);
  ::chmod(Path("FEST.BLD").c_str(), 0444);
  struct Case {
    const char* name;
    std::int64_t diskSpace;
    const char* keeps;
  } cases[] = {
      {"FEHLT\\NEU.BLD", -1, nullptr},
      {"FEST.BLD", -1, "FEST.BLD"},
      {"ALT.BLD", 5, "ALT.BLD"},  // the disk fills up during the write
      {"NEU.BLD", 0, nullptr},
  };
  for (const Case& c : cases) {
    if (c.keeps) Click(kYesX, kButtonsY);  // "JA" to the question before a file that is there
    PressForErrorBox();
    harness::RecordFrames();
    platform::SimulateDiskSpace(c.diskSpace);
    bool failed = false;
    dialogs::SaveToFile(T(c.name), true, nullptr, 0, failed);
    platform::SimulateDiskSpace(-1);
    EXPECT_TRUE(failed) << c.name;
    EXPECT_TRUE(BoxShown(T("FEHLER"), T("DATEI KANN NICHT ERSTELLT WERDEN"))) << c.name;
    EXPECT_EQ(PointerPosition(), (std::pair<int, int>{320, 240})) << c.name;
    if (c.keeps) {
      EXPECT_EQ(ReadBytes(Path(c.keeps)), old_) << c.name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(Path("NEU.BLD"))) << "a failed write leaves no file behind";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir().Root()), std::filesystem::directory_iterator()),
            2);
}

}  // namespace
