// The DOS file and directory services over a real host directory.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/temp_dir.h"
#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace {

using harness::MakeDir;
using harness::ReadBytes;
using harness::TempDir;
using harness::WriteBytes;
using platform::ShortText;

ShortText T(const char* s) { return ShortText::FromAscii(s); }

struct Found {
  std::string name;
  std::uint8_t attr;
};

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
  const std::pair<std::uint8_t, std::uint8_t> pairs[] = {
      {'a', 'A'}, {'z', 'Z'}, {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {'A', 'A'}, {'{', '{'}, {0xE1, 0xE1}};
  for (auto [lower, upper] : pairs) EXPECT_EQ(platform::Cp437Upper(lower), upper) << int(lower);
}

TEST(DosPaths, HostPathsShowAsDriveC) {
  EXPECT_EQ(platform::DosPathOf("/"), T("C:\\"));
  EXPECT_EQ(platform::DosPathOf("/home/anna/cells"), T("C:\\home\\anna\\cells"));
  // Host names are UTF-8; the program sees code page 437.
  ShortText umlaut = platform::DosPathOf("/Z\xC3\xA4hler");
  ASSERT_EQ(umlaut.size(), 9u);
  EXPECT_EQ(umlaut[3], 'Z');
  EXPECT_EQ(umlaut[4], 0x84);
}

TEST(DosPaths, PartsResolveIgnoringCaseWhenNoExactNameExists) {
  TempDir dir;
  MakeDir(dir.Path("Daten/Alt"));
  WriteBytes(dir.Path("Daten/vexa0001.bld"), {1});
  WriteBytes(dir.Path("Daten/Alt/zwei.KFG"), {2});
  WriteBytes(dir.Path("exact.bld"), {3});
  WriteBytes(dir.Path("EXACT.BLD"), {4});
  WriteBytes(dir.Path("Z\xC3\xA4hler.bld"), {5});
  WriteBytes(dir.Path("\xE2\x82\xACuro.BLD"), {6});
  std::string root = dir.Root().string();
  struct Case {
    ShortText typed;
    std::string host;
  } cases[] = {
      {T("DATEN\\VEXA0001.BLD"), root + "/Daten/vexa0001.bld"},
      {T("daten/alt/ZWEI.KFG"), root + "/Daten/Alt/zwei.KFG"},
      {T("EXACT.BLD"), root + "/EXACT.BLD"},
      {T("exact.bld"), root + "/exact.bld"},
      {T("DATEN\\NEU.BLD"), root + "/Daten/NEU.BLD"},
      {T("FEHLT\\ALT\\X.BLD"), root + "/FEHLT/ALT/X.BLD"},
      {T("DATEN\\..\\EXACT.BLD"), root + "/Daten/../EXACT.BLD"},
      {"ZÄHLER.BLD"_cp, root + "/Z\xC3\xA4hler.bld"},
      // The euro sign has no place in code page 437: it is listed as "?" and found by that form.
      {T("?URO.BLD"), root + "/\xE2\x82\xACuro.BLD"},
      {platform::DosPathOf(root) + T("\\DATEN"), root + "/Daten"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::HostPathOf(c.typed), c.host) << c.typed.Bytes();
  }
  EXPECT_EQ(platform::HostPathOf(T("D:\\DATEN")), "");
  ShortText lowerDrive = platform::DosPathOf(root);
  lowerDrive[0] = 'c';
  EXPECT_EQ(platform::HostPathOf(lowerDrive), root);
}

TEST(DosDirectories, ChangeDirectoryByTypedAndShownPaths) {
  TempDir dir;
  MakeDir(dir.Path("Daten/Alt"));
  std::string root = dir.Root().string();
  ShortText rootShown = platform::DosPathOf(root);
  EXPECT_EQ(platform::GetDir(), rootShown);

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
      {rootShown + T("\\DATEN\\ALT"), platform::kDosOk, root + "/Daten/Alt"},
      {rootShown, platform::kDosOk, root},
  };
  for (const Case& c : cases) {
    platform::ChDir(c.path);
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

  std::vector<Found> all = Search(platform::DosPathOf(dir.Root().string()) + T("\\*.*"), platform::AnyFile);
  std::vector<Found> expected = {
      {".", platform::Directory},
      {"..", platform::Directory},
      {".geheim", platform::Directory | platform::Hidden},
      {".versteckt.BLD", platform::Archive | platform::Hidden},
      {"A.BLD", platform::Archive},
      {"Unter", platform::Directory},
      {"b.BLD", platform::Archive},
      {"nur-lesen.BLD", platform::Archive | platform::ReadOnly},
  };
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].name, expected[i].name) << i;
    EXPECT_EQ(all[i].attr, expected[i].attr) << all[i].name;
  }

  std::vector<Found> plain = Search(T("*.*"), 0);
  std::vector<std::string> plainNames;
  for (const Found& f : plain) plainNames.push_back(f.name);
  EXPECT_EQ(plainNames, (std::vector<std::string>{"A.BLD", "b.BLD", "nur-lesen.BLD"}))
      << "without the mask bits, directories and hidden entries stay out";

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
  const char* patterns[] = {"FEHLT\\*.*", "datei\\*.*", "Y:\\*.*"};
  for (const char* p : patterns) {
    platform::SearchRec rec;
    platform::FindFirst(T(p), platform::AnyFile, rec);
    EXPECT_EQ(platform::DosError(), platform::kPathNotFound) << p;
  }
  platform::SearchRec rec;
  platform::FindFirst(T("leer\\*.BLD"), platform::AnyFile, rec);
  EXPECT_EQ(platform::DosError(), platform::kNoMoreFiles);
}

TEST(DosFiles, OpenForReadingReportsWhyItFailed) {
  TempDir dir;
  MakeDir(dir.Path("ordner"));
  WriteBytes(dir.Path("da.bld"), {9});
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
  std::uint16_t done = 99;
  platform::BlockRead(f, buf, 8, done);
  EXPECT_EQ(platform::IOResult(), platform::kDosOk);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(buf[2], 3);
  platform::BlockRead(f, buf, 8, done);
  EXPECT_EQ(done, 0);
  platform::Close(f);
  EXPECT_EQ(platform::IOResult(), platform::kDosOk);
  EXPECT_EQ(f.handle, -1);
  platform::Close(f);
  EXPECT_EQ(platform::IOResult(), platform::kInvalidHandle);
}

TEST(DosFiles, CreateForWritingCutsTheOldFile) {
  TempDir dir;
  WriteBytes(dir.Path("alt"), {1, 2, 3, 4});
  platform::DosFile f;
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
  if (platform::IOResult() != 0) return {-1, -1};
  std::uint16_t done = 0;
  platform::BlockWrite(f, bytes.data(), static_cast<std::uint16_t>(bytes.size()), done);
  std::int16_t writeStatus = platform::IOResult();
  platform::Close(f);
  return {writeStatus, platform::IOResult()};
}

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
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";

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
  platform::Discard(f);
  EXPECT_EQ(ReadBytes(dir.Path("welt.bld")), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(EntriesIn(dir.Root()), 1u);
}

TEST(DosFiles, NoReplacementForDirectoriesReadOnlyFilesOrMissingFolders) {
  TempDir dir;
  MakeDir(dir.Path("ORDNER"));
  WriteBytes(dir.Path("fest.bld"), {1});
  ::chmod(dir.Path("fest.bld").c_str(), 0444);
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
  };
  for (const Case& c : cases) {
    platform::DosFile f;
    platform::CreateReplacing(f, T(c.name));
    EXPECT_EQ(platform::IOResult(), c.status) << c.name;
    EXPECT_EQ(f.handle, -1) << c.name;
  }
  EXPECT_EQ(ReadBytes(dir.Path("fest.bld")), (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(EntriesIn(dir.Root()), 2u);
}

}  // namespace
