// Loading and saving under the faults of a real file system: a folder deleted under the program,
// a pipe of a file's name, a file-size limit and a full disk, host names DOS cannot show, links.
// Each case asserts the notice, what is on the disk afterwards (nothing lost, nothing partial,
// nothing outside the folder) and that the program goes on.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "fault_fixtures.h"
#include "dialogs/file_notices.h"
#include "files/file_formats.h"
#include "files_test_support.h"
#include "harness/input.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"

namespace {

using files_test::BoxShown;
using files_test::FilesTest;
using files_test::FolderContents;
using files_test::InChild;
using harness::PointerPosition;
using harness::ReadBytes;
using harness::WriteBytes;
using platform::ShortText;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

ShortText T(const std::string& s) { return ShortText::FromAscii(s); }

const ShortText kCannotCreate = T("DATEI KANN NICHT ERSTELLT WERDEN");
const ShortText kNotFound = T("DATEI NICHT GEFUNDEN");

// The yes/no box's "JA".
constexpr int kYesX = 290, kButtonsY = 260;

// A k x 1 x 1 image: its extent X tells which file was loaded.
Bytes TaggedImage(std::uint8_t k) {
  Bytes b(4u + k, 1);
  b[0] = 0xFF;
  b[1] = k;
  return b;
}

// A left press that an error box is dismissed by.
void PressForErrorBox() { platform::headless::QueueMouse(600, 20, 1, 1); }
void ClickYes() { harness::Click(kYesX, kButtonsY); }
// The error box of the file operations, with the pointer at the screen centre after it.
bool ErrorShown(const ShortText& text) {
  return BoxShown(T("FEHLER"), text) && PointerPosition() == std::pair<int, int>{320, 240};
}
// The 2 x 2 x 2 universe of the fixture as a file.
Bytes SavedImage() {
  Bytes b = {0xFF, 2, 2, 2};
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 2; ++y)
      for (int z = 1; z <= 2; ++z) b.push_back(sim::universe.current[sim::SlotIndex(x, y, z)]);
  return b;
}

class FaultTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    sim::universe.extents = {2, 2, 2};
    for (int slot = 0; slot < sim::kGridSlots; slot += 3) sim::universe.current[slot] = sim::Blue;
    sim::universe.next = sim::universe.current;
  }
};

// A typed name in a folder deleted while the program shows it, and a start folder whose path is
// longer than the host allows: the save fails with its notice, nothing lands anywhere else (in
// particular not in the root), and the program saves again once a folder that exists is chosen.
TEST_F(FaultTest, ASaveInAFolderWhosePathCannotBeReadFailsAndLandsNowhere) {
  fs::create_directory(Path("weg"));
  WriteBytes(Path("ALT.BLD"), {1, 2, 3});
  platform::ChDir(T("WEG"));
  ASSERT_EQ(platform::IOResult(), 0);
  platform::GetDir();
  fs::remove(Path("weg"));

  PressForErrorBox();
  harness::RecordFrames();
  bool failed = false;
  dialogs::SaveToFile(T("VXFAULT1.BLD"), true, nullptr, 0, failed);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(ErrorShown(kCannotCreate));
  PressForErrorBox();
  harness::RecordFrames();
  failed = false;
  dialogs::LoadFromFile(T("ALT.BLD"), true, failed);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(ErrorShown(kNotFound)) << "nothing of another folder is loaded";
  EXPECT_FALSE(fs::exists("/VXFAULT1.BLD"));
  EXPECT_EQ(FolderContents(Dir().Root()), (std::map<std::string, Bytes>{{"ALT.BLD", {1, 2, 3}}}));

  platform::ChDir(platform::DosPathOf(Dir().Root().string()));
  ASSERT_EQ(platform::IOResult(), 0);
  failed = true;
  dialogs::SaveToFile(T("VXFAULT1.BLD"), true, nullptr, 0, failed);
  EXPECT_FALSE(failed) << "the program goes on";
  EXPECT_EQ(ReadBytes(Path("VXFAULT1.BLD")), SavedImage());
}

// A named pipe called P.BLD: loading it neither blocks nor reads it ("DATEI NICHT GEFUNDEN");
// saving over it is refused, with the notice for a name typed that is not listed, without a word
// for the listed name, as for a listed directory. The pipe stays a pipe.
TEST_F(FaultTest, APipeOfAFilesNameIsNeverOpenedAndNeverWaitedFor) {
  ASSERT_EQ(::mkfifo(Path("P.BLD").c_str(), 0644), 0);
  WriteBytes(Path("ECHT.BLD"), TaggedImage(5));
  ::alarm(20);

  PressForErrorBox();
  harness::RecordFrames();
  bool failed = false;
  dialogs::LoadFromFile(T("P.BLD"), true, failed);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(ErrorShown(kNotFound));
  EXPECT_EQ(sim::universe.extents.x, 2) << "the universe is untouched";

  PressForErrorBox();
  harness::RecordFrames();
  failed = false;
  dialogs::SaveToFile(T("P.BLD"), true, nullptr, 0, failed);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(ErrorShown(kCannotCreate));

  const ShortText listed[] = {T("..\\"), T("ECHT.BLD"), T("P.BLD")};
  harness::RecordFrames();
  failed = false;
  dialogs::SaveToFile(T("P.BLD"), true, listed, 3, failed);
  EXPECT_FALSE(failed) << "a listed name that cannot be a file is passed over";
  EXPECT_FALSE(BoxShown(T("FEHLER"), kCannotCreate));
  EXPECT_FALSE(BoxShown(T("Speichern..."), T("BITTE WARTEN")));
  ::alarm(0);

  struct stat st{};
  ASSERT_EQ(::lstat(Path("P.BLD").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(FolderContents(Dir().Root()).size(), 2u);
  failed = true;
  dialogs::LoadFromFile(T("ECHT.BLD"), true, failed);
  EXPECT_FALSE(failed) << "the program goes on";
  EXPECT_EQ(sim::universe.extents.x, 5);
}

// What a save under a limit saw, handed back from the child that ran it.
struct LimitedSave {
  bool limitSet;
  bool failed, noticeShown;
  bool oldFileKept, nothingElse;
  bool nextSaveDone;
};

// In the folder of the limit: saves over ALT.BLD (listed, "JA" to the question) the largest
// universe, more than the disk or the limit takes, then a configuration, which fits.
LimitedSave SaveBeyondTheLimit(const Bytes& old) {
  LimitedSave r{};
  r.limitSet = true;
  sim::universe.extents = {28, 28, 28};
  const ShortText listed[] = {T("ALT.BLD")};
  ClickYes();
  PressForErrorBox();
  harness::RecordFrames();
  bool failed = false;
  dialogs::SaveToFile(T("ALT.BLD"), true, listed, 1, failed);
  r.failed = failed;
  r.noticeShown = ErrorShown(kCannotCreate);
  r.oldFileKept = ReadBytes("ALT.BLD") == old;
  r.nothingElse = std::distance(fs::directory_iterator("."), fs::directory_iterator()) == 1;
  failed = true;
  dialogs::SaveToFile(T("VEXA0001.KFG"), false, nullptr, 0, failed);
  r.nextSaveDone = !failed && ReadBytes("VEXA0001.KFG").size() == 140;
  return r;
}

void ExpectRefusedWhole(const LimitedSave& r) {
  EXPECT_TRUE(r.failed);
  EXPECT_TRUE(r.noticeShown);
  EXPECT_TRUE(r.oldFileKept) << "nothing lost";
  EXPECT_TRUE(r.nothingElse) << "nothing partial";
  EXPECT_TRUE(r.nextSaveDone) << "the program goes on";
}

const Bytes kOldImage = {0xFF, 1, 1, 1, 3};

TEST_F(FaultTest, AFileSizeLimitFailsTheSaveAndLeavesNoPartialFile) {
  WriteBytes(Path("ALT.BLD"), kOldImage);
  LimitedSave seen{};
  ASSERT_TRUE(InChild<LimitedSave>(seen, [] {
    // As `ulimit -f 8` in the shell that starts the program.
    rlimit limit{8 * 1024, 8 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return LimitedSave{};
    return SaveBeyondTheLimit(kOldImage);
  }));
  ASSERT_TRUE(seen.limitSet);
  ExpectRefusedWhole(seen);
}

// A folder of its own on a file system of 8 KiB, in a mount namespace of the child: by the
// host's privilege where it has it, else in a user namespace of its own.
bool MountSmallFileSystem(const std::string& where) {
  if (::unshare(CLONE_NEWNS) != 0) {
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("vexa-small", where.c_str(), "tmpfs", 0, "size=8k") == 0 && ::chdir(where.c_str()) == 0;
}

TEST_F(FaultTest, AFullDiskFailsTheSaveAndLeavesNoPartialFile) {
  fs::create_directory(Path("klein"));
  const std::string small = Path("klein");
  LimitedSave seen{};
  ASSERT_TRUE(InChild<LimitedSave>(seen, [small] {
    if (!MountSmallFileSystem(small)) return LimitedSave{};
    WriteBytes("ALT.BLD", kOldImage);
    return SaveBeyondTheLimit(kOldImage);
  }));
  if (!seen.limitSet) GTEST_SKIP() << "no file system of its own can be mounted here";
  ExpectRefusedWhole(seen);
}

enum class Kind { File, Folder, Pipe, Link };

struct HostNameCase {
  const char* host;  // the entry as the host holds it
  Kind kind;
  ShortText shown;    // the name the listing shows for it
  const char* loads;  // the host file a load of the shown name reads; none: "DATEI NICHT GEFUNDEN"
  const char* saves;  // the host file a save replaces; none: passed over, as for a directory
};

// One folder, so that names that would clash meet; each file a tagged image of its own.
const HostNameCase kHostNames[] = {
    {"a.bld", Kind::File, T("A.BLD"), "a.bld", "a.bld"},
    {"world.Bld", Kind::File, T("WORLD.BLD"), "world.Bld", "world.Bld"},
    {"Z\xC3\xA4hler.bld", Kind::File, "ZÄHLER.BLD"_cp, "Z\xC3\xA4hler.bld", "Z\xC3\xA4hler.bld"},
    {"GROSS.BLD", Kind::File, T("GROSS.BLD"), "GROSS.BLD", "GROSS.BLD"},
    {"Gross.BLD", Kind::File, T("GROSS~1.BLD"), "Gross.BLD", "Gross.BLD"},
    {"LangerName.bld", Kind::File, T("LANGER~1.BLD"), "LangerName.bld", "LangerName.bld"},
    {"LangerName2.bld", Kind::File, T("LANGER~2.BLD"), "LangerName2.bld", "LangerName2.bld"},
    {"zwei.punkte.bld", Kind::File, T("ZWEIPU~1.BLD"), "zwei.punkte.bld", "zwei.punkte.bld"},
    {"back\\slash.bld", Kind::File, T("BACKSL~1.BLD"), "back\\slash.bld", "back\\slash.bld"},
    {"mit leer.bld", Kind::File, T("MITLEE~1.BLD"), "mit leer.bld", "mit leer.bld"},
    {"\xE2\x82\xACuro.bld", Kind::File, T("URO~1.BLD"), "\xE2\x82\xACuro.bld", "\xE2\x82\xACuro.bld"},
    {"kurz.bldx", Kind::File, T("KURZ~1.BLD"), "kurz.bldx", "kurz.bldx"},
    {".versteckt.bld", Kind::File, T("VERSTE~1.BLD"), ".versteckt.bld", ".versteckt.bld"},
    {"ziel.dat", Kind::File, T("ZIEL.DAT"), "ziel.dat", "ziel.dat"},
    {"link.bld", Kind::Link, T("LINK.BLD"), "ziel.dat", "ziel.dat"},
    {"pipe.bld", Kind::Pipe, T("PIPE.BLD"), nullptr, nullptr},
    {"Lange Ordner.bld", Kind::Folder, T("LANGEO~1.BLD"), nullptr, nullptr},
};

class HostNameTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    std::uint8_t tag = 1;
    for (const HostNameCase& c : kHostNames) {
      switch (c.kind) {
        case Kind::File: WriteBytes(Path(c.host), TaggedImage(tag)); tags_[c.host] = tag++; break;
        case Kind::Folder: fs::create_directory(Path(c.host)); break;
        case Kind::Pipe: ::mkfifo(Path(c.host).c_str(), 0644); break;
        case Kind::Link: fs::create_symlink("ziel.dat", Path(c.host)); break;
      }
    }
    before_ = FolderContents(Dir().Root());
  }
  std::map<std::string, std::uint8_t> tags_;
  std::map<std::string, Bytes> before_;
};

TEST_F(HostNameTest, EveryHostNameIsListedUnderOneDosNameThatLoadsAndSavesItsFile) {
  ::alarm(30);
  std::vector<ShortText> listed;
  platform::SearchRec rec;
  platform::FindFirst(T("*.*"), platform::AnyFile, rec);
  while (platform::DosError() == 0) {
    if (!(rec.name == T(".")) && !(rec.name == T(".."))) listed.push_back(rec.name);
    platform::FindNext(rec);
  }
  std::set<std::string> shownNames;
  for (const HostNameCase& c : kHostNames) shownNames.insert(std::string(c.shown.Bytes()));
  std::set<std::string> listedNames;
  for (const ShortText& n : listed) listedNames.insert(std::string(n.Bytes()));
  EXPECT_EQ(listedNames, shownNames);

  for (const HostNameCase& c : kHostNames) {
    SCOPED_TRACE(std::string(c.shown.Bytes()));
    ShortText lower = c.shown;
    for (std::size_t i = 0; i < lower.size(); ++i) lower[i] = static_cast<std::uint8_t>(std::tolower(lower[i]));
    for (const ShortText& name : {c.shown, lower}) {
      if (!c.loads) PressForErrorBox();
      harness::RecordFrames();
      bool failed = true;
      sim::universe.extents = {2, 2, 2};
      dialogs::LoadFromFile(name, true, failed);
      EXPECT_EQ(failed, c.loads == nullptr);
      if (c.loads) {
        EXPECT_EQ(sim::universe.extents.x, tags_[c.loads]) << "the file loaded";
      } else {
        EXPECT_TRUE(ErrorShown(kNotFound));
      }
    }

    sim::ClearUniverse();
    sim::universe.extents = {2, 2, 2};
    sim::universe.current[sim::SlotIndex(1, 2, 1)] = sim::Green;
    if (c.saves) ClickYes();
    harness::RecordFrames();
    bool failed = true;
    dialogs::SaveToFile(c.shown, true, listed.data(), static_cast<std::uint8_t>(listed.size()), failed);
    EXPECT_EQ(failed, c.saves == nullptr);
    EXPECT_EQ(BoxShown(T("WARNUNG"), "DATEI EXISTIERT. ÜBERSCHREIBEN?"_cp), c.saves != nullptr);
    EXPECT_FALSE(BoxShown(T("FEHLER"), kCannotCreate));
    std::map<std::string, Bytes> expected = before_;
    if (c.saves) expected[c.saves] = SavedImage();
    EXPECT_EQ(FolderContents(Dir().Root()), expected) << "the save touches its file and nothing else";
    EXPECT_TRUE(fs::is_symlink(Path("link.bld")));
    if (c.saves) WriteBytes(Path(c.saves), before_[c.saves]);
  }
  ::alarm(0);
}

// A symbolic link is saved through to its file, which keeps its permissions; the link stays. A
// hard link is split: the name saved to gets the new bytes, the other keeps the old ones.
TEST_F(FaultTest, ASaveOverALinkReplacesTheFileItPointsTo) {
  fs::create_directory(Path("anderswo"));
  WriteBytes(Path("anderswo/ziel.bld"), kOldImage);
  ::chmod(Path("anderswo/ziel.bld").c_str(), 0640);
  fs::create_symlink("anderswo/ziel.bld", Path("LINK.BLD"));
  WriteBytes(Path("HART.BLD"), kOldImage);
  fs::create_hard_link(Path("HART.BLD"), Path("ZWEIT.BLD"));
  const ShortText listed[] = {T("..\\"), T("ANDERSWO\\"), T("HART.BLD"), T("LINK.BLD"), T("ZWEIT.BLD")};
  for (const char* name : {"LINK.BLD", "HART.BLD"}) {
    ClickYes();
    harness::RecordFrames();
    bool failed = true;
    dialogs::SaveToFile(T(name), true, listed, 5, failed);
    EXPECT_FALSE(failed) << name;
    EXPECT_TRUE(BoxShown(T("WARNUNG"), "DATEI EXISTIERT. ÜBERSCHREIBEN?"_cp)) << name;
  }
  EXPECT_TRUE(fs::is_symlink(Path("LINK.BLD")));
  EXPECT_EQ(ReadBytes(Path("anderswo/ziel.bld")), SavedImage());
  struct stat st{};
  ::stat(Path("anderswo/ziel.bld").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadBytes(Path("HART.BLD")), SavedImage());
  EXPECT_EQ(ReadBytes(Path("ZWEIT.BLD")), kOldImage) << "the other name of a hard link keeps the old bytes";
  EXPECT_EQ(FolderContents(Dir().Root()).size(), 4u);
  EXPECT_EQ(FolderContents(Path("anderswo")).size(), 1u);
}

}  // namespace
