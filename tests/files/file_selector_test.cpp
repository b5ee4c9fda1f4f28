// The file selector in fixture directories: what it lists and in which order, the proposal, the
// pages and the scroll bar, clicks in the list, typed names and paths.
#include "dialogs/file_selector.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "files/file_formats.h"
#include "fault_fixtures.h"
#include "files_test_support.h"
#include "harness/input.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "platform/speaker.h"

namespace {

using files_test::FilesTest;
using files_test::FolderContents;
using harness::Click;
using harness::Frame;
using harness::MakeDir;
using harness::Move;
using harness::Press;
using harness::ReadBytes;
using harness::RightClick;
using harness::TextAt;
using harness::WriteBytes;
using platform::ShortText;
using Bytes = std::vector<std::uint8_t>;
namespace headless = platform::headless;
using Mode = dialogs::FileSelectorMode;

// For plain ASCII only. The overwrite warning contains an umlaut and therefore uses the _cp
// literal instead.
ShortText T(const std::string& s) { return ShortText::FromAscii(s); }

// The state the tests hand to the dialog and to its parts; the dialog's idle hook reads it.
dialogs::FileSelectorState selector;

// The format must hold exactly one int conversion. snprintf cuts the result to 31 characters, well
// above the longest name built here.
std::string Numbered(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// The listing counts from 1, so index 0 is not read. The names come back in the order of the
// listing, which lets one comparison check both content and order.
std::vector<std::string> Listed() {
  std::vector<std::string> out;
  for (int i = 1; i <= selector.entryCount; ++i) out.emplace_back(selector.listing[i].Bytes());
  return out;
}

void ListCurrentDirectory(bool isImage) {
  selector.isImage = isImage;
  dialogs::ListCurrentDirectory(selector);
}

// Screen positions of the k-th entry of a page.
int EntryX(int k) { return 170 + 110 * (k / 12); }
// k counts from 0 within the page, 12 rows to a column and two columns, so a page holds 24
// entries. For k = 16 the column is 1 and the row 4, which gives x = 280 and y = 258. On page p
// this is entry 24 * p + k + 1 of the listing.
int EntryY(int k) { return 214 + 11 * (k % 12); }

// A press that a field answers at once: held for one poll only, so it starts the entry just once.
void PressField(int x, int y) { Press(x, y, 1, 1); }

constexpr int kScrollRightX = 380, kScrollLeftX = 170, kScrollY = 361;
constexpr int kCancelX = 440, kCancelY = 361;
constexpr int kConfirmX = 440, kConfirmY = 331;
constexpr int kNameFieldX = 260, kNameFieldY = 135;
constexpr int kPathFieldX = 300, kPathFieldY = 164;

// What the dialog showed once the scripted input was used up and it sat idle.
struct DialogRun {
  int exitCode = -1;
  bool failed = false;
  bool idleSeen = false;
  Frame idleScreen;
  dialogs::FileSelectorState idleState;
  std::int16_t idleShapeHotX = -1;
};

// The watcher that ends each scripted run. It is installed as a plain function, so all it needs is
// kept in static members, which RunDialog sets before the run and partly clears after it.
struct Idle {
  static inline DialogRun* run = nullptr;
  static inline int quietPolls = 0;
  static inline std::function<void()> everyPoll;
  static void Hook() {
    // Runs on every call, even while mouse input is still queued, so a test can change the disk in
    // the middle of the script.
    if (everyPoll) everyPoll();
    // Only queued mouse polls count as pending input; queued keys do not hold the idle state back.
    // A script that types must therefore have its keys consumed as soon as the field is pressed.
    if (headless::QueuedMousePolls() > 0) {
      quietPolls = 0;
      return;
    }
    // Acts on the third call in a row that finds the mouse queue empty. The check of idleSeen
    // keeps the pictures from being taken again, and the cancel click from being queued again, in
    // the calls that follow that click.
    if (++quietPolls < 3 || run->idleSeen) return;
    run->idleSeen = true;
    run->idleScreen = harness::Snapshot();
    run->idleState = selector;
    run->idleShapeHotX = platform::MouseCurrentShape().hotX;
    // Queued last, after screen, state and pointer shape are saved, so that none of them shows the
    // effect of leaving. Because of this click, a run that reached idle ends with failed set.
    Click(kCancelX, kCancelY);
  }
};

// Runs the dialog with the input queued so far; when that is used up, "ABBRUCH" is clicked.
DialogRun RunDialog(Mode mode) {
  DialogRun run;
  Idle::run = &run;
  Idle::quietPolls = 0;
  harness::SetWatcher(&Idle::Hook);
  bool failed = false;
  run.exitCode = platform::RunGuarded([&] { dialogs::RunFileSelector(selector, mode, failed); });
  harness::SetWatcher(nullptr);
  Idle::everyPoll = nullptr;
  run.failed = failed;
  return run;
}

// Colour 0 is a plain entry and colour 15 the highlighted one, so the two checks exclude each
// other for the same name and place.
bool EntryShownPlain(const Frame& f, int k, const std::string& name) { return TextAt(f, EntryX(k), EntryY(k), T(name), 0); }
bool EntryShownHighlighted(const Frame& f, int k, const std::string& name) {
  return TextAt(f, EntryX(k), EntryY(k), T(name), 15);
}
bool NameFieldShows(const Frame& f, const std::string& name) { return TextAt(f, 220, 131, T(name), 0); }
// The field has room for 31 characters. A path of 32 loses its first character, and longer ones
// keep just their last 31.
bool PathFieldShows(const Frame& f, const std::string& path) {
  return TextAt(f, 220, 160, T(path.size() >= 32 ? path.substr(path.size() - 31) : path), 0);
}
// Scans row 361 from 184 to 350, the leftmost and rightmost thumb positions, and returns the first
// pixel of colour 15. The result can be compared directly with the values of ScrollThumbX; -1
// means that no thumb was found.
int ThumbX(const Frame& f) {
  // The thumb's lit left edge on the track's face.
  for (int x = 184; x <= 350; ++x)
    if (f[static_cast<std::size_t>(361 * platform::kScreenWidth + x)] == 15) return x;
  return -1;
}

class ListingTest : public FilesTest {};

TEST_F(ListingTest, QualifyingEntriesAndTheirListedForm) {
  WriteBytes(Path("VEXA0001.BLD"), {});
  WriteBytes(Path("XBLD"), {});
  WriteBytes(Path(".geheim.BLD"), {});
  WriteBytes(Path("regeln.KFG"), {});
  WriteBytes(Path("klein.bld"), {});
  WriteBytes(Path("notiz.txt"), {});
  WriteBytes(Path("LANGERNAME12.BLD"), {});
  MakeDir(Path("Unter"));
  MakeDir(Path(".versteckt"));
  // This name has 12 characters and is listed without the closing backslash, while the 11
  // characters of ELFZEICH.EN still leave room for one. No listed form is longer than 12.
  MakeDir(Path("ZWOELFZE.ICH"));
  MakeDir(Path("ELFZEICH.EN"));
  ListCurrentDirectory(true);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..\\", "ELFZEICH.EN\\", "GEHEIM~1.BLD", "KLEIN.BLD", "LANGER~1.BLD",
                                                "UNTER\\", "VEXA0001.BLD", "XBLD", "ZWOELFZE.ICH"}));
  ListCurrentDirectory(false);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..\\", "ELFZEICH.EN\\", "REGELN.KFG", "UNTER\\", "ZWOELFZE.ICH"}));
}

TEST_F(ListingTest, CodeOrderPutsPrefixesFirstAndMixesDirectoriesWithFiles) {
  const char* files[] = {"b.BLD", "XBLD.BLD", "XBLD", "A.BLD", "-1.BLD", "Z.BLD"};
  for (const char* f : files) WriteBytes(Path(f), {});
  MakeDir(Path("AB"));
  MakeDir(Path("a"));
  ListCurrentDirectory(true);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-1.BLD", "..\\", "A.BLD", "AB\\", "A\\", "B.BLD", "XBLD", "XBLD.BLD",
                                                "Z.BLD"}));
}

// The parent takes entry 1, so 239 of the 250 files fit, F000 to F238. The limit counts all
// entries, not just files.
TEST_F(ListingTest, NoMoreThan240EntriesAreListed) {
  for (int i = 0; i < 250; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "F%03d.BLD", i);
    WriteBytes(Path(name), {});
  }
  ListCurrentDirectory(true);
  ASSERT_EQ(selector.entryCount, 240);
  EXPECT_EQ(selector.listing[1], T("..\\"));
  EXPECT_EQ(selector.listing[2], T("F000.BLD"));
  EXPECT_EQ(selector.listing[240], T("F238.BLD"));
}

TEST_F(ListingTest, AnUnsearchableDirectoryListsKeine) {
  MakeDir(Path("leer"));
  const std::string paths[] = {"FEHLT", "leer\\FEHLT", "Q:\\"};
  for (const std::string& p : paths) {
    selector.isImage = true;
    dialogs::BuildListing(selector, p);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"<Keine>"})) << p;
  }
  // An empty subdirectory still holds its parent.
  platform::ChDir(T("LEER"));
  ListCurrentDirectory(true);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..\\"}));
}

TEST_F(ListingTest, TheProposalIsTheFirstNumberNotListed) {
  struct Case {
    std::vector<std::string> files;
    bool isImage;
    std::string proposal;
  } cases[] = {
      {{"VEXA0001.BLD", "VEXA0002.BLD"}, true, "0003"},
      {{"VEXA0001.BLD", "VEXA0003.BLD"}, true, "0002"},
      {{"VEXA0002.BLD"}, true, "0001"},
      {{}, true, "0001"},
      {{"VEXA0001.BLD", "VEXA0002.BLD"}, false, "0001"},
      {{"VEXA0001.KFG", "VEXA0002.KFG", "VEXA0003.KFG", "VEXA0005.KFG"}, false, "0004"},
      // Listed in upper case, a lower-case name counts as well.
      {{"vexa0001.BLD"}, true, "0002"},
  };
  for (const Case& c : cases) {
    harness::TempDir dir;
    for (const std::string& f : c.files) WriteBytes(dir.Path(f), {});
    ListCurrentDirectory(c.isImage);
    EXPECT_EQ(dialogs::ProposeFileNumber(selector), T(c.proposal)) << c.files.size() << " files";
  }
  selector.isImage = true;
  selector.entryCount = 0;
  for (int i = 1; i <= 12; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "VEXA%04d.BLD", i);
    selector.listing[++selector.entryCount] = T(name);
  }
  EXPECT_EQ(dialogs::ProposeFileNumber(selector), T("0013"));
}

TEST(ScrollThumb, FollowsThePageOverTheFirstEntryOfTheLastPage) {
  struct Case {
    std::uint8_t entries, page;
    std::int16_t thumb;
  } cases[] = {
      {41, 0, 184}, {41, 1, 350}, {0, 0, 184},   {1, 0, 184},   {24, 0, 184},  {48, 1, 350},
      {72, 1, 273},  {100, 1, 229}, {100, 2, 274}, {100, 3, 319}, {100, 4, 350}, {240, 5, 284}, {240, 9, 350},
  };
  for (const Case& c : cases) {
    selector.entryCount = c.entries;
    selector.page = c.page;
    EXPECT_EQ(dialogs::ScrollThumbX(selector), c.thumb) << int(c.entries) << " entries, page " << int(c.page);
  }
}

class SelectorTest : public FilesTest {};

TEST_F(SelectorTest, SavingProposesTheNextNameWithNoEntryHighlighted) {
  WriteBytes(Path("VEXA0001.BLD"), {});
  WriteBytes(Path("VEXA0002.BLD"), {});
  Move(450, 200, 3);
  DialogRun run = RunDialog(Mode::SaveImage);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_TRUE(run.failed) << "left with ABBRUCH";
  EXPECT_TRUE(NameFieldShows(run.idleScreen, "VEXA0003.BLD"));
  EXPECT_TRUE(TextAt(run.idleScreen, 150 + (340 - 14 * 8) / 2, 103, T("Bild speichern"), 15));
  EXPECT_TRUE(PathFieldShows(run.idleScreen, platform::GetDir()));
  const char* entries[] = {"..\\", "VEXA0001.BLD", "VEXA0002.BLD"};
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(EntryShownPlain(run.idleScreen, k, entries[k])) << entries[k];
  EXPECT_EQ(run.idleState.selected, dialogs::kProposalEntry);
  EXPECT_EQ(run.idleShapeHotX, 5) << "the hand outside the list";
}

TEST_F(SelectorTest, LeavingPutsBackTheScreenAndTheWholeScreenRange) {
  Frame before = harness::Snapshot();
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.failed);
  EXPECT_TRUE(harness::SameFrame(before, harness::Snapshot()));
  std::int16_t x1, y1, x2, y2;
  platform::MouseRange(x1, y1, x2, y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 0, 639, 479}));
}

TEST_F(SelectorTest, InSaveModeALeftClickOnEntryOneKeepsTheProposal) {
  WriteBytes(Path("ALT.BLD"), {});
  Click(EntryX(0) + 4, EntryY(0) + 3);
  Move(450, 200, 3);
  DialogRun run = RunDialog(Mode::SaveImage);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_EQ(run.idleState.selected, dialogs::kProposalEntry);
  EXPECT_TRUE(NameFieldShows(run.idleScreen, "VEXA0001.BLD"));
}

TEST_F(SelectorTest, ALeftClickSelectsAndTheCrossHairStandsOverTheList) {
  WriteBytes(Path("A.BLD"), {});
  WriteBytes(Path("B.BLD"), {});
  Click(EntryX(2) + 4, EntryY(2) + 3);
  Move(EntryX(2) + 4, EntryY(2) + 3, 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_EQ(run.idleState.selected, 3);
  EXPECT_EQ(run.idleState.highlighted, 3);
  EXPECT_TRUE(EntryShownHighlighted(run.idleScreen, 2, "B.BLD"));
  EXPECT_TRUE(TextAt(run.idleScreen, EntryX(0), EntryY(0), T("..\\"), 0)) << "entry 1 drawn plain again";
  EXPECT_TRUE(NameFieldShows(run.idleScreen, "B.BLD"));
  EXPECT_EQ(run.idleShapeHotX, 7) << "the cross-hair over the list";
}

TEST_F(SelectorTest, ThirtyFilesAndTenDirectoriesFillTwoPages) {
  for (int i = 1; i <= 30; ++i) WriteBytes(Path(Numbered("D%d.BLD", 100 + i)), {});
  for (int i = 1; i <= 10; ++i) MakeDir(Path(Numbered("U%d", 10 + i)));
  Move(450, 200, 3);
  DialogRun first = RunDialog(Mode::LoadImage);
  ASSERT_TRUE(first.idleSeen);
  EXPECT_EQ(first.idleState.entryCount, 41);
  EXPECT_EQ(ThumbX(first.idleScreen), 184);
  EXPECT_TRUE(EntryShownHighlighted(first.idleScreen, 0, "..\\"));
  EXPECT_TRUE(EntryShownPlain(first.idleScreen, 23, "D123.BLD"));

  Click(kScrollRightX, kScrollY);
  Click(kScrollRightX, kScrollY);
  Move(450, 200, 3);
  DialogRun second = RunDialog(Mode::LoadImage);
  ASSERT_TRUE(second.idleSeen);
  EXPECT_EQ(second.idleState.page, 1) << "no page after the last";
  EXPECT_EQ(ThumbX(second.idleScreen), 350);
  EXPECT_TRUE(EntryShownPlain(second.idleScreen, 0, "D124.BLD"));
  EXPECT_TRUE(EntryShownPlain(second.idleScreen, 16, "U20\\"));
  EXPECT_FALSE(TextAt(second.idleScreen, EntryX(17), EntryY(17), T("U20\\"), 0));

  Click(kScrollRightX, kScrollY);
  Click(kScrollLeftX, kScrollY);
  Move(450, 200, 3);
  DialogRun back = RunDialog(Mode::LoadImage);
  EXPECT_EQ(back.idleState.page, 0);
  EXPECT_EQ(ThumbX(back.idleScreen), 184);
}

TEST_F(SelectorTest, NothingToLoadReportsDateiNichtGefunden) {
  WriteBytes(Path("notiz.txt"), {});
  WriteBytes(Path("regeln.KFG"), {});
  Click(kConfirmX, kConfirmY);
  headless::QueueMouse(600, 100, 1, 2);  // dismisses the error box
  Move(600, 100, 3);
  harness::RecordFrames();
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_TRUE(run.failed);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..\\"})) << "only the parent: nothing to load";
  EXPECT_TRUE(files_test::BoxShown(T("FEHLER"), T("DATEI NICHT GEFUNDEN")));
}

TEST_F(SelectorTest, ARightClickOnAFileLoadsIt) {
  WriteBytes(Path("welt.BLD"), {0xFF, 2, 1, 1, 3, 1});
  RightClick(EntryX(1) + 4, EntryY(1) + 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.idleSeen) << "the dialog ended with the load";
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(sim::universe.extents.x, 2);
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(1, 1, 1)], 3);
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(2, 1, 1)], 1);
}

TEST_F(SelectorTest, NamesWithBracesAreListedAndUsedAsTheyAre) {
  WriteBytes(Path("{A}.BLD"), {0xFF, 1, 1, 1, 2});
  WriteBytes(Path("Z{.BLD"), {0xFF, 1, 1, 1, 3});
  // Listed as ..\, Z{.BLD, {A}.BLD.
  RightClick(EntryX(2) + 4, EntryY(2) + 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..\\", "Z{.BLD", "{A}.BLD"}));
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(1, 1, 1)], 2);
}

TEST_F(SelectorTest, RightClickingTheParentOnPageTwoShowsPageZeroOfTheParent) {
  MakeDir(Path("TIEF"));
  for (int i = 0; i < 50; ++i) WriteBytes(Path(Numbered("TIEF/-%d.BLD", 100 + i)), {});
  WriteBytes(Path("OBEN.BLD"), {});
  platform::ChDir(T("TIEF"));
  ASSERT_EQ(platform::IOResult(), 0);
  Click(kScrollRightX, kScrollY);
  Click(kScrollRightX, kScrollY);
  // "..\" is entry 51, the third of page 2.
  RightClick(EntryX(2) + 4, EntryY(2) + 3);
  Move(450, 200, 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_EQ(std::filesystem::current_path(), Dir().Root());
  EXPECT_EQ(run.idleState.page, 0);
  EXPECT_EQ(run.idleState.selected, 1);
  EXPECT_TRUE(PathFieldShows(run.idleScreen, platform::DosPathOf(Dir().Root().string())));
  EXPECT_TRUE(EntryShownHighlighted(run.idleScreen, 0, "..\\"));
  EXPECT_TRUE(EntryShownPlain(run.idleScreen, 1, "OBEN.BLD"));
  EXPECT_TRUE(EntryShownPlain(run.idleScreen, 2, "TIEF\\"));
  EXPECT_TRUE(NameFieldShows(run.idleScreen, "..\\"));
}

TEST_F(SelectorTest, AVanishedDirectoryLeavesTheDialogWhereItWas) {
  MakeDir(Path("WEG"));
  WriteBytes(Path("DA.BLD"), {});
  // Entries: ..\, DA.BLD, WEG\ ; the directory goes while the dialog shows it.
  Move(450, 200, 2);
  const std::filesystem::path gone = Dir().Root() / "WEG";
  Idle::everyPoll = [gone] {
    std::error_code ec;
    std::filesystem::remove(gone, ec);
  };
  RightClick(EntryX(2) + 4, EntryY(2) + 3);
  Move(450, 200, 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_EQ(std::filesystem::current_path(), Dir().Root());
  std::vector<std::string> listed;
  for (int i = 1; i <= run.idleState.entryCount; ++i) listed.emplace_back(run.idleState.listing[i].Bytes());
  EXPECT_EQ(listed, (std::vector<std::string>{"..\\", "DA.BLD"}));
}

TEST_F(SelectorTest, ATypedNameKeepsEightLettersAndSavesAtOnce) {
  headless::QueueText(T("abcdefghij"));
  headless::QueueKeys({13});
  PressField(kNameFieldX, kNameFieldY);
  DialogRun run = RunDialog(Mode::SaveImage);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.idleSeen);
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(ReadBytes(Path("ABCDEFGH.BLD")).size(), 3379u);
}

TEST_F(SelectorTest, BackspaceEditsATypedNameAndStopsAtItsStart) {
  headless::QueueKeys({8, 'x', 'y', 8, 'z', 13});
  PressField(kNameFieldX, kNameFieldY);
  DialogRun run = RunDialog(Mode::SaveConfiguration);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(ReadBytes(Path("XZ.KFG")).size(), 140u);
}

TEST_F(SelectorTest, AFailedTypedNameShowsTheSelectedEntryAgain) {
  WriteBytes(Path("ECHT.BLD"), {});
  headless::QueueText(T("FEHLT"));
  headless::QueueKeys({13});
  PressField(kNameFieldX, kNameFieldY);
  headless::QueueMouse(600, 100, 1, 2);  // dismisses "DATEI NICHT GEFUNDEN"
  Move(600, 100, 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_TRUE(NameFieldShows(run.idleScreen, "..\\"));
}

// Counts tones by their start. The log also holds a wait and a tone-off for each beep, so its
// length is three times the number of beeps.
std::vector<platform::SpeakerEvent> Beeps() {
  std::vector<platform::SpeakerEvent> tones;
  for (const platform::SpeakerEvent& e : platform::SpeakerLog())
    if (e.kind == platform::SpeakerEvent::ToneOn) tones.push_back(e);
  return tones;
}

TEST_F(SelectorTest, ATypedPathChangesTheDirectoryAndBackspaceOnAnEmptyPathBeeps) {
  MakeDir(Path("ZIEL"));
  WriteBytes(Path("ZIEL/drin.BLD"), {});
  const std::string shown = platform::GetDir();
  const ShortText typed = T(platform::DosPathOf(Dir().Root().string()) + "\\ziel");
  std::vector<std::uint8_t> keys(shown.size() + 1, 8);  // empties the path, then once more
  headless::QueueKeyBytes(keys.data(), keys.size());
  headless::QueueText(typed);
  headless::QueueKeys({13});
  PressField(kPathFieldX, kPathFieldY);
  Move(450, 200, 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_EQ(std::filesystem::current_path(), Dir().Root() / "ZIEL");
  std::vector<std::string> listed;
  for (int i = 1; i <= run.idleState.entryCount; ++i) listed.emplace_back(run.idleState.listing[i].Bytes());
  EXPECT_EQ(listed, (std::vector<std::string>{"..\\", "DRIN.BLD"}));
  ASSERT_EQ(Beeps().size(), 2u) << "one as the path empties, one on the empty path";
  std::vector<platform::SpeakerEvent> log = platform::SpeakerLog();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].kind, platform::SpeakerEvent::ToneOn);
  EXPECT_EQ(log[0].value, 3000);
  EXPECT_EQ(log[1].kind, platform::SpeakerEvent::Wait);
  EXPECT_EQ(log[1].value, 3);
  EXPECT_EQ(log[2].kind, platform::SpeakerEvent::ToneOff);
}

TEST_F(SelectorTest, ThePathEntryIsLeftOnlyForAnExistingDirectory) {
  const std::string start = platform::GetDir();
  MakeDir(Path("DA"));
  // A path that does not exist, then Backspaces back to the start and a valid change.
  headless::QueueText(T("\\NO"));
  headless::QueueKeys({13});
  std::vector<std::uint8_t> back(3, 8);
  headless::QueueKeyBytes(back.data(), back.size());
  headless::QueueText(T("\\DA"));
  headless::QueueKeys({13});
  PressField(kPathFieldX, kPathFieldY);
  Move(450, 200, 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_EQ(std::filesystem::current_path(), Dir().Root() / "DA");
  EXPECT_TRUE(PathFieldShows(run.idleScreen, start + "\\DA"));
  EXPECT_TRUE(Beeps().empty());
}

// The file system's faults as the dialog meets them. Each case asserts the notice, what is on
// the disk afterwards and that the dialog goes on.

constexpr int kNoX = 350, kButtonsY = 260;
// Has to be queued after the input that raises the box, since the mouse script is played in order.
// The move then releases the button and keeps the pointer off the list.
void DismissErrorBox() {
  headless::QueueMouse(600, 100, 1, 2);
  Move(600, 100, 3);
}

// A current folder whose path cannot be read, deleted under the program or too deep for the
// host: the dialog lists "<Keine>", shows the path last known, and saving the proposal fails
// with its notice; nothing is made anywhere, the root least of all. A path typed then leads out,
// and a name typed there is saved.
TEST_F(SelectorTest, AFolderWhosePathCannotBeReadListsKeineAndASaveThereFails) {
  for (bool deleted : {true, false}) {
    SCOPED_TRACE(deleted ? "deleted" : "too deep");
    std::optional<files_test::TooDeepFolder> deep;
    std::string lastShown;
    if (deleted) {
      MakeDir(Path("weg"));
      platform::ChDir(T("WEG"));
      ASSERT_EQ(platform::IOResult(), 0);
      lastShown = platform::GetDir();
      std::filesystem::remove(Path("weg"));
    } else {
      platform::ResetDosServices();
      deep.emplace(Dir().Root());
    }
    const auto before = FolderContents(Dir().Root());
    const bool inRootBefore = std::filesystem::exists("/VEXA0001.BLD");

    Click(kConfirmX, kConfirmY);
    DismissErrorBox();
    harness::RecordFrames();
    DialogRun run = RunDialog(Mode::SaveImage);
    ASSERT_TRUE(run.idleSeen) << "the dialog stays open";
    EXPECT_TRUE(files_test::BoxShown(T("FEHLER"), T("DATEI KANN NICHT ERSTELLT WERDEN")));
    std::vector<std::string> listed;
    for (int i = 1; i <= run.idleState.entryCount; ++i) listed.emplace_back(run.idleState.listing[i].Bytes());
    EXPECT_EQ(listed, (std::vector<std::string>{"<Keine>"}));
    EXPECT_TRUE(EntryShownPlain(run.idleScreen, 0, "<Keine>"));
    EXPECT_TRUE(NameFieldShows(run.idleScreen, "VEXA0001.BLD"));
    EXPECT_EQ(run.idleState.path, lastShown);
    if (deleted) {
      EXPECT_TRUE(PathFieldShows(run.idleScreen, lastShown));
    }
    EXPECT_EQ(std::filesystem::exists("/VEXA0001.BLD"), inRootBefore) << "nothing in the root";
    EXPECT_EQ(FolderContents(Dir().Root()), before);

    std::vector<std::uint8_t> erase(lastShown.size(), 8);
    headless::QueueKeyBytes(erase.data(), erase.size());
    headless::QueueText(T(platform::DosPathOf(Dir().Root().string())));
    headless::QueueKeys({13});
    headless::QueueText(T("ZURUECK"));
    headless::QueueKeys({13});
    PressField(kPathFieldX, kPathFieldY);
    PressField(kNameFieldX, kNameFieldY);
    run = RunDialog(Mode::SaveImage);
    EXPECT_FALSE(run.failed) << "the dialog goes on and saves where the path leads";
    EXPECT_EQ(ReadBytes(Path("ZURUECK.BLD")).size(), 3379u);
    std::filesystem::remove(Path("ZURUECK.BLD"));
  }
}

// A folder whose DOS path is longer than 255 characters: the path field shows its last 31,
// the listing is the folder's, and its files load and its folders open.
TEST_F(SelectorTest, AFolderPathLongerThan255CharactersWorksAndShowsItsTail) {
  std::string host = Dir().Root().string();
  for (int i = 1; i <= 30; ++i) host += Numbered("/ORDNER%02d", i);
  std::filesystem::create_directories(host + "/UNTER");
  WriteBytes(host + "/TIEF.BLD", {0xFF, 3, 1, 1, 1, 2, 3});
  WriteBytes(host + "/UNTER/DRIN.BLD", {0xFF, 2, 1, 1, 3, 3});
  std::filesystem::current_path(host);
  const std::string shown = platform::GetDir();
  ASSERT_GT(shown.size(), 255u);

  RightClick(EntryX(2) + 4, EntryY(2) + 3);  // UNTER\ after ..\ and TIEF.BLD
  Move(450, 200, 3);
  DialogRun run = RunDialog(Mode::LoadImage);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_EQ(std::filesystem::current_path().string(), host + "/UNTER");
  EXPECT_EQ(run.idleState.path, shown + "\\UNTER");
  EXPECT_TRUE(PathFieldShows(run.idleScreen, shown + "\\UNTER"));
  EXPECT_TRUE(EntryShownPlain(run.idleScreen, 1, "DRIN.BLD"));

  RightClick(EntryX(0) + 4, EntryY(0) + 3);  // back up through ..\ and load TIEF.BLD
  RightClick(EntryX(1) + 4, EntryY(1) + 3);
  run = RunDialog(Mode::LoadImage);
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(std::filesystem::current_path().string(), host);
  EXPECT_EQ(sim::universe.extents.x, 3);
  std::filesystem::current_path(Dir().Root());
}

// 241 images: the listing ends at VEXA0239.BLD, so VEXA0240.BLD is not listed. The proposal is
// a name that is free on the disk, and a typed VEXA0240 asks before it is replaced.
TEST_F(SelectorTest, PastTheListingLimitTheProposalIsFreeAndAnUnlistedFileIsAskedFor) {
  for (int i = 1; i <= 241; ++i) WriteBytes(Path(Numbered("VEXA%04d.BLD", i)), Bytes(12, static_cast<std::uint8_t>(i)));
  const auto before = FolderContents(Dir().Root());
  headless::QueueText(T("VEXA0240"));
  headless::QueueKeys({13});
  PressField(kNameFieldX, kNameFieldY);
  Click(kNoX, kButtonsY);
  Move(450, 200, 3);
  harness::RecordFrames();
  DialogRun run = RunDialog(Mode::SaveImage);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_EQ(run.idleState.entryCount, 240);
  EXPECT_EQ(run.idleState.listing[240], T("VEXA0239.BLD"));
  EXPECT_TRUE(files_test::BoxShown(T("WARNUNG"), "DATEI EXISTIERT. ÜBERSCHREIBEN?"_cp));
  EXPECT_EQ(FolderContents(Dir().Root()), before) << "NEIN keeps the user's file";
  EXPECT_TRUE(NameFieldShows(run.idleScreen, "VEXA0242.BLD"));

  Click(kConfirmX, kConfirmY);
  run = RunDialog(Mode::SaveImage);
  EXPECT_FALSE(run.failed);
  auto after = FolderContents(Dir().Root());
  EXPECT_EQ(after["VEXA0242.BLD"].size(), 3379u);
  after.erase("VEXA0242.BLD");
  EXPECT_EQ(after, before);
}

// A save that fails after "Speichern..." was shown: once the notice is gone, the dialog looks as
// it did before the attempt.
TEST_F(SelectorTest, AFailedWriteLeavesTheDialogAsItWas) {
  WriteBytes(Path("ALT.BLD"), {0xFF, 1, 1, 1, 2});
  Move(450, 200, 3);
  DialogRun first = RunDialog(Mode::SaveImage);
  ASSERT_TRUE(first.idleSeen);

  Click(kConfirmX, kConfirmY);
  DismissErrorBox();
  Move(450, 200, 3);
  harness::RecordFrames();
  platform::SimulateDiskSpace(100);
  DialogRun run = RunDialog(Mode::SaveImage);
  platform::SimulateDiskSpace(-1);
  ASSERT_TRUE(run.idleSeen);
  EXPECT_TRUE(run.failed);
  EXPECT_TRUE(files_test::BoxShown(T("FEHLER"), T("DATEI KANN NICHT ERSTELLT WERDEN")));
  // No "Speichern..." box left standing, nor anything else.
  EXPECT_TRUE(harness::SameFrame(first.idleScreen, run.idleScreen));
  EXPECT_EQ(FolderContents(Dir().Root()), (std::map<std::string, Bytes>{{"ALT.BLD", {0xFF, 1, 1, 1, 2}}}));
}

}  // namespace
