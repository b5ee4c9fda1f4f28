// The DOS directory services over POSIX: DOS paths on host paths, the directory search, and the
// current directory.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace platform {

namespace {

std::int16_t lastDosError = kDosOk;

bool IsSeparator(std::uint8_t c) { return c == '\\' || c == '/'; }

std::string HostCurrentDirectory() {
  std::string buf(PATH_MAX, '\0');
  if (::getcwd(buf.data(), buf.size()) == nullptr) return "/";
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

std::string Join(const std::string& dir, const std::string& name) {
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  path.append(dir);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

bool SameIgnoringCase(const ShortText& a, const ShortText& b) {
  if (a.length != b.length) return false;
  for (std::size_t i = 0; i < a.length; ++i)
    if (Cp437Upper(a[i]) != Cp437Upper(b[i])) return false;
  return true;
}

// The host name in dir that the DOS name stands for: the name itself when it exists, else the
// smallest entry whose DOS form equals it regardless of case, else the name as written.
std::string ResolveEntry(const std::string& dir, const ShortText& dosName) {
  std::string written = Utf8FromShortText(dosName);
  struct stat st{};
  if (::lstat(Join(dir, written).c_str(), &st) == 0) return written;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return written;
  std::string best;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    std::string host = e->d_name;
    if (host == "." || host == "..") continue;
    if (!SameIgnoringCase(ShortTextFromUtf8(host), dosName)) continue;
    // Byte order picks one of several candidates the same way every time.
    if (!found || host < best) best = host;
    found = true;
  }
  ::closedir(d);
  return found ? best : written;
}

bool IsRoot(const std::string& hostDir) {
  char real[PATH_MAX];
  if (::realpath(hostDir.c_str(), real) == nullptr) return false;
  return std::string(real) == "/";
}

struct Candidate {
  std::string host;
  ShortText name;
  std::uint8_t attr;
  std::int32_t size;
};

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
    size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(st.st_size);
  } else {
    attr = SysFile;  // devices, sockets, pipes and dangling links are no files the program can use
  }
  if (!host.empty() && host[0] == '.') attr |= Hidden;
  return attr;
}

bool Wanted(std::uint8_t attr, std::uint8_t attrMask) {
  if (attr & VolumeID) return false;
  return (attr & (Hidden | SysFile | Directory) & ~attrMask) == 0;
}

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

}  // namespace

std::string HostPathOf(const ShortText& dosPath) {
  std::size_t i = 0;
  std::string host;
  if (dosPath.length >= 2 && dosPath[1] == ':') {
    if (Cp437Upper(dosPath[0]) != 'C') return std::string();
    i = 2;
  }
  if (i < dosPath.length && IsSeparator(dosPath[i])) {
    host.assign(1, '/');
  } else {
    host = HostCurrentDirectory();
  }
  bool resolving = true;
  while (i < dosPath.length) {
    while (i < dosPath.length && IsSeparator(dosPath[i])) ++i;
    std::size_t start = i;
    while (i < dosPath.length && !IsSeparator(dosPath[i])) ++i;
    if (i == start) break;
    ShortText part = ShortText::FromBytes(&dosPath.chars[start], i - start);
    std::string name;
    if (part == ShortText::FromAscii(".") || part == ShortText::FromAscii("..")) {
      name = Utf8FromShortText(part);
    } else if (resolving) {
      name = ResolveEntry(host, part);
      struct stat st{};
      resolving = ::lstat(Join(host, name).c_str(), &st) == 0;
    } else {
      name = Utf8FromShortText(part);
    }
    host = Join(host, name);
  }
  return host;
}

ShortText DosPathOf(const std::string& hostPath) {
  std::string shown = "C:";
  if (hostPath.empty() || hostPath[0] != '/') shown += '\\';
  for (char c : hostPath) shown += c == '/' ? '\\' : c;
  return ShortTextFromUtf8(shown);
}

ShortText GetDir() { return DosPathOf(HostCurrentDirectory()); }

void ChDir(const ShortText& path) {
  if (path.empty()) {
    SetStatus(kPathNotFound);
    return;
  }
  std::string host = HostPathOf(path);
  if (host.empty()) {
    SetStatus(kInvalidDrive);
    return;
  }
  if (::chdir(host.c_str()) != 0) {
    SetStatus(errno == EACCES ? kAccessDenied : kPathNotFound);
    return;
  }
  SetStatus(kDosOk);
}

std::int16_t DosError() { return lastDosError; }
void ClearDosError() { lastDosError = kDosOk; }

void FindFirst(const ShortText& pattern, std::uint8_t attrMask, SearchRec& rec) {
  rec.pendingNames.clear();
  rec.pendingAttrs.clear();
  rec.pendingSizes.clear();
  rec.next = 0;

  std::size_t split = 0;
  for (std::size_t i = 0; i < pattern.length; ++i)
    if (IsSeparator(pattern[i]) || (i == 1 && pattern[i] == ':')) split = i + 1;
  ShortText dirPart = ShortText::FromBytes(pattern.chars.data(), split);
  std::string namePattern(pattern.Bytes().substr(split));

  std::string hostDir = dirPart.empty() ? HostCurrentDirectory() : HostPathOf(dirPart);
  if (dirPart.length == 2 && dirPart[1] == ':' && !hostDir.empty()) hostDir = HostCurrentDirectory();
  DIR* d = hostDir.empty() ? nullptr : ::opendir(hostDir.c_str());
  if (d == nullptr) {
    lastDosError = kPathNotFound;
    return;
  }
  std::vector<Candidate> found;
  while (dirent* e = ::readdir(d)) {
    std::string host = e->d_name;
    if (host == "." || host == "..") continue;
    Candidate c;
    c.host = host;
    c.name = ShortTextFromUtf8(host);
    c.attr = AttributesOf(Join(hostDir, host), host, c.size);
    found.push_back(c);
  }
  ::closedir(d);
  std::sort(found.begin(), found.end(),
            [](const Candidate& a, const Candidate& b) { return a.host < b.host; });
  if (!IsRoot(hostDir)) {
    found.insert(found.begin(), {Candidate{"..", ShortText::FromAscii(".."), Directory, 0}});
    found.insert(found.begin(), {Candidate{".", ShortText::FromAscii("."), Directory, 0}});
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

void FindNext(SearchRec& rec) { Deliver(rec); }

}  // namespace platform
