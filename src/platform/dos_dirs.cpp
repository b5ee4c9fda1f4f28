// The DOS directory services over POSIX: the directory search and the current directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/detail/dos_internal.h"
#include "platform/dos.h"

namespace platform {

namespace {

// Kept apart from the status IOResult() hands out: reading it through DosError() does not clear
// it, so it holds until the next search step or a reset.
std::int16_t lastDosError = kDosOk;
// What GetDir last reported, shown again while the current directory cannot be read.
std::string lastShownDirectory;

bool IsSeparator(std::uint8_t c) { return c == '\\' || c == '/'; }

// Compares the resolved path, so a directory reached through links or ".." still counts as the
// root. A path that cannot be resolved counts as not the root.
bool IsRoot(const std::string& hostDir) {
  char real[PATH_MAX];
  if (::realpath(hostDir.c_str(), real) == nullptr) return false;
  return std::string(real) == "/";
}

struct Candidate {
  ShortText name;
  std::uint8_t attr;
  std::int32_t size;
};

// stat looks through a link to its target; lstat steps in only when that fails, so a dangling link
// ends up as SysFile. The size stays 0 for everything but a regular file.
std::uint8_t AttributesOf(const std::string& path, const std::string& host, std::int32_t& size) {
  struct stat st{};
  size = 0;
  std::uint8_t attr = 0;
  if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) return SysFile;
  if (S_ISDIR(st.st_mode)) {
    attr = Directory;
  } else if (S_ISREG(st.st_mode)) {
    attr = Archive;
    if (IsReadOnlyFile(path, st.st_mode)) attr |= ReadOnly;
    // The size field has 32 bits with a sign, so a 3 GB file reports 2147483647 instead of
    // wrapping to a negative number.
    size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(st.st_size);
  } else {
    attr = SysFile;  // devices, sockets, pipes and dangling links are no files the program can use
  }
  if (!host.empty() && host[0] == '.') attr |= Hidden;
  return attr;
}

// Any restricted bit the mask lacks rules the entry out: a hidden directory (0x12) under mask 0x10
// leaves 0x02 and is refused. Archive and ReadOnly never matter here.
bool Wanted(std::uint8_t attr, std::uint8_t attrMask) {
  if (attr & VolumeID) return false;
  return (attr & (Hidden | SysFile | Directory) & ~attrMask) == 0;
}

// At the end only the status changes; name, attr and size keep the last entry's values, so a
// caller must test DosError() before using them.
void Deliver(SearchRec& rec) {
  if (rec.next >= rec.pendingNames.size()) {
    lastDosError = kNoMoreFiles;
    return;
  }
  rec.name = rec.pendingNames[rec.next];
  rec.attr = rec.pendingAttrs[rec.next];
  rec.size = rec.pendingSizes[rec.next];
  ++rec.next;
  lastDosError = kDosOk;
}

ShortText ShortTextOf(const std::string& cp437) {
  return ShortText::FromBytes(reinterpret_cast<const std::uint8_t*>(cp437.data()), cp437.size());
}

void ChangeDirectory(std::string_view path) {
  if (path.empty()) {
    SetStatus(kPathNotFound);
    return;
  }
  std::string host;
  std::int16_t status = ResolveHostPath(path, host);
  if (status != kDosOk) {
    SetStatus(status);
    return;
  }
  if (::chdir(host.c_str()) != 0) {
    SetStatus(errno == EACCES ? kAccessDenied : kPathNotFound);
    return;
  }
  SetStatus(kDosOk);
}

// Collects all matches at once into three parallel lists, so FindNext only steps through them and
// does not see later changes to the directory.
void Search(std::string_view pattern, std::uint8_t attrMask, SearchRec& rec) {
  rec.pendingNames.clear();
  rec.pendingAttrs.clear();
  rec.pendingSizes.clear();
  rec.next = 0;

  // The split falls behind the last separator or a drive colon: "C:\DATEN\*.*" gives 9, hence
  // "C:\DATEN\" and "*.*"; "C:*.BLD" gives 2.
  std::size_t split = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (IsSeparator(static_cast<std::uint8_t>(pattern[i])) || (i == 1 && pattern[i] == ':')) split = i + 1;
  std::string_view dirPart = pattern.substr(0, split);
  std::string namePattern(pattern.substr(split));

  // "C:" alone is the current directory of drive C.
  if (dirPart.size() == 2 && dirPart[1] == ':' && Cp437Upper(static_cast<std::uint8_t>(dirPart[0])) == 'C')
    dirPart = {};
  std::string hostDir;
  std::vector<FolderEntry> entries;
  // The lists are already empty here, so a FindNext after this failure reports kNoMoreFiles.
  if (ResolveHostPath(dirPart, hostDir) != kDosOk || !ReadFolder(hostDir, entries)) {
    lastDosError = kPathNotFound;
    return;
  }
  std::vector<Candidate> found;
  // Added directly as plain directories, since AttributesOf would mark them hidden for their
  // leading point.
  if (!IsRoot(hostDir)) {
    found.push_back({ShortText::FromAscii("."), Directory, 0});
    found.push_back({ShortText::FromAscii(".."), Directory, 0});
  }
  for (const FolderEntry& e : entries) {
    if (e.shown.empty()) continue;
    Candidate c{ShortTextOf(e.shown), 0, 0};
    // The host name goes along because the hidden mark depends on its leading point, which a shown
    // alias need not reveal.
    c.attr = AttributesOf(JoinHostPath(hostDir, e.host), e.host, c.size);
    found.push_back(c);
  }
  for (const Candidate& c : found) {
    if (!Wanted(c.attr, attrMask)) continue;
    if (!MatchesDosPattern(namePattern, c.name.Bytes())) continue;
    rec.pendingNames.push_back(c.name);
    rec.pendingAttrs.push_back(c.attr);
    rec.pendingSizes.push_back(c.size);
  }
  Deliver(rec);
}

}  // namespace

std::string GetDir() {
  std::string host;
  if (!HostCurrentDirectory(host)) {
    SetStatus(kPathNotFound);
    return lastShownDirectory;
  }
  lastShownDirectory = ShownPathOf(host);
  SetStatus(kDosOk);
  return lastShownDirectory;
}

void ChDir(const ShortText& path) { ChangeDirectory(path.Bytes()); }
void ChDir(const std::string& path) { ChangeDirectory(path); }

std::int16_t DosError() { return lastDosError; }
void ClearDosError() { lastDosError = kDosOk; }
void ForgetLastShownDirectory() { lastShownDirectory.clear(); }

// Both overloads meet in a string_view, so a long pattern never has to pass through a ShortText.
void FindFirst(const ShortText& pattern, std::uint8_t attrMask, SearchRec& rec) { Search(pattern.Bytes(), attrMask, rec); }
void FindFirst(const std::string& pattern, std::uint8_t attrMask, SearchRec& rec) { Search(pattern, attrMask, rec); }

void FindNext(SearchRec& rec) { Deliver(rec); }

}  // namespace platform
