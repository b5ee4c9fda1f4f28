// The DOS file and directory services over a real host directory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "fault_fixtures.h"
#include "harness/temp_dir.h"
#include "platform/detail/dos_internal.h"
#include "platform/dos.h"

namespace {

using files_test::InChild;
using files_test::TooDeepFolder;
using harness::MakeDir;
using harness::ReadBytes;
using harness::TempDir;
using harness::WriteBytes;
using platform::ShortText;

ShortText T(const std::string& s) { return ShortText::FromAscii(s); }

struct Found {
  std::string name;
  std::uint8_t attr;
};

// Collects matches until DosError turns non-zero. Name and attribute are copied out because the
// next FindNext reuses the record. An unreadable folder and one without matches both give an empty
// list, so tests that must tell them apart call FindFirst themselves.
std::vector<Found> Search(const ShortText& pattern, std::uint8_t mask) {
  std::vector<Found> out;
  platform::SearchRec rec;
  platform::FindFirst(pattern, mask, rec);
  while (platform::DosError() == 0) {
    out.push_back({std::string(rec.name.Bytes()), rec.attr});
    platform::FindNext(rec);
  }
  return out;
}

struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class DosPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DosPattern, MatchesNameAndExtensionSeparately) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(platform::MatchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DosPattern,
                         ::testing::Values(PatternCase{"*.*", "VEXA0001.BLD", true},
                                           PatternCase{"*.*", "XBLD", true},
                                           PatternCase{"*.*", ".", true},
                                           PatternCase{"*.*", "..", true},
                                           PatternCase{"*.*", ".profile", true},
                                           PatternCase{"*.BLD", "vexa0001.bld", true},
                                           PatternCase{"*.BLD", "VEXA0001.KFG", false},
                                           PatternCase{"*.BLD", "XBLD", false},
                                           PatternCase{"VEXA????.BLD", "VEXA0042.BLD", true},
                                           PatternCase{"VEXA????.BLD", "VEXA042.BLD", false},
                                           PatternCase{"*", "NOEXT", true},
                                           PatternCase{"*", "A.B", false},
                                           PatternCase{"", "A", false}));

TEST(DosCase, UpperCaseCoversTheGermanLetters) {
  // The three high pairs are the umlauts of code page 437. The brace comes right after z in ASCII
  // and so guards the end of the letter range; 0xE1, the sharp s, has no capital there and stays
  // as it is.
  const std::pair<std::uint8_t, std::uint8_t> pairs[] = {
      {'a', 'A'}, {'z', 'Z'}, {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {'A', 'A'}, {'{', '{'}, {0xE1, 0xE1}};
  for (auto [lower, upper] : pairs) EXPECT_EQ(platform::Cp437Upper(lower), upper) << int(lower);
}

TEST(DosPaths, HostPathsShowAsDriveCWithEachPartAsItsFolderShowsIt) {
  TempDir dir;
  MakeDir(dir.Path("anna/Z\xC3\xA4hler/Lange Namen"));
  // The place of the temporary directory varies from run to run, so expectations are built on its
  // shown form instead of a fixed path.
  const std::string root = platform::DosPathOf(dir.Root().string());
  EXPECT_EQ(platform::DosPathOf("/"), "C:\\");
  EXPECT_EQ(root.substr(0, 3), "C:\\");
  // Host names are UTF-8; the program sees code page 437, in upper case.
  EXPECT_EQ(platform::DosPathOf(dir.Path("anna/Z\xC3\xA4hler/Lange Namen")),
            root + std::string("\\ANNA\\ZÄHLER\\LANGEN~1"_cp.Bytes()));
  // A part that is not there is shown as it is written.
  EXPECT_EQ(platform::DosPathOf(dir.Path("anna/weg/da")), root + "\\ANNA\\weg\\da");
}

TEST(DosPaths, PartsResolveIgnoringCaseWhenNoExactNameExists) {
  TempDir dir;
  MakeDir(dir.Path("Daten/Alt"));
  WriteBytes(dir.Path("Daten/vexa0001.bld"), {1});
  WriteBytes(dir.Path("Daten/Alt/zwei.KFG"), {2});
  // These two names can only stand side by side on a host file system that tells case apart.
  WriteBytes(dir.Path("exact.bld"), {3});
  WriteBytes(dir.Path("EXACT.BLD"), {4});
  WriteBytes(dir.Path("Z\xC3\xA4hler.bld"), {5});
  WriteBytes(dir.Path("\xE2\x82\xACuro.BLD"), {6});
  std::string root = dir.Root().string();
  // What exists takes the host's spelling, and what does not stays as typed: DATEN\NEU.BLD becomes
  // Daten/NEU.BLD. Below a missing folder nothing can be looked up, so FEHLT\ALT\X.BLD passes
  // through whole although an Alt exists elsewhere. A .. is kept in the host path, not folded
  // away.
  struct Case {
    ShortText typed;
    std::string host;
  } cases[] = {
      {T("DATEN\\VEXA0001.BLD"), root + "/Daten/vexa0001.bld"},
      {T("daten/alt/ZWEI.KFG"), root + "/Daten/Alt/zwei.KFG"},
      // Two names that differ only in case: one shows its own name, the other an alias.
      {T("EXACT.BLD"), root + "/EXACT.BLD"},
      {T("exact.bld"), root + "/EXACT.BLD"},
      {T("EXACT~1.BLD"), root + "/exact.bld"},
      {T("DATEN\\NEU.BLD"), root + "/Daten/NEU.BLD"},
      {T("FEHLT\\ALT\\X.BLD"), root + "/FEHLT/ALT/X.BLD"},
      {T("DATEN\\..\\EXACT.BLD"), root + "/Daten/../EXACT.BLD"},
      {"ZÄHLER.BLD"_cp, root + "/Z\xC3\xA4hler.bld"},
      // The euro sign has no place in code page 437: the name is shown under an alias.
      {T("URO~1.BLD"), root + "/\xE2\x82\xACuro.BLD"},
      {T(platform::DosPathOf(root) + "\\DATEN"), root + "/Daten"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::HostPathOf(c.typed), c.host) << c.typed.Bytes();
  }
  // A drive other than C: has no host path, which is told by an empty string. Callers must check
  // for it before adding a name, or the file would land in the host's root.
  EXPECT_EQ(platform::HostPathOf(T("D:\\DATEN")), "");
  // The drive letter is accepted in either case.
  ShortText lowerDrive = T(platform::DosPathOf(root));
  lowerDrive[0] = 'c';
  EXPECT_EQ(platform::HostPathOf(lowerDrive), root);
}

TEST(DosDirectories, ChangeDirectoryByTypedAndShownPaths) {
  TempDir dir;
  MakeDir(dir.Path("Daten/Alt"));
  std::string root = dir.Root().string();
  const std::string rootShown = platform::DosPathOf(root);
  // No ChDir has run yet: the temporary directory is already the current one, and the relative
  // names in these tests depend on that.
  EXPECT_EQ(platform::GetDir(), rootShown);

  // The rows run in order, each starting where the one before left off, so they cannot be
  // rearranged: ALT is found only because DATEN was entered first. The three failing rows expect
  // the directory to stay where it was.
  struct Case {
    ShortText path;
    std::int16_t status;
    std::string cwd;
  } cases[] = {
      {T("DATEN"), platform::kDosOk, root + "/Daten"},
      {T("ALT"), platform::kDosOk, root + "/Daten/Alt"},
      {T(".."), platform::kDosOk, root + "/Daten"},
      {T("ALT\\..\\.."), platform::kDosOk, root},
      {T("NIRGENDS"), platform::kPathNotFound, root},
      {T(""), platform::kPathNotFound, root},
      {T("X:\\"), platform::kInvalidDrive, root},
      {T(rootShown + "\\DATEN\\ALT"), platform::kDosOk, root + "/Daten/Alt"},
      {T(rootShown), platform::kDosOk, root},
  };
  for (const Case& c : cases) {
    platform::ChDir(c.path);
    // IOResult clears the status as it hands it out, so it is called once for each operation and
    // its value compared at once.
    EXPECT_EQ(platform::IOResult(), c.status) << c.path.Bytes();
    EXPECT_EQ(std::filesystem::current_path().string(), c.cwd) << c.path.Bytes();
  }
  EXPECT_EQ(platform::IOResult(), platform::kDosOk) << "reading the status clears it";
}

TEST(DosSearch, ListsDotEntriesFirstThenNamesWithTheirAttributes) {
  TempDir dir;
  WriteBytes(dir.Path("b.BLD"), {});
  WriteBytes(dir.Path("A.BLD"), {1, 2, 3});
  WriteBytes(dir.Path(".versteckt.BLD"), {});
  WriteBytes(dir.Path("nur-lesen.BLD"), {});
  ::chmod(dir.Path("nur-lesen.BLD").c_str(), 0444);
  MakeDir(dir.Path("Unter"));
  MakeDir(dir.Path(".geheim"));

  std::vector<Found> all = Search(T(platform::DosPathOf(dir.Root().string()) + "\\*.*"), platform::AnyFile);
  // After the dot entries the order follows the bytes of the host names, not the names shown:
  // capitals sort before small letters, so Unter comes ahead of b.BLD although it shows as UNTER.
  // A leading dot marks an entry hidden and is dropped from its alias; a file without write
  // permission is read-only.
  std::vector<Found> expected = {
      {".", platform::Directory},
      {"..", platform::Directory},
      {"GEHEIM~1", platform::Directory | platform::Hidden},
      {"VERSTE~1.BLD", platform::Archive | platform::Hidden},
      {"A.BLD", platform::Archive},
      {"UNTER", platform::Directory},
      {"B.BLD", platform::Archive},
      {"NUR-LE~1.BLD", platform::Archive | platform::ReadOnly},
  };
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].name, expected[i].name) << i;
    EXPECT_EQ(all[i].attr, expected[i].attr) << all[i].name;
  }

  // A pattern without a folder searches the current directory. Archive and read-only entries are
  // found even with an empty mask.
  std::vector<Found> plain = Search(T("*.*"), 0);
  std::vector<std::string> plainNames;
  for (const Found& f : plain) plainNames.push_back(f.name);
  EXPECT_EQ(plainNames, (std::vector<std::string>{"A.BLD", "B.BLD", "NUR-LE~1.BLD"}))
      << "without the mask bits, directories and hidden entries stay out";

  // A pattern without wildcards finds the one file; its size is the three bytes written above.
  platform::SearchRec rec;
  platform::FindFirst(T("A.BLD"), platform::AnyFile, rec);
  ASSERT_EQ(platform::DosError(), 0);
  EXPECT_EQ(rec.size, 3);
}

TEST(DosSearch, TheRootHasNoDotEntries) {
  std::vector<Found> all = Search(T("C:\\*.*"), platform::AnyFile);
  ASSERT_FALSE(all.empty());
  for (const Found& f : all) {
    EXPECT_NE(f.name, ".");
    EXPECT_NE(f.name, "..");
  }
}

TEST(DosSearch, UnreadableOrMissingDirectoriesReportPathNotFound) {
  TempDir dir;
  WriteBytes(dir.Path("datei"), {});
  MakeDir(dir.Path("leer"));
  // Three ways for the folder part to fail: it is missing, it is a plain file, or its drive does
  // not exist. A search reports a wrong drive as a path not found, unlike ChDir and
  // OpenForReading, which report kInvalidDrive.
  const char* patterns[] = {"FEHLT\\*.*", "datei\\*.*", "Y:\\*.*"};
  for (const char* p : patterns) {
    platform::SearchRec rec;
    platform::FindFirst(T(p), platform::AnyFile, rec);
    EXPECT_EQ(platform::DosError(), platform::kPathNotFound) << p;
  }
  // A folder that can be read but holds no match is a different answer from a folder that cannot
  // be read.
  platform::SearchRec rec;
  platform::FindFirst(T("leer\\*.BLD"), platform::AnyFile, rec);
  EXPECT_EQ(platform::DosError(), platform::kNoMoreFiles);
}

TEST(DosFiles, OpenForReadingReportsWhyItFailed) {
  TempDir dir;
  MakeDir(dir.Path("ordner"));
  WriteBytes(dir.Path("da.bld"), {9});
  // DA.BLD opens da.bld, since names resolve without regard to case. A directory is found but
  // refused, which gives access denied instead of file not found.
  struct Case {
    const char* name;
    std::int16_t status;
  } cases[] = {
      {"DA.BLD", platform::kDosOk},
      {"WEG.BLD", platform::kFileNotFound},
      {"ORDNER", platform::kAccessDenied},
      {"", platform::kFileNotFound},
      {"Q:\\DA.BLD", platform::kInvalidDrive},
  };
  for (const Case& c : cases) {
    platform::DosFile f;
    platform::OpenForReading(f, T(c.name));
    EXPECT_EQ(platform::IOResult(), c.status) << c.name;
    // The handle is non-negative exactly when the open succeeded. Only then is the file closed,
    // because closing an unopened one would set an error status.
    EXPECT_EQ(f.handle >= 0, c.status == platform::kDosOk) << c.name;
    if (f.handle >= 0) platform::Close(f);
  }
}

TEST(DosFiles, ReadStopsAtTheEndOfTheFile) {
  TempDir dir;
  WriteBytes(dir.Path("kurz"), {1, 2, 3});
  platform::DosFile f;
  platform::OpenForReading(f, T("KURZ"));
  std::uint8_t buf[8] = {};
  // Starts at a value no read here can give, so the check shows that BlockRead set it.
  std::uint16_t done = 99;
  // A short read is no error: 8 bytes are asked for, 3 arrive and the status stays ok. The end of
  // the file shows as a count of 0 on the next read.
  platform::BlockRead(f, buf, 8, done);
  EXPECT_EQ(platform::IOResult(), platform::kDosOk);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(buf[2], 3);
  platform::BlockRead(f, buf, 8, done);
  EXPECT_EQ(done, 0);
  platform::Close(f);
  EXPECT_EQ(platform::IOResult(), platform::kDosOk);
  // Close resets the handle to -1, which is how the second Close below is recognised as invalid.
  EXPECT_EQ(f.handle, -1);
  platform::Close(f);
  EXPECT_EQ(platform::IOResult(), platform::kInvalidHandle);
}

TEST(DosFiles, CreateForWritingCutsTheOldFile) {
  TempDir dir;
  WriteBytes(dir.Path("alt"), {1, 2, 3, 4});
  platform::DosFile f;
  // This opens the existing file itself and empties it at once, so its four old bytes are gone
  // before the first write. CreateReplacing, tested below, keeps the old content until Close.
  platform::CreateForWriting(f, T("ALT"));
  ASSERT_EQ(platform::IOResult(), platform::kDosOk);
  std::uint8_t b = 7;
  std::uint16_t done = 0;
  platform::BlockWrite(f, &b, 1, done);
  platform::Close(f);
  EXPECT_EQ(ReadBytes(dir.Path("alt")), (std::vector<std::uint8_t>{7}));
}

// Writes the bytes through a replacement and reports the statuses of the write and the close.
std::pair<std::int16_t, std::int16_t> Replace(const char* name, const std::vector<std::uint8_t>& bytes) {
  platform::DosFile f;
  platform::CreateReplacing(f, T(name));
  // The pair of -1 means that no replacement was even started; tests compare with it to tell a
  // refused create from a failed write.
  if (platform::IOResult() != 0) return {-1, -1};
  std::uint16_t done = 0;
  // The count is 16 bits wide, so a single call takes at most 65535 bytes.
  platform::BlockWrite(f, bytes.data(), static_cast<std::uint16_t>(bytes.size()), done);
  // Must be read before Close, which reports a status of its own.
  std::int16_t writeStatus = platform::IOResult();
  platform::Close(f);
  return {writeStatus, platform::IOResult()};
}

// directory_iterator leaves out . and .. but counts hidden files, so a leftover temporary file is
// noticed whatever its name.
std::size_t EntriesIn(const std::filesystem::path& p) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(p), std::filesystem::directory_iterator()));
}

TEST(DosFiles, AReplacementTakesThePlaceOfTheOldFileOnlyWhenComplete) {
  TempDir dir;
  WriteBytes(dir.Path("welt.bld"), {1, 2, 3});
  ::chmod(dir.Path("welt.bld").c_str(), 0640);

  auto [w1, c1] = Replace("WELT.BLD", {4, 5, 6, 7});
  EXPECT_EQ(w1, platform::kDosOk);
  EXPECT_EQ(c1, platform::kDosOk);
  EXPECT_EQ(ReadBytes(dir.Path("welt.bld")), (std::vector<std::uint8_t>{4, 5, 6, 7}));
  struct stat st{};
  ::stat(dir.Path("welt.bld").c_str(), &st);
  // The mask drops the file type bits. 0640 differs from the 0644 a new file gets under the usual
  // umask, so a replacement that did not copy the permissions would show.
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";

  // Room for 2 bytes against the 4 to be written. Both the write and the close must report the
  // failure, so a caller that checks only the close still learns of it. The setting is undone
  // before the checks so that it does not reach later writes.
  platform::SimulateDiskSpace(2);
  auto [w2, c2] = Replace("WELT.BLD", {8, 9, 10, 11});
  platform::SimulateDiskSpace(-1);
  EXPECT_EQ(w2, platform::kDiskWriteError);
  EXPECT_EQ(c2, platform::kDiskWriteError);
  EXPECT_EQ(ReadBytes(dir.Path("welt.bld")), (std::vector<std::uint8_t>{4, 5, 6, 7}));
  EXPECT_EQ(EntriesIn(dir.Root()), 1u) << "no half-written replacement is left behind";

  auto [w3, c3] = Replace("NEU.BLD", {1});
  EXPECT_EQ(c3, platform::kDosOk);
  EXPECT_EQ(ReadBytes(dir.Path("NEU.BLD")), (std::vector<std::uint8_t>{1}));
}

TEST(DosFiles, ADiscardedReplacementLeavesTheTargetAlone) {
  TempDir dir;
  WriteBytes(dir.Path("welt.bld"), {1, 2, 3});
  platform::DosFile f;
  platform::CreateReplacing(f, T("WELT.BLD"));
  ASSERT_EQ(platform::IOResult(), platform::kDosOk);
  std::uint8_t b = 0;
  std::uint16_t done = 0;
  platform::BlockWrite(f, &b, 1, done);
  // Discard takes the place of Close: the byte already written is dropped and the target is not
  // touched.
  platform::Discard(f);
  EXPECT_EQ(ReadBytes(dir.Path("welt.bld")), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(EntriesIn(dir.Root()), 1u);
}

TEST(DosFiles, NoReplacementForDirectoriesReadOnlyFilesOrMissingFolders) {
  TempDir dir;
  MakeDir(dir.Path("ORDNER"));
  WriteBytes(dir.Path("fest.bld"), {1});
  ::chmod(dir.Path("fest.bld").c_str(), 0444);
  // On a POSIX host renaming over a file needs no write permission on that file, so the read-only
  // case must be refused by the service's own check. The other names break the 8.3 form: NEUNZEICH
  // has nine characters, BLDX four, ZWEI.PUNKTE.BLD a second dot, and A B a space.
  struct Case {
    const char* name;
    std::int16_t status;
  } cases[] = {
      {"ORDNER", platform::kAccessDenied},
      {"FEST.BLD", platform::kAccessDenied},
      {"FEHLT\\X.BLD", platform::kPathNotFound},
      {"", platform::kPathNotFound},
      {"<Keine>", platform::kPathNotFound},
      {"A?.BLD", platform::kPathNotFound},
      {"A|B.BLD", platform::kPathNotFound},
      // A new file is made only under a name the folder will show as it was typed.
      {"A B.BLD", platform::kPathNotFound},
      {"ZWEI.PUNKTE.BLD", platform::kPathNotFound},
      {"NEUNZEICH.BLD", platform::kPathNotFound},
      {"A.BLDX", platform::kPathNotFound},
      // A colon after the first character is no drive's: it stays in the name.
      {"A B:1.BLD", platform::kPathNotFound},
      {"AB:X.BLD", platform::kPathNotFound},
  };
  for (const Case& c : cases) {
    platform::DosFile f;
    platform::CreateReplacing(f, T(c.name));
    EXPECT_EQ(platform::IOResult(), c.status) << c.name;
    EXPECT_EQ(f.handle, -1) << c.name;
  }
  EXPECT_EQ(ReadBytes(dir.Path("fest.bld")), (std::vector<std::uint8_t>{1}));
  // Just ORDNER and fest.bld: a refused create leaves no new entry.
  EXPECT_EQ(EntriesIn(dir.Root()), 2u);
}

// Gives the shown names in the order of `hosts`, though they are assigned in sorted order.
// `memory` carries aliases from one call to the next, so passing the same one again stands for
// listing the same folder later.
std::vector<std::string> ShownFor(const std::vector<std::string>& hosts, platform::AliasMemory& memory) {
  std::vector<platform::FolderEntry> entries;
  for (const std::string& h : hosts) entries.push_back({h, {}});
  // Aliases are numbered in the order of the entries, so they are sorted by host name to make the
  // numbers predictable.
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.host < b.host; });
  platform::AssignShownNames(entries, memory);
  std::vector<std::string> shown;
  // Looks each host name up again to undo the sorting.
  for (const std::string& h : hosts)
    for (const auto& e : entries)
      if (e.host == h) shown.push_back(e.shown);
  return shown;
}

TEST(DosNames, AliasesAreNumberedWithinTheEightCharacters) {
  std::vector<std::string> hosts;
  // Counting from 101 keeps the numbers equally long, so byte order is also number order and the
  // first name gets ~1.
  for (int i = 1; i <= 11; ++i) hosts.push_back("LangerName" + std::to_string(100 + i) + ".bld");
  platform::AliasMemory memory;
  std::vector<std::string> shown = ShownFor(hosts, memory);
  EXPECT_EQ(shown[0], "LANGER~1.BLD");
  EXPECT_EQ(shown[8], "LANGER~9.BLD");
  // The tenth alias needs two digits, so the stem gives up a letter: LANGE, ~ and 10 make eight
  // characters.
  EXPECT_EQ(shown[9], "LANGE~10.BLD");
  EXPECT_EQ(shown[10], "LANGE~11.BLD");
  // Characters with no place in a DOS name are left out, which can leave the stem empty, as in
  // ~1.TXT. Only the last dot separates the extension, so a.b.c.d becomes ABC~1.D, and extensions
  // are cut to three characters.
  platform::AliasMemory fresh;
  EXPECT_EQ(ShownFor({"\xE2\x82\xAC.txt", "...", "a.b.c.d", "Name.Extension"}, fresh),
            (std::vector<std::string>{"~1.TXT", "~1", "ABC~1.D", "NAME~1.EXT"}));
}

TEST(DosNames, AnAliasStaysWithItsHostNameWhateverAppearsOrVanishesBesideIt) {
  // One memory serves the calls down to the real LANGER~1.BLD, so their order matters. By then ~1,
  // ~2 and ~3 belong to LangerName2, LangerName1 and LangerName3, which is why the real name gets
  // ~4.
  platform::AliasMemory memory;
  EXPECT_EQ(ShownFor({"LangerName2.bld"}, memory), (std::vector<std::string>{"LANGER~1.BLD"}));
  // A name that sorts before it arrives: it does not take the alias over.
  EXPECT_EQ(ShownFor({"LangerName1.bld", "LangerName2.bld"}, memory),
            (std::vector<std::string>{"LANGER~2.BLD", "LANGER~1.BLD"}));
  // A vanished name's alias is not given to another file, and comes back with its name.
  EXPECT_EQ(ShownFor({"LangerName1.bld", "LangerName3.bld"}, memory),
            (std::vector<std::string>{"LANGER~2.BLD", "LANGER~3.BLD"}));
  EXPECT_EQ(ShownFor({"LangerName2.bld"}, memory), (std::vector<std::string>{"LANGER~1.BLD"}));
  // A real name that an alias already stands for gets an alias itself.
  EXPECT_EQ(ShownFor({"LANGER~1.BLD", "LangerName2.bld"}, memory),
            (std::vector<std::string>{"LANGER~4.BLD", "LANGER~1.BLD"}));
  // The second of two names that differ only in case.
  platform::AliasMemory fresh;
  // In byte order WELT.BLD comes first, then Welt.bld, then welt.bld. The first is already in its
  // shown form and keeps it; the others get ~1 and ~2 in that order.
  EXPECT_EQ(ShownFor({"welt.bld", "WELT.BLD", "Welt.bld"}, fresh),
            (std::vector<std::string>{"WELT~2.BLD", "WELT.BLD", "WELT~1.BLD"}));
}

// Ends the test process if a call that must not wait blocks instead.
struct Watchdog {
  // An unhandled SIGALRM ends the process. The destructor cancels the alarm even when an ASSERT
  // leaves the test early; otherwise it would go off in a later test. A process has only one such
  // alarm, so two of these must not overlap.
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
};

TEST(DosFiles, PipesDevicesAndSocketsAreNoFilesAndNothingWaitsForThem) {
  TempDir dir;
  // A plain open of a pipe for reading waits until a writer comes, and /dev/zero never reaches an
  // end, so a service that opened either like a file could hang.
  ASSERT_EQ(::mkfifo(dir.Path("P.BLD").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir.Path("ZERO.BLD"));
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sockPath = dir.Path("S.BLD");
  // sun_path is a short fixed array. A longer path would be cut by snprintf and the socket bound
  // under another name; the strict comparison leaves room for the closing zero.
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sockPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  Watchdog watchdog(10);
  std::vector<Found> found = Search(T("*.BLD"), platform::AnyFile);
  ASSERT_EQ(found.size(), 3u);
  // The link to /dev/zero is listed by what it points to, so it counts as a device like the other
  // two.
  for (const Found& f : found) EXPECT_EQ(f.attr, platform::SysFile) << f.name;
  for (const char* name : {"P.BLD", "ZERO.BLD", "S.BLD"}) {
    platform::DosFile f;
    platform::OpenForReading(f, T(name));
    EXPECT_EQ(platform::IOResult(), platform::kFileNotFound) << name;
    EXPECT_EQ(f.handle, -1) << name;
    // Reading reports these names as not found, but both ways of writing report access denied: the
    // name is taken and must not be replaced.
    for (bool replacing : {false, true}) {
      if (replacing) {
        platform::CreateReplacing(f, T(name));
      } else {
        platform::CreateForWriting(f, T(name));
      }
      EXPECT_EQ(platform::IOResult(), platform::kAccessDenied) << name;
      EXPECT_EQ(f.handle, -1) << name;
    }
  }
  ::close(sock);
  struct stat st{};
  // lstat looks at the entry itself and opens nothing, so the check cannot wait on the pipe.
  ASSERT_EQ(::lstat(dir.Path("P.BLD").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
  EXPECT_EQ(EntriesIn(dir.Root()), 3u);
}

// Crosses from the child to the test as raw bytes through a pipe, so it may hold only plain
// values, no strings or vectors.
struct LimitedWrite {
  std::int16_t writeStatus, closeStatus;
  std::int16_t smallWriteStatus, smallCloseStatus;
};

TEST(DosFiles, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  TempDir dir;
  WriteBytes(dir.Path("welt.bld"), {1, 2, 3});
  LimitedWrite seen{};
  // The limit is set in a child because an ordinary process cannot raise a lowered hard limit
  // again, and later tests would inherit it. Writing past it raises SIGXFSZ, which ends a process
  // by default, so a child that exits normally shows the signal did not end it. 3379 bytes exceed
  // the 1000 allowed; the 2 bytes of NEU.BLD fit.
  bool ran = InChild<LimitedWrite>(seen, [] {
    rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    LimitedWrite r{};
    std::tie(r.writeStatus, r.closeStatus) = Replace("WELT.BLD", std::vector<std::uint8_t>(3379, 1));
    std::tie(r.smallWriteStatus, r.smallCloseStatus) = Replace("NEU.BLD", {4, 5});
    return r;
  });
  ASSERT_TRUE(ran);
  EXPECT_EQ(seen.writeStatus, platform::kDiskWriteError);
  EXPECT_EQ(seen.closeStatus, platform::kDiskWriteError);
  EXPECT_EQ(seen.smallCloseStatus, platform::kDosOk) << "the program goes on saving what fits";
  EXPECT_EQ(ReadBytes(dir.Path("welt.bld")), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes(dir.Path("NEU.BLD")), (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(EntriesIn(dir.Root()), 2u) << "no partial file beside the target";
}

TEST(DosFiles, AProgramThatDiesWhileWritingLeavesNothingBehind) {
  TempDir dir;
  WriteBytes(dir.Path("welt.bld"), {1, 2, 3});
  int unused = 0;
  // _exit leaves the child in the middle of the replacement: no Close, no destructors, and no
  // result sent through the pipe. InChild therefore returns false, which is the outcome wanted
  // here.
  ASSERT_FALSE(InChild<int>(unused, [] {
    platform::DosFile f;
    platform::CreateReplacing(f, T("WELT.BLD"));
    std::vector<std::uint8_t> bytes(3379, 2);
    std::uint16_t done = 0;
    platform::BlockWrite(f, bytes.data(), static_cast<std::uint16_t>(bytes.size()), done);
    ::_exit(done == bytes.size() ? 0 : 1);
    // Not reached; it gives the lambda the int result that InChild expects.
    return 0;
  })) << "the child ends before it reports";
  EXPECT_EQ(ReadBytes(dir.Path("welt.bld")), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(EntriesIn(dir.Root()), 1u);
}

TEST(DosFiles, AReplacementOfALinkReplacesTheFileItPointsTo) {
  TempDir dir;
  MakeDir(dir.Path("anderswo"));
  WriteBytes(dir.Path("anderswo/ziel.bld"), {1});
  ::chmod(dir.Path("anderswo/ziel.bld").c_str(), 0604);
  // Link targets are relative to the folder of the link. kette.bld leads through link.bld to
  // ziel.bld, offen.bld names a file that does not exist yet in a folder that does, and the two
  // rings point at each other without end.
  std::filesystem::create_symlink("anderswo/ziel.bld", dir.Path("link.bld"));
  std::filesystem::create_symlink("link.bld", dir.Path("kette.bld"));
  std::filesystem::create_symlink("fehlt/neu.bld", dir.Path("offen.bld"));
  std::filesystem::create_symlink("ring2.bld", dir.Path("ring1.bld"));
  std::filesystem::create_symlink("ring1.bld", dir.Path("ring2.bld"));
  MakeDir(dir.Path("fehlt"));

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int16_t closeStatus;
  } cases[] = {
      {"LINK.BLD", {2, 2}, platform::kDosOk},
      {"KETTE.BLD", {3, 3, 3}, platform::kDosOk},
      {"OFFEN.BLD", {4}, platform::kDosOk},
      {"RING1.BLD", {5}, -1},
  };
  // LINK.BLD and KETTE.BLD reach the same file, so the later three bytes are what remains in
  // ziel.bld. The ring has no target, so its create fails and Replace gives -1.
  for (const Case& c : cases) EXPECT_EQ(Replace(c.name, c.bytes).second, c.closeStatus) << c.name;
  EXPECT_EQ(ReadBytes(dir.Path("anderswo/ziel.bld")), (std::vector<std::uint8_t>{3, 3, 3}));
  EXPECT_EQ(ReadBytes(dir.Path("fehlt/neu.bld")), (std::vector<std::uint8_t>{4}));
  for (const char* link : {"link.bld", "kette.bld", "offen.bld", "ring1.bld", "ring2.bld"})
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(link))) << link << " is still a link";
  struct stat st{};
  ::stat(dir.Path("anderswo/ziel.bld").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0604u) << "the target keeps its permissions";
  // Five links and two folders. Together with the single entry in each folder this shows that no
  // temporary file is left, neither beside the links nor beside their targets.
  EXPECT_EQ(EntriesIn(dir.Root()), 7u);
  EXPECT_EQ(EntriesIn(dir.Root() / "anderswo"), 1u);
  EXPECT_EQ(EntriesIn(dir.Root() / "fehlt"), 1u);
}

TEST(DosDirectories, ADeletedCurrentDirectoryIsAnErrorNeverAnotherDirectory) {
  TempDir dir;
  MakeDir(dir.Path("weg"));
  platform::ChDir(T("WEG"));
  ASSERT_EQ(platform::IOResult(), platform::kDosOk);
  // Kept from before the removal, since GetDir must still return this path afterwards although it
  // reports an error with it.
  const std::string shown = platform::GetDir();
  std::filesystem::remove(dir.Path("weg"));

  EXPECT_EQ(platform::GetDir(), shown) << "the path last shown";
  EXPECT_EQ(platform::IOResult(), platform::kPathNotFound);
  platform::SearchRec rec;
  platform::FindFirst(T("*.*"), platform::AnyFile, rec);
  EXPECT_EQ(platform::DosError(), platform::kPathNotFound);
  // An empty host path, not the bare name: joined to an empty directory, the name would become
  // /VXFAULT1.BLD, which is what the check on the root further down looks for.
  EXPECT_EQ(platform::HostPathOf(T("VXFAULT1.BLD")), "");
  platform::DosFile f;
  platform::CreateReplacing(f, T("VXFAULT1.BLD"));
  EXPECT_EQ(platform::IOResult(), platform::kPathNotFound);
  platform::ChDir(T(".."));
  EXPECT_EQ(platform::IOResult(), platform::kPathNotFound) << "no parent of a path that cannot be read";
  EXPECT_FALSE(std::filesystem::exists("/VXFAULT1.BLD"));
  EXPECT_EQ(EntriesIn(dir.Root()), 0u);

  // An absolute path still leads out.
  platform::ChDir(platform::DosPathOf(dir.Root().string()));
  EXPECT_EQ(platform::IOResult(), platform::kDosOk);
  EXPECT_EQ(Replace("VXFAULT1.BLD", {1}).second, platform::kDosOk);
  EXPECT_EQ(ReadBytes(dir.Path("VXFAULT1.BLD")), (std::vector<std::uint8_t>{1}));
}

TEST(DosDirectories, AFolderWhosePathIsTooLongForTheHostIsAnError) {
  TempDir dir;
  TooDeepFolder deep(dir.Root());
  // Only the status matters here, so the returned path is ignored.
  platform::GetDir();
  EXPECT_EQ(platform::IOResult(), platform::kPathNotFound);
  platform::SearchRec rec;
  platform::FindFirst(T("*.*"), platform::AnyFile, rec);
  EXPECT_EQ(platform::DosError(), platform::kPathNotFound);
  // The -1 comes from the failed create, before anything is written.
  EXPECT_EQ(Replace("VXTIEF.BLD", {1}).second, -1) << "no file is made";
  EXPECT_FALSE(std::filesystem::exists("/VXTIEF.BLD"));
  // The host resolves "." from the current directory itself, so the folder can be listed even
  // though its full path is too long to use.
  EXPECT_EQ(EntriesIn("."), 0u);
}

}  // namespace
