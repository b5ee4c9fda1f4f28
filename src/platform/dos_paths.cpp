// DOS paths on host paths, both ways, through the names each folder shows for its entries.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detail/dos_internal.h"
#include "platform/dos.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The host entry in dir a DOS name stands for: the entry that shows this name; else, for a
// name typed in full, a host name equal to it but for case (the first in byte order); else the
// name as written, which is what a new file of that name is called. A folder that cannot be
// read shows its entries under their own names.
std::string ResolveEntry(const std::string& dir, std::string_view dosName) {
  std::string written = Utf8FromCp437(dosName);
  std::vector<FolderEntry> entries;
  if (!ReadFolder(dir, entries)) return written;
  const std::string wanted = Cp437UpperText(dosName);
  for (const FolderEntry& e : entries)
    if (e.shown == wanted) return e.host;
  for (const FolderEntry& e : entries) {
    std::string chars;
    if (Cp437CharactersOf(e.host, chars) && Cp437UpperText(chars) == wanted) return e.host;
  }
  return written;
}

}  // namespace

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  path.append(dir);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

bool HostCurrentDirectory(std::string& path) {
  // A path longer than the host allows is not searched for by walking up: such a directory
  // cannot be used by its path anyway.
  std::string buf(PATH_MAX, '\0');
  if (::getcwd(buf.data(), buf.size()) == nullptr || buf[0] != '/') return false;
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  path = buf;
  return true;
}

std::int16_t ResolveHostPath(std::string_view dosPath, std::string& host) {
  std::size_t i = 0;
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    if (Cp437Upper(static_cast<std::uint8_t>(dosPath[0])) != 'C') return kInvalidDrive;
    i = 2;
  }
  if (i < dosPath.size() && IsSeparator(dosPath[i])) {
    host.assign(1, '/');
  } else if (!HostCurrentDirectory(host)) {
    // Never another directory in place of the one that cannot be read.
    return kPathNotFound;
  }
  bool resolving = true;
  while (i < dosPath.size()) {
    while (i < dosPath.size() && IsSeparator(dosPath[i])) ++i;
    std::size_t start = i;
    while (i < dosPath.size() && !IsSeparator(dosPath[i])) ++i;
    if (i == start) break;
    std::string_view part = dosPath.substr(start, i - start);
    std::string name;
    if (part == "." || part == "..") {
      name = std::string(part);
    } else if (resolving) {
      name = ResolveEntry(host, part);
      struct stat st{};
      resolving = ::lstat(JoinHostPath(host, name).c_str(), &st) == 0;
    } else {
      name = Utf8FromCp437(part);
    }
    host = JoinHostPath(host, name);
  }
  return kDosOk;
}

std::string ShownPathOf(const std::string& hostPath) {
  std::string shown = "C:";
  std::string dir = "/";
  std::size_t i = 0;
  bool any = false;
  while (i < hostPath.size()) {
    while (i < hostPath.size() && hostPath[i] == '/') ++i;
    std::size_t start = i;
    while (i < hostPath.size() && hostPath[i] != '/') ++i;
    if (i == start) break;
    std::string part = hostPath.substr(start, i - start);
    std::string name;
    std::vector<FolderEntry> entries;
    if (ReadFolder(dir, entries))
      for (const FolderEntry& e : entries)
        if (e.host == part) name = e.shown;
    if (name.empty()) name = std::string(ShortTextFromUtf8(part).Bytes());
    shown += '\\';
    shown += name;
    dir = JoinHostPath(dir, part);
    any = true;
  }
  if (!any) shown += '\\';
  return shown;
}

std::string HostPathOf(const ShortText& dosPath) {
  std::string host;
  return ResolveHostPath(dosPath.Bytes(), host) == kDosOk ? host : std::string();
}

std::string DosPathOf(const std::string& hostPath) { return ShownPathOf(hostPath); }

}  // namespace platform
